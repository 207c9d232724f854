#!/bin/sh
# Members of the wrong kind, a component that contains itself, a font built as a child, a
# nine-slice rectangle outside its picture and unknown overflow and vertical alignment names are
# named as faults of their package, and the check runs to its end. Usage: ui_member_check_test.sh VALIDATOR
set -u
v="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/assets/Game/fgui/q" "$d/assets/Game/cfg"
printf '%s' '{}' > "$d/assets/Game/cfg/allCfgDb.json"
cat > "$d/assets/Game/fgui/q/q_fui.bytes" <<'JSON'
{"name": "q", "items": [
  {"name": "Loop", "width": "w", "overflow": "scroll", "children": [
    {"kind": "component", "name": "again", "url": "ui://q/Loop"},
    {"kind": "component", "name": "glyphs", "url": "Font"},
    {"kind": "text", "name": "t", "fontSize": "big", "verticalAlign": "centre"}]},
  {"name": "Font", "type": "font"},
  {"name": "frame", "type": "image", "width": 16, "height": 16, "nineSlice": [4, 4, 20, 8]}]}
JSON
out=$("$v" "$d/assets")
rc=$?
echo "$out"
[ $rc -eq 1 ] || { echo "expected exit 1, got $rc"; exit 1; }
p='Game/fgui/q/q_fui.bytes: '
echo "$out" | grep -qF "${p}UI package q, item Loop: member \"width\": expected a number, found string; using 0" || exit 1
echo "$out" | grep -qF "${p}ui://q/Loop: the component contains itself; not built (ui://q/Loop > ui://q/Loop)" || exit 1
echo "$out" | grep -qF "${p}UI package q, item Font: a font item is not drawable; nothing is built" || exit 1
echo "$out" | grep -qF "${p}UI package q, item Loop, child t: member \"fontSize\": expected a number, found string; using 12" || exit 1
echo "$out" | grep -qF "${p}UI package q, item Loop: member \"overflow\": \"scroll\" is not one of visible, hidden; using \"visible\"" || exit 1
echo "$out" | grep -qF "${p}UI package q, item Loop, child t: member \"verticalAlign\": \"centre\" is not one of top, middle, bottom; using \"top\"" || exit 1
echo "$out" | grep -qF "${p}UI package q, item frame: member \"nineSlice\": [4, 4, 20, 8] is not a rectangle inside the 16 x 16 picture; the whole picture stretches" || exit 1
echo "$out" | grep -q 'fault(s)' || exit 1
