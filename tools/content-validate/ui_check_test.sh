#!/bin/sh
# UI package faults are named and fail the run: a child naming a missing item, a missing file,
# and a "ui://" literal in the code that names no shipped item. Usage: ui_check_test.sh VALIDATOR
set -u
v="$1"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/assets/Game/fgui/p" "$d/framework/ui"
cat > "$d/assets/Game/fgui/p/p_fui.bytes" <<'JSON'
{"name": "p", "items": [
  {"name": "Panel", "children": [
    {"kind": "component", "name": "ok", "url": "ui://p/Part"},
    {"kind": "component", "name": "bad", "url": "ui://p/Gone"}]},
  {"name": "Part"},
  {"name": "pic", "type": "image", "file": "pic.png"}]}
JSON
printf '%s\n' 'const char* a = "ui://p/Panel";' 'const char* b = "ui://p/Nope";' 'auto c = "ui://p/" + name;' > "$d/framework/ui/Screens.cpp"
out=$("$v" "$d/assets")
rc=$?
echo "$out"
[ $rc -eq 1 ] || { echo "expected exit 1, got $rc"; exit 1; }
echo "$out" | grep -q 'Game/fgui/p/p_fui.bytes: Panel/bad: url ui://p/Gone names no item' || exit 1
echo "$out" | grep -q 'Game/fgui/p/p_fui.bytes: item pic names a missing file p_pic.png' || exit 1
echo "$out" | grep -q 'framework/ui/Screens.cpp:2: ui://p/Nope names no item of a shipped UI package' || exit 1
[ "$(echo "$out" | grep -c 'ui://p/Panel')" -eq 0 ] || exit 1
[ "$(echo "$out" | grep -c 'fault(s)')" -eq 1 ] || exit 1
echo "$out" | grep -q '^4 fault(s)' || exit 1  # with the missing configuration document
