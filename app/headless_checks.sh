#!/bin/sh
# headless_checks.sh MODE GAME BUNDLE_BUILDER STAGED_ASSETS BUILT_ASSETS
# start: 600 frames on a fresh data folder, then a second run on the same folder.
# nocfg: content built without the configuration document must stop the start with an error.
# wrongtable: a keyed table given as an array ends the start with exit 1; one row member of the
#   wrong kind is one error line and the member's default, and the menu opens.
# nomanifest, nobuildinfo: built content without the bundle manifest or the build record.
# brokenmain: content whose main UI package does not parse.
# badframes, unwritable, datadir, sigterm: the options and the ends of a run.
# twogames: a second game on a data folder in use exits 1 at once, and the first's record stands.
# readonly: an empty data folder whose own folders cannot be made says why.
mode=$1 game=$2 builder=$3 staged=$4 built=$5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# run_expect RC WHAT ARGS...: runs the game headless into $d/run.log and checks its exit code.
run_expect() {
  want=$1 what=$2
  shift 2
  "$game" --headless --seed 1 "$@" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq "$want" ] || { cat "$d/run.log"; fail "$what: exited $rc, not $want"; }
}
# expect_line TEXT WHAT: the last run's output holds TEXT.
expect_line() { grep -q -- "$1" "$d/run.log" || { cat "$d/run.log"; fail "$2"; }; }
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
wrongtable)
  # role_db as an array of rows: no role can be found, so no battle could start.
  cp -r "$staged" "$d/assets"
  cfg="$d/assets/Game/cfg/allCfgDb.json"
  awk '/^  "role_db": \{$/ { print "  \"role_db\": [],"; skip = 1; next }
       skip && /^  \},?$/ { skip = 0; next }
       !skip { print }' "$cfg" > "$d/cfg.json" && mv "$d/cfg.json" "$cfg"
  grep -q '"role_db": \[\],' "$cfg" || fail "role_db not patched"
  "$builder" --assets "$d/assets" --out "$d/built" > /dev/null || fail "bundle build failed"
  cp "$built"/Resources/cConfig* "$d/built/Resources/" 2>/dev/null
  "$game" --headless --frames 600 --seed 1 --data-dir "$d/data" --content "$d/built" > "$d/out.log" 2> "$d/err.log"
  rc=$?
  [ $rc -eq 1 ] || { cat "$d/err.log"; fail "a wrong-typed table exited $rc, not 1"; }
  grep -q "configuration: role_db: expected an object of rows, found array" "$d/err.log" \
    || { cat "$d/err.log"; fail "no table error on standard error"; }
  grep -q "ui://main/Panel_zhuejiemian" "$d/out.log" "$d/err.log" && fail "the main menu opened"
  # One map order given as text: one error line, the default, and the game starts.
  cp -r "$staged" "$d/assets2"
  cfg="$d/assets2/Game/cfg/allCfgDb.json"
  sed '/^  "map_db": {$/,/^  },\{0,1\}$/ s/^\(    "1": {.*\)"order": 1,/\1"order": "1",/' "$cfg" > "$d/cfg.json" && mv "$d/cfg.json" "$cfg"
  "$builder" --assets "$d/assets2" --out "$d/built2" > /dev/null || fail "bundle build failed"
  cp "$built"/Resources/cConfig* "$d/built2/Resources/" 2>/dev/null
  run_expect 0 "a wrong-typed member" --frames 600 --data-dir "$d/data2" --content "$d/built2"
  [ "$(grep -c 'configuration: map_db \[[0-9]*\] order: expected a whole number, found string' "$d/run.log")" -eq 1 ] \
    || { cat "$d/run.log"; fail "not one error line for the member"; }
  expect_line "打开:ui://main/Panel_zhuejiemian True" "the menu did not open"
  ;;
nomanifest | nobuildinfo)
  cp -r "$built" "$d/built"
  if [ "$mode" = nomanifest ]; then rm -f "$d/built/Resources/StreamingAssets.bytes"; else rm -f "$d/built/Resources/build_info"*; fi
  run_expect 1 "$mode" --frames 600 --data-dir "$d/data" --content "$d/built"
  if [ "$mode" = nomanifest ]; then
    expect_line "start-up failed: the bundle manifest StreamingAssets is missing" "no manifest error"
  else
    expect_line "start-up failed: build_info is missing" "no build record error"
  fi
  # Stopped at once, not after the 600 frames.
  expect_line "open screens after frame 1:" "did not stop at the first frame"
  ;;
brokenmain)
  cp -r "$staged" "$d/assets"
  printf 'not a package' > "$d/assets/Game/fgui/main/main_fui.bytes"
  "$builder" --assets "$d/assets" --out "$d/built" > /dev/null || fail "bundle build failed"
  cp "$built"/Resources/cConfig* "$d/built/Resources/" 2>/dev/null
  run_expect 1 brokenmain --frames 900 --data-dir "$d/data" --content "$d/built"
  expect_line "start-up failed: the main menu could not be built" "no main menu error"
  expect_line "open screens after frame" "no open-screens print"
  grep -A10 "open screens after frame" "$d/run.log" | grep -q "Panel_zhuejiemian" && fail "the unbuilt main menu is listed as open"
  ;;
badframes)
  run_expect 2 "--frames past the largest whole number" --frames 99999999999999 --data-dir "$d/data"
  expect_line "needs a whole number from 0 to 2147483647" "no range in the message"
  run_expect 2 "negative --frames" --frames -1 --data-dir "$d/data"
  ;;
unwritable)
  # /proc exists, but nothing can be written below it: the run goes on, then says so.
  run_expect 1 "a data folder in /proc" --frames 300 --data-dir /proc
  expect_line "could not be written; this run's progress is not saved" "no save failure reported"
  expect_line "open screens after frame 300:" "did not run its frames"
  run_expect 1 "a data folder that cannot be made" --frames 10 --data-dir /proc/survivor-nowhere/data
  expect_line "cannot create the data folder" "no folder error"
  ;;
datadir)
  XDG_DATA_HOME="$d/xdg" run_expect 0 "XDG_DATA_HOME" --frames 300
  [ -s "$d/xdg/survivor/game/record_proj38" ] || fail "no record below \$XDG_DATA_HOME/survivor"
  env -u XDG_DATA_HOME HOME="$d/home" "$game" --headless --frames 300 > "$d/run.log" 2>&1 || { cat "$d/run.log"; fail "HOME run failed"; }
  [ -s "$d/home/.local/share/survivor/game/record_proj38" ] || fail "no record below ~/.local/share/survivor"
  find /tmp -maxdepth 1 -name 'survivor-data*' -newer "$d" | grep -q . && fail "a run used a temporary folder"
  "$game" --help | grep -q 'XDG_DATA_HOME/survivor' || fail "--help does not name the default data folder"
  ;;
sigterm)
  "$game" --headless --seed 1 --data-dir "$d/data" > "$d/run.log" 2>&1 &
  pid=$!
  # Once the record has been read, well before its first 3 s tick, stop the run.
  i=0
  until grep -q -e "存档未找到" -e "读取存档" "$d/run.log"; do
    i=$((i + 1))
    [ $i -lt 300 ] || { kill -KILL $pid; cat "$d/run.log"; fail "the record was never read"; }
    sleep 0.1
  done
  sleep 0.5
  kill -TERM $pid
  wait $pid
  rc=$?
  [ $rc -eq 0 ] || { cat "$d/run.log"; fail "SIGTERM ended the run with $rc"; }
  expect_line "stopping on SIGTERM" "no stop line"
  expect_line "open screens after frame" "no open-screens print"
  [ -s "$d/data/game/record_proj38" ] || { cat "$d/run.log"; fail "the record was not flushed at the stop"; }
  ;;
twogames)
  "$game" --headless --seed 1 --data-dir "$d/data" > "$d/first.log" 2>&1 &
  pid=$!
  # Once the first game has read its record (and so holds the folder), start a second on it.
  i=0
  until grep -q -e "存档未找到" -e "读取存档" "$d/first.log"; do
    i=$((i + 1))
    [ $i -lt 600 ] || { kill -KILL $pid; cat "$d/first.log"; fail "the first game never read its record"; }
    sleep 0.1
  done
  run_expect 1 "the second game on the folder" --frames 600 --data-dir "$d/data"
  expect_line "^game: the data folder $d/data is in use by another game (pid $pid)$" "no in-use line"
  # It stopped before its first log line: nothing of the folder was read or written.
  [ "$(wc -l < "$d/run.log")" -eq 1 ] || fail "the second game did more than say so"
  [ "$(cat "$d/data/game.lock")" = "$pid" ] || fail "the lock file no longer names the first game"
  kill -TERM $pid
  wait $pid
  rc=$?
  [ $rc -eq 0 ] || { cat "$d/first.log"; fail "the first game exited $rc"; }
  [ -s "$d/data/game/record_proj38" ] || { cat "$d/first.log"; fail "the first game's record was not written"; }
  # The lock went with the first game, and a killed game leaves none behind.
  run_expect 0 "a game after the first ended" --frames 10 --data-dir "$d/data"
  "$game" --headless --seed 1 --data-dir "$d/data" > "$d/killed.log" 2>&1 &
  pid=$!
  i=0
  until grep -q -e "存档未找到" -e "读取存档" "$d/killed.log"; do
    i=$((i + 1))
    [ $i -lt 600 ] || { kill -KILL $pid; cat "$d/killed.log"; fail "the third game never read its record"; }
    sleep 0.1
  done
  kill -KILL $pid
  wait $pid
  run_expect 0 "a game after one was killed" --frames 10 --data-dir "$d/data"
  ;;
readonly)
  # Root writes anywhere: the check runs as nobody then.
  as=""
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv > /dev/null || { echo "skipped: root without setpriv"; exit 0; }
    as="setpriv --reuid=65534 --regid=65534 --clear-groups"
  fi
  mkdir "$d/ro"
  chmod 555 "$d/ro"
  chmod 755 "$d"
  $as "$game" --headless --seed 1 --frames 300 --data-dir "$d/ro" > "$d/run.log" 2>&1
  rc=$?
  [ $rc -eq 1 ] || { cat "$d/run.log"; fail "exited $rc, not 1"; }
  expect_line "cannot create the folder $d/ro/game: Permission denied" "no reason for the record's folder"
  expect_line "cannot lock the data folder ($d/ro/game.lock: Permission denied)" "no reason for the lock"
  grep -q "No such file or directory" "$d/run.log" && { cat "$d/run.log"; fail "a missing file blamed"; }
  expect_line "could not be written; this run's progress is not saved" "no save failure reported"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
