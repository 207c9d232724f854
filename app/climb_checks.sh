#!/bin/sh
# climb_checks.sh MODE GAME: `game --headless --autoplay --road climb` runs of the climbing tower.
# fresh: on a new data folder the run exits 0 with one "road map=100" line; its log opens the
#        selection before the battle screen, and the same command on another new folder prints the
#        same line.
# saved: a data folder whose record holds a saved run opens the continue screen instead and
#        continues it: the battle screen opens after it. (How far the run then gets depends on the
#        picks; a hero that outlives the first room waits at its door, as nobody steers.)
mode=$1 game=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
climb() {
  "$game" --headless --autoplay --road climb --seed 1 --frames "${3:-40000}" --data-dir "$2" > "$d/$1.out" 2> "$d/$1.log"
  rc=$?
}
# opened NAME SCREEN: the log line number where SCREEN opened first ("" when it never did).
opened() { grep -n "打开:ui://main/$2 True" "$d/$1.log" | head -1 | cut -d: -f1; }
case "$mode" in
fresh)
  climb first "$d/data1"
  [ $rc -eq 0 ] || { tail -30 "$d/first.log"; fail "exited $rc, not 0"; }
  cat "$d/first.out"
  [ "$(wc -l < "$d/first.out")" -eq 1 ] || fail "standard output is not exactly one line"
  grep -q "^road map=100 hero=" "$d/first.out" || fail "no climbing-tower road line"
  select_at=$(opened first Panel_PaTaSelect)
  battle_at=$(opened first PanelGame)
  [ -n "$select_at" ] || fail "the selection never opened"
  [ -n "$battle_at" ] && [ "$battle_at" -gt "$select_at" ] || fail "the battle screen did not open after the selection"
  [ -z "$(opened first Panel_PaTaStart)" ] || fail "a new folder opened the continue screen"
  climb again "$d/data2"
  [ $rc -eq 0 ] || fail "the second fresh run exited $rc"
  cmp -s "$d/first.out" "$d/again.out" || { cat "$d/again.out"; fail "a fresh run with the same seed printed another line"; }
  ;;
saved)
  # A first run makes the record; then a run saved in its first room is written into it.
  climb first "$d/data"
  [ $rc -eq 0 ] || fail "the first run exited $rc"
  record="$d/data/game/record_proj38"
  [ -f "$record" ] || fail "no save record at $record"
  # The record's values are JSON texts: the quotes inside are escaped (doubled here for sed).
  run='{\\"heroId\\":\\"1\\",\\"weaponId\\":\\"1\\",\\"skills\\":[],\\"reviveCount\\":0,\\"curWave\\":0,\\"gameTime\\":5}'
  sed -i "s/^{/{\"pata_data\":\"$run\",/" "$record"
  grep -q '"pata_data"' "$record" || fail "the saved run was not written into the record"
  climb second "$d/data" 1200
  [ $rc -le 1 ] || { tail -30 "$d/second.log"; fail "the continued run exited $rc"; }
  continue_at=$(opened second Panel_PaTaStart)
  battle_at=$(opened second PanelGame)
  [ -n "$continue_at" ] || fail "the continue screen never opened"
  [ -z "$(opened second Panel_PaTaSelect)" ] || fail "the selection opened instead"
  [ -n "$battle_at" ] && [ "$battle_at" -gt "$continue_at" ] || fail "the battle did not start after continue"
  [ $rc -eq 1 ] || grep -q "^road map=100 hero=1 " "$d/second.out" || fail "a finished run printed no climbing-tower road line"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo PASS
