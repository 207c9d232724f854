#!/bin/sh
# devtools_checks.sh MODE GAME
# panel: held Left Ctrl with F1 once the menu is up opens the developer panel on the top layer.
# statistics: F9 alone dumps the statistics counters.
# badkey: a key name that is no key stops with the reason.
mode=$1 game=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { cat "$d/run.log"; echo "FAIL: $*"; exit 1; }
case "$mode" in
panel)
  "$game" --headless --frames 760 --seed 1 --data-dir "$d/data" --keys LeftControl:690-695 --keys F1:692-692 > "$d/run.log" 2>&1 ||
    fail "exited $?"
  grep -q "打开:ui://debug/DebugMain True" "$d/run.log" || fail "the panel did not open"
  grep -q "^layer 5: ui://debug/DebugMain$" "$d/run.log" || fail "the panel is not open on layer 5"
  ;;
statistics)
  "$game" --headless --frames 760 --seed 1 --data-dir "$d/data" --keys F9:692-692 > "$d/run.log" 2>&1 || fail "exited $?"
  grep -q -- "--- statistics start ---" "$d/run.log" || fail "no statistics dump"
  if grep -q "ui://debug/DebugMain" "$d/run.log"; then fail "F9 opened the panel"; fi
  ;;
badkey)
  "$game" --headless --frames 1 --keys Ctrl:1-2 > "$d/run.log" 2>&1
  [ $? -eq 2 ] || fail "a bad key name did not exit 2"
  grep -q -- "--keys needs KEY:FIRST-LAST" "$d/run.log" || fail "no reason given"
  "$game" --help | grep -q -- "--keys KEY:A-B" || fail "--help does not list --keys"
  ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac
