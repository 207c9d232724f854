#!/bin/sh
# story_checks.sh MODE GAME: `game --story` runs.
# story3: the shipped story plays its three steps with two taps, the player opened and closed.
# nope: a story without a table plays nothing and exits 1, says so once and leaves no wait screen.
# frames: a run whose frames end while the player is open exits 1 and lists it open.
mode=$1 game=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { cat "$d/run.log"; echo "FAIL: $*"; exit 1; }
# run RC ARGS...: a headless run into $d/run.log that must exit RC.
run() {
  want=$1
  shift
  "$game" --headless --seed 1 --data-dir "$d/data" "$@" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq "$want" ] || fail "exited $rc, not $want"
}
case "$mode" in
story3)
  run 0 --story story3 --frames 3000
  grep -qx "story name=story3 steps=3 taps=2" "$d/run.log" || fail "no story line"
  grep -q "打开:ui://main/Panel_Cinema True" "$d/run.log" || fail "the player did not open"
  if grep -A10 "^open screens after frame" "$d/run.log" | grep -q "Panel_Cinema"; then fail "the player is still listed open"; fi
  ;;
nope)
  run 1 --story nope --frames 3000
  grep -qx "story name=nope steps=0 taps=0" "$d/run.log" || fail "no story line"
  [ "$(grep -c "^\[error\].*nope" "$d/run.log")" -eq 1 ] || fail "the missing story not told exactly once"
  if sed -n '/^open screens after frame/,$p' "$d/run.log" | grep -q "PanelWait"; then fail "the wait screen is left open"; fi
  ;;
frames)
  run 1 --story story3 --frames 200
  grep -q "the story player was still open after frame 200" "$d/run.log" || fail "no open-player line"
  grep -A10 "^open screens after frame 200" "$d/run.log" | grep -q "layer 1: .*ui://main/Panel_Cinema" \
    || fail "the player not listed open"
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
