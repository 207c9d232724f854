#!/bin/sh
# battle_sim_checks.sh CHECK BATTLE_SIM CFG: the battle runner's command-line checks.
check=$1
sim=$2
cfg=$3
base="--cfg $cfg --map 1 --hero 1 --frames 600 --seed 1"
case "$check" in
  quiet)
    want='frames=600 time=10.00 kills=0 level=1 wave=0 monsters=0 peak=0 hero=0.00,0.00 outcome=running end_frame=0'
    a=$("$sim" $base 2>/dev/null) || exit 1
    b=$("$sim" $base 2>/dev/null) || exit 1
    echo "$a"
    [ "$a" = "$want" ] && [ "$a" = "$b" ]
    ;;
  walk)
    out=$("$sim" $base --keys D:1-120 2>/dev/null) || exit 1
    echo "$out"
    hero=$(printf '%s\n' "$out" | sed -n 's/.* hero=\([^ ]*\) .*/\1/p')
    x=${hero%,*}
    y=${hero#*,}
    [ "$y" = "0.00" ] && awk -v x="$x" 'BEGIN { exit !(x >= 5.7 && x <= 6.0) }'
    ;;
  options)
    for bad in "--frames -1" "--keys D" "--keys D:5-2" "--keys 1:1-2" "--bogus"; do
      out=$("$sim" $bad 2>&1); rc=$?
      [ $rc -eq 2 ] || { echo "'$bad' exited $rc"; exit 1; }
    done
    "$sim" --help | grep -q -- "--keys"
    ;;
  nomap)
    "$sim" --cfg "$cfg" --map nope --frames 1 >/dev/null 2>&1
    [ $? -eq 1 ]
    ;;
  *)
    echo "unknown check $check"
    exit 2
    ;;
esac
