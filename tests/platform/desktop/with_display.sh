#!/bin/sh
# Runs one desktop test in an X server of its own, drawing with SDL's software renderer. The
# server picks its own free display and reports it on a descriptor (-displayfd), so tests started
# side by side never share a display (xvfb-run -a can hand two of them the same one). Listing the
# tests needs no display.
case "$*" in
  *--gtest_list_tests*) exec "$@" ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
export SDL_RENDER_DRIVER=software
# Leaks inside the system's display and sound libraries are theirs, not ours.
export LSAN_OPTIONS="suppressions=$here/lsan_system_libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
# The number arrives once the server accepts clients; a server that cannot start ends the wait.
tries=0
while [ ! -s "$dir/display" ] && kill -0 "$xvfb" 2>/dev/null && [ "$tries" -lt 600 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
  echo "with_display.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
export DISPLAY=":$(cat "$dir/display")"
unset WAYLAND_DISPLAY
"$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$dir"
exit $rc
