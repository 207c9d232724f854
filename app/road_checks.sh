#!/bin/sh
# road_checks.sh MODE GAME: `game --headless --autoplay` runs of the main road.
# road: one run exits 0 with exactly one "road map=" line on standard output (level 3 or more, two
#       picks or more, coins above 0); its log opens the road's screens in order, records the battle once and shares
#       the recording before the menu is back, and no level-up screen is left open with it; the
#       same command on a fresh data folder prints the same line; a second run on the first run's
#       data folder holds the first run's coins plus its own.
# frames: a run whose frames end in the battle exits 1, with the open screens on standard error.
# sigterm: SIGTERM in the battle ends the run the normal way: exit 0 and the stop line.
# shot: a run stopped by its frames still writes its screenshot.
mode=$1 game=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# road NAME DATA [FRAMES]: a headless autoplay run, standard output to $d/NAME.out, the log to
# $d/NAME.log; its exit code in $rc.
road() {
  "$game" --headless --autoplay --seed 1 --frames "${3:-40000}" --data-dir "$2" > "$d/$1.out" 2> "$d/$1.log"
  rc=$?
}
# field NAME KEY: the value of KEY=... in the run's road line.
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" "$d/$1.out"; }
case "$mode" in
road)
  road first "$d/data1"
  [ $rc -eq 0 ] || { tail -40 "$d/first.log"; fail "exited $rc, not 0"; }
  cat "$d/first.out"
  [ "$(wc -l < "$d/first.out")" -eq 1 ] || fail "standard output is not exactly one line"
  grep -q "^road map=1 hero=1 won=" "$d/first.out" || fail "no road line"
  [ "$(field first level)" -ge 3 ] || fail "level below 3"
  [ "$(field first picks)" -ge 2 ] || fail "fewer than 2 picks"
  [ "$(field first coins)" -gt 0 ] || fail "the battle paid no coins"
  # The screens in the road's order.
  at=0
  for screen in Panel_guanqia Panel_juesexuanze PanelGame Panel_shengji Panel_gameover Panel_jieguo Panel_zhuejiemian; do
    line=$(grep -n "打开:ui://main/$screen True" "$d/first.log" | cut -d: -f1 | awk -v at="$at" '$1 > at { print; exit }')
    [ -n "$line" ] || fail "$screen did not open after line $at"
    at=$line
  done
  # Nothing of the battle outlives it under the menu.
  sed -n '/^open screens after frame/,$p' "$d/first.log" | grep -q "Panel_shengji\|Panel_miji" \
    && fail "a level-up screen is still open under the menu"
  # The battle is recorded once: one start after the battle screen opened, then one stop.
  game_at=$(grep -n "打开:ui://main/PanelGame True" "$d/first.log" | head -1 | cut -d: -f1)
  starts=$(tail -n "+$game_at" "$d/first.log" | grep -c 'cmd = /c/recorderGameVideo; data = {"action":"start"')
  stops=$(tail -n "+$game_at" "$d/first.log" | grep -c 'cmd = /c/recorderGameVideo; data = {"action":"stop"')
  [ "$starts" -eq 1 ] && [ "$stops" -eq 1 ] || fail "recording started $starts and stopped $stops times"
  start_at=$(grep -n 'cmd = /c/recorderGameVideo; data = {"action":"start"' "$d/first.log" | cut -d: -f1)
  stop_at=$(grep -n 'cmd = /c/recorderGameVideo; data = {"action":"stop"' "$d/first.log" | cut -d: -f1)
  [ "$stop_at" -gt "$start_at" ] || fail "the recording stopped before it started"
  # The recording is shared from the share screen before the result screen's OK brings the menu back.
  share_at=$(grep -n 'cmd = /c/shareGameVideo' "$d/first.log" | head -1 | cut -d: -f1)
  menu_at=$(grep -n "打开:ui://main/Panel_zhuejiemian True" "$d/first.log" | tail -1 | cut -d: -f1)
  [ -n "$share_at" ] && [ "$share_at" -gt "$stop_at" ] && [ "$share_at" -lt "$menu_at" ] || fail "no share before the menu came back"
  # The same seed on a fresh folder: the same line.
  road again "$d/data2"
  [ $rc -eq 0 ] || fail "the second fresh run exited $rc"
  cmp -s "$d/first.out" "$d/again.out" || { cat "$d/again.out"; fail "a fresh run with the same seed printed another line"; }
  # The first run's folder: its coins are still held, and this run's come on top.
  road more "$d/data1"
  [ $rc -eq 0 ] || fail "the run on the kept folder exited $rc"
  cat "$d/more.out"
  [ "$(field more held)" -eq $(($(field first held) + $(field more coins))) ] \
    || fail "held $(field more held), not the first run's $(field first held) plus this run's $(field more coins)"
  ;;
frames)
  road short "$d/data" 3000
  [ $rc -eq 1 ] || fail "exited $rc, not 1"
  [ ! -s "$d/short.out" ] || fail "standard output is not empty"
  grep -q "the road was not played to its end by frame 3000" "$d/short.log" || fail "no unfinished-road line"
  grep -A10 "^open screens after frame 3000" "$d/short.log" | grep -q "ui://main/PanelGame" \
    || fail "the battle screen not listed open"
  ;;
sigterm)
  # Paced to wall time, so the battle is still on when the signal comes.
  "$game" --headless --autoplay --seed 1 --data-dir "$d/data" > "$d/term.out" 2> "$d/term.log" &
  pid=$!
  i=0
  until grep -q "打开:ui://main/PanelGame True" "$d/term.log"; do
    i=$((i + 1))
    [ $i -lt 1800 ] || { kill -KILL $pid; tail -40 "$d/term.log"; fail "the battle never opened"; }
    sleep 0.1
  done
  kill -TERM $pid
  wait $pid
  rc=$?
  [ $rc -eq 0 ] || { tail -40 "$d/term.log"; fail "exited $rc, not 0"; }
  grep -q "game: stopping on SIGTERM" "$d/term.log" || { tail -40 "$d/term.log"; fail "no stop line"; }
  grep -q "not played to its end" "$d/term.log" && fail "the stop was told as an unfinished road"
  [ -s "$d/data/game/record_proj38" ] || fail "the record was not flushed at the stop"
  ;;
shot)
  "$game" --headless --autoplay --seed 1 --frames 600 --screenshot "$d/shot.png" --data-dir "$d/data" > "$d/shot.out" 2> "$d/shot.log"
  rc=$?
  [ $rc -eq 1 ] || { tail -20 "$d/shot.log"; fail "exited $rc, not 1"; }
  [ "$(od -An -c -j1 -N3 "$d/shot.png" | tr -d ' ')" = "PNG" ] || { tail -20 "$d/shot.log"; fail "no PNG written"; }
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
