#!/bin/sh
# headless_checks.sh MODE GAME BUNDLE_BUILDER STAGED_ASSETS BUILT_ASSETS
# start: 600 frames on a fresh data folder, then a second run on the same folder.
# nocfg: content built without the configuration document must stop the start with an error.
mode=$1 game=$2 builder=$3 staged=$4 built=$5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
case "$mode" in
start)
  "$game" --headless --frames 600 --seed 1 --data-dir "$d/data" > "$d/run1.log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || { cat "$d/run1.log"; fail "first run exited $rc"; }
  prev=0
  for step in initNative initFileRecord initVesselVersion initGameCfg initBaseModule initManager initGameRes enterPrivacyTip; do
    n=$(grep -n "TaskManager执行$step " "$d/run1.log" | head -1 | cut -d: -f1)
    [ -n "$n" ] || fail "step $step not logged"
    [ "$n" -gt "$prev" ] || fail "step $step out of order"
    prev=$n
  done
  grep -q -- "---> use remote res." "$d/run1.log" || fail "no remote-res line on a fresh folder"
  grep -q "打开:ui://main/Panel_zhuejiemian True" "$d/run1.log" || fail "main menu not opened"
  # The menu asks for the shortcut state; the demo channel has no answer of its own for it.
  ask=$(grep -n "cmd = /c/getShortcutState;" "$d/run1.log" | head -1 | cut -d: -f1)
  got=$(grep -n 'responseS:{"cmd":"/c/getShortcutStateResult"' "$d/run1.log" | head -1 | cut -d: -f1)
  [ -n "$ask" ] && [ -n "$got" ] && [ "$got" -gt "$ask" ] || fail "no shortcut-state request and answer"
  grep -A10 "open screens after frame 600" "$d/run1.log" | grep -q "layer 1: .*ui://main/Panel_zhuejiemian" \
    || fail "main menu not listed on layer 1"
  [ -n "$(find "$d/data" -name record_proj38 -size +0)" ] || fail "no save record written"
  "$game" --headless --frames 600 --seed 1 --data-dir "$d/data" > "$d/run2.log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || { cat "$d/run2.log"; fail "second run exited $rc"; }
  grep -q -- "---> use local res." "$d/run2.log" || fail "second run did not use local res"
  grep -q "存档未找到" "$d/run2.log" && fail "second run did not find the save record"
  grep -A10 "open screens after frame 600" "$d/run2.log" | grep -q "layer 1: .*ui://main/Panel_zhuejiemian" \
    || fail "second run did not reach the main menu"
  ;;
nocfg)
  cp -r "$staged" "$d/assets"
  rm -f "$d/assets/Game/cfg/allCfgDb.json"
  "$builder" --assets "$d/assets" --out "$d/built" > /dev/null || fail "bundle build failed"
  cp "$built"/Resources/cConfig* "$d/built/Resources/" 2>/dev/null
  "$game" --headless --frames 600 --seed 1 --data-dir "$d/data" --content "$d/built" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -ne 0 ] || fail "exited 0 without the configuration document"
  grep -q "configuration document" "$d/run.log" || { cat "$d/run.log"; fail "no configuration error"; }
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
