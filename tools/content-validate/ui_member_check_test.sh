#!/bin/sh
# Members of the wrong kind, a component that contains itself and a font built as a child are
# named as faults of their package, and the check runs to its end. Usage: ui_member_check_test.sh VALIDATOR
set -u
v="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/assets/Game/fgui/q" "$d/assets/Game/cfg"
printf '%s' '{}' > "$d/assets/Game/cfg/allCfgDb.json"
cat > "$d/assets/Game/fgui/q/q_fui.bytes" <<'JSON'
{"name": "q", "items": [
  {"name": "Loop", "width": "w", "children": [
    {"kind": "component", "name": "again", "url": "ui://q/Loop"},
    {"kind": "component", "name": "glyphs", "url": "Font"},
    {"kind": "text", "name": "t", "fontSize": "big"}]},
  {"name": "Font", "type": "font"}]}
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
echo "$out" | grep -q 'fault(s)' || exit 1
