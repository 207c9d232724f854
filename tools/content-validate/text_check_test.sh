#!/bin/sh
# A text id without a default-language text is named by its table (or document, or package child),
# key and member, and fails the run; ids with a Chinese text and empty members pass.
# Usage: text_check_test.sh VALIDATOR
set -u
v="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/Game/cfg" "$d/Game/fgui/p"
cat > "$d/Game/cfg/allCfgDb.json" <<'JSON'
{"language_db": {
   "a": {"id": "a", "chinese": "甲", "english": "A", "fanti": "甲"},
   "b": {"id": "b", "chinese": "", "english": "B", "fanti": ""}},
 "item_db": {"7": {"id": "7", "name": "a"}, "8": {"id": "8", "name": "nope"}, "9": {"id": "9", "name": ""}},
 "weapon_db": {"3": {"id": "3", "name": "b", "desc": "a"}},
 "tower_up_db": {"5": [{"id": "5", "idx": 0, "desc": "written as shown"}]}}
JSON
printf '%s' '[{"id": "s1", "name": "gone", "desc": "a"}]' > "$d/Game/cfg/skill_data.json"
printf '%s' '{"name": "p", "items": [{"name": "C", "type": "component", "width": 10, "height": 10, "children": [
  {"kind": "text", "name": "t", "textId": "zz"}, {"kind": "text", "name": "u", "textId": "a"}]}]}' > "$d/Game/fgui/p/p_fui.bytes"
out=$("$v" "$d")
rc=$?
echo "$out"
[ $rc -eq 1 ] || { echo "expected exit 1, got $rc"; exit 1; }
echo "$out" | grep -q 'Game/cfg/allCfgDb.json: item_db \[8\] name: no language_db row "nope"' || exit 1
echo "$out" | grep -q 'Game/cfg/allCfgDb.json: weapon_db \[3\] name: language_db row "b" has no chinese text' || exit 1
echo "$out" | grep -q 'Game/cfg/skill_data.json: skill \[s1\] name: no language_db row "gone"' || exit 1
echo "$out" | grep -q 'Game/fgui/p/p_fui.bytes: item C, child t textId: no language_db row "zz"' || exit 1
# Ids with a text, empty members and the tower levels' written texts are not faults.
[ "$(echo "$out" | grep -c 'item_db \[7\]\|item_db \[9\]\|weapon_db \[3\] desc\|tower_up_db\|skill \[s1\] desc\|child u')" -eq 0 ] || exit 1
