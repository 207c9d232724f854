#!/bin/sh
# window_checks.sh MODE GAME DISPLAY_WRAPPER
# nodisplay: without a display the windowed game exits 3 with the reason and the --headless hint.
# deaddisplay: a display that is not there is no display either, though SDL could fall back to
#   its offscreen driver: exit 3 with the reason.
# screenshot: a windowed run saves its last frame (the menu) as a 1280 x 720 PNG.
# headlessshot: a headless run saves the blank capture of the screen's size.
# badaudio: an audio driver that cannot start leaves the game silent; it still exits 0.
# shotneedsframes: --screenshot without --frames is refused with exit 2.
# roadshots: --autoplay --screenshots saves the road's six pictures (headless: blank 1280 x 720
#            captures); --screenshots without --autoplay exits 2.
mode=$1 game=$2 wrapper=$3
# The leak checker's stop-the-world can crash at exit while the window's X threads wind down (it
# did now and then under load); the windowed game's leaks are left to the in-process window tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { cat "$d/run.log" 2>/dev/null; echo "FAIL: $*"; exit 1; }
# The size of a PNG from its header (bytes 16..23, big-endian).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
case "$mode" in
nodisplay)
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$game" --frames 1 --data-dir "$d/data" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq 3 ] || fail "exited $rc, not 3"
  grep -q "^game: cannot open a window: .* (use --headless)$" "$d/run.log" || fail "no window message"
  ;;
deaddisplay)
  [ -e /tmp/.X11-unix/X55 ] && { echo "skipped: display :55 is served here"; exit 0; }
  # SDL's probing of the missing display leaves memory in the system libraries, theirs to keep.
  LSAN_OPTIONS="suppressions=$(dirname "$wrapper")/lsan_system_libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LSAN_OPTIONS
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:55 "$game" --frames 1 --data-dir "$d/data" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq 3 ] || fail "exited $rc, not 3"
  grep -q "^game: cannot open a window: .*DISPLAY=:55.* (use --headless)$" "$d/run.log" || fail "no window message"
  grep -q "desktop: window" "$d/run.log" && fail "a window was said to be open"
  # SDL's stand-in drivers named outright are no display either.
  for driver in offscreen dummy; do
    SDL_VIDEODRIVER=$driver "$game" --frames 1 --data-dir "$d/data" > "$d/run.log" 2>&1
    rc=$?
    [ $rc -eq 3 ] || fail "$driver: exited $rc, not 3"
    grep -q "^game: cannot open a window: .*\"$driver\"" "$d/run.log" || fail "$driver: no window message"
  done
  ;;
screenshot)
  sh "$wrapper" "$game" --frames 600 --screenshot "$d/m.png" --data-dir "$d/data" > "$d/run.log" 2>&1 || fail "exited $?"
  [ "$(png_size "$d/m.png")" = "1280 x 720" ] || fail "screenshot is $(png_size "$d/m.png")"
  # The menu's own picture is more than one colour: something was drawn.
  [ "$(wc -c < "$d/m.png")" -gt 5000 ] || fail "screenshot looks blank"
  ;;
headlessshot)
  "$game" --headless --frames 10 --screenshot "$d/m.png" --data-dir "$d/data" > "$d/run.log" 2>&1 || fail "exited $?"
  [ "$(png_size "$d/m.png")" = "1280 x 720" ] || fail "screenshot is $(png_size "$d/m.png")"
  ;;
badaudio)
  SDL_AUDIODRIVER=no_such_driver sh "$wrapper" "$game" --frames 30 --data-dir "$d/data" > "$d/run.log" 2>&1 || fail "exited $?"
  [ "$(grep -c "no sound device" "$d/run.log")" -eq 1 ] || fail "not one line about the missing sound device"
  ;;
shotneedsframes)
  "$game" --headless --screenshot "$d/m.png" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "exited $rc, not 2"
  grep -q -- "--screenshot needs --frames" "$d/run.log" || fail "no reason given"
  ;;
roadshots)
  "$game" --headless --autoplay --seed 1 --frames 40000 --data-dir "$d/data" --screenshots "$d/shots" > "$d/run.log" 2>&1 \
    || fail "exited $?"
  for name in menu maplist roles battle levelup result; do
    [ "$(png_size "$d/shots/$name.png")" = "1280 x 720" ] || fail "$name.png is $(png_size "$d/shots/$name.png")"
  done
  "$game" --headless --screenshots "$d/x" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "--screenshots without --autoplay exited $rc, not 2"
  grep -q -- "--screenshots needs --autoplay" "$d/run.log" || fail "no reason given"
  ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac
echo "ok: $mode"
