#!/bin/sh
# battle_sim_checks.sh CHECK BATTLE_SIM CFG: the battle runner's command-line checks.
check=$1
sim=$2
cfg=$3
base="--cfg $cfg --map 1 --hero 1 --frames 600 --seed 1"
case "$check" in
  quiet)
    # The first ten seconds of map 1: its first wave walking in on the hero, whose skill "1001" gave
    # it weapon "1" at its creation; the map's crates may turn up.
    want='frames=600 time=10.00 kills=3 level=1 wave=1 monsters=10 peak=10 hero=-0.61,0.77 outcome=running end_frame=0'
    a=$("$sim" $base 2>/dev/null) || exit 1
    b=$("$sim" $base 2>/dev/null) || exit 1
    echo "$a"
    [ "$a" = "$want" ] && [ "$a" = "$b" ]
    ;;
  walk)
    # Map 12's first day: nobody pushes the hero.
    out=$("$sim" --cfg "$cfg" --map 12 --hero 1 --frames 300 --seed 1 --keys D:1-120 2>/dev/null) || exit 1
    echo "$out"
    hero=$(printf '%s\n' "$out" | sed -n 's/.* hero=\([^ ]*\) .*/\1/p')
    x=${hero%,*}
    y=${hero#*,}
    [ "$y" = "0.00" ] && awk -v x="$x" 'BEGIN { exit !(x >= 5.7 && x <= 6.0) }'
    ;;
  golden)
    # A whole battle on map 1: the hero with its one weapon still falls to the first wave. Its nine
    # gems (one experience each) stay short of level 1's ten.
    want='frames=7200 time=19.58 kills=9 level=1 wave=1 monsters=13 peak=14 hero=-6.06,3.33 outcome=failure end_frame=1175'
    a=$("$sim" --cfg "$cfg" --map 1 --hero 1 --frames 7200 --seed 1 2>/dev/null) || exit 1
    b=$("$sim" --cfg "$cfg" --map 1 --hero 1 --frames 7200 --seed 1 2>/dev/null) || exit 1
    echo "$a"
    [ "$a" = "$want" ] && [ "$a" = "$b" ]
    ;;
  cap)
    # Map 11 asks for 400 followers under a cap of 300: the cap follows the frame rate.
    for pair in 60:300 35:175 10:50; do
      fps=${pair%:*}
      peak=${pair#*:}
      out=$("$sim" --cfg "$cfg" --map 11 --hero 2 --frames 1200 --seed 1 --fps "$fps" 2>/dev/null) || exit 1
      echo "$out"
      printf '%s\n' "$out" | grep -q " peak=$peak " || exit 1
    done
    ;;
  days)
    # Map 12: two days of 5 s and two nights of 10 s, then the win.
    out=$("$sim" --cfg "$cfg" --map 12 --hero 2 --frames 3000 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " outcome=success " || exit 1
    frame=$(printf '%s\n' "$out" | sed -n 's/.* end_frame=\([0-9]*\)$/\1/p')
    [ -n "$frame" ] && [ "$frame" -ge 1795 ] && [ "$frame" -le 1805 ]
    ;;
  levelup)
    # The shipped map 1, the hero walked round: it wins a level, takes the first offered skill at
    # once and the battle runs on (to its end or its last frame) instead of waiting for a tap.
    out=$("$sim" --map 1 --hero 1 --frames 6000 --seed 1 \
      --keys D:1-300,W:301-600,A:601-900,S:901-1200,D:1201-1500,W:1501-1800 2>/dev/null) || exit 1
    echo "$out"
    level=$(printf '%s\n' "$out" | sed -n 's/.* level=\([0-9]*\) .*/\1/p')
    [ -n "$level" ] && [ "$level" -ge 2 ] || exit 1
    # Every frame ran the battle (100 s, give or take the clock's rounding), or the battle ended.
    time=$(printf '%s\n' "$out" | sed -n 's/.* time=\([0-9.]*\) .*/\1/p')
    awk -v t="$time" 'BEGIN { exit !(t >= 99.9) }' || ! printf '%s\n' "$out" | grep -q " outcome=running "
    ;;
  sampleboss)
    # The shipped map 1 with hero 1 standing still: level 3 and more before its boss falls, the win
    # within five minutes of battle time.
    out=$("$sim" --map 1 --hero 1 --frames 18000 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " outcome=success " || exit 1
    frame=$(printf '%s\n' "$out" | sed -n 's/.* end_frame=\([0-9]*\)$/\1/p')
    at=$("$sim" --map 1 --hero 1 --frames "$frame" --seed 1 2>/dev/null) || exit 1
    echo "$at"
    level=$(printf '%s\n' "$at" | sed -n 's/.* level=\([0-9]*\) .*/\1/p')
    [ "$level" -ge 3 ]
    ;;
  acid)
    # Map 21: the splitting acid boss; its Heart's fall starts the second wave, whose one monster's
    # fall wins.
    out=$("$sim" --cfg "$cfg" --map 21 --hero 2 --frames 14400 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " outcome=success "
    ;;
  circle)
    # Map 22: a hero standing in front of the circling boss never hurts it; killed at frame 600,
    # its fall wins a second later.
    out=$("$sim" --cfg "$cfg" --map 22 --hero 2 --frames 1200 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " monsters=1 peak=1 " || exit 1
    printf '%s\n' "$out" | grep -q " outcome=running " || exit 1
    out=$("$sim" --cfg "$cfg" --map 22 --hero 2 --frames 1200 --seed 1 --kill b_102:600 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " outcome=success " || exit 1
    frame=$(printf '%s\n' "$out" | sed -n 's/.* end_frame=\([0-9]*\)$/\1/p')
    [ -n "$frame" ] && [ "$frame" -ge 655 ] && [ "$frame" -le 670 ]
    ;;
  door)
    # Map 23: the door boss stands out of the standing hero's reach; killed at frame 600, its fall
    # wins a second later (its 5 s of removal do not delay the win).
    out=$("$sim" --cfg "$cfg" --map 23 --hero 2 --frames 1200 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " monsters=1 " || exit 1
    printf '%s\n' "$out" | grep -q " outcome=running " || exit 1
    out=$("$sim" --cfg "$cfg" --map 23 --hero 2 --frames 1200 --seed 1 --kill b_103:600 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " outcome=success " || exit 1
    frame=$(printf '%s\n' "$out" | sed -n 's/.* end_frame=\([0-9]*\)$/\1/p')
    [ -n "$frame" ] && [ "$frame" -ge 655 ] && [ "$frame" -le 670 ]
    ;;
  egg)
    # Map 24: the egg boss jumps and swings out of the standing hero's reach; a kill of the egg
    # only hatches it, and the hatchling's kill wins a second later.
    out=$("$sim" --cfg "$cfg" --map 24 --hero 2 --frames 1200 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " monsters=1 " || exit 1
    printf '%s\n' "$out" | grep -q " outcome=running " || exit 1
    out=$("$sim" --cfg "$cfg" --map 24 --hero 2 --frames 1200 --seed 1 --kill b_104:600 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " monsters=1 " || exit 1
    printf '%s\n' "$out" | grep -q " outcome=running " || exit 1
    out=$("$sim" --cfg "$cfg" --map 24 --hero 2 --frames 1200 --seed 1 --kill b_104:600 --kill b_104:900 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | grep -q " outcome=success " || exit 1
    frame=$(printf '%s\n' "$out" | sed -n 's/.* end_frame=\([0-9]*\)$/\1/p')
    [ -n "$frame" ] && [ "$frame" -ge 955 ] && [ "$frame" -le 970 ]
    ;;
  potion)
    # The swift potion bought at frame 1 walks the hero at least 2.5 further in the same 120 frames.
    x() { printf '%s\n' "$1" | sed -n 's/.* hero=\([^,]*\),.*/\1/p'; }
    plain=$("$sim" --cfg "$cfg" --map 1 --hero 2 --frames 300 --seed 1 --keys D:1-120 2>/dev/null) || exit 1
    fast=$("$sim" --cfg "$cfg" --map 1 --hero 2 --frames 300 --seed 1 --keys D:1-120 --water 3:1 2>/dev/null) || exit 1
    echo "$plain"
    echo "$fast"
    awk -v a="$(x "$plain")" -v b="$(x "$fast")" 'BEGIN { exit !(b - a >= 2.5) }'
    ;;
  options)
    for bad in "--frames -1" "--keys D" "--keys D:5-2" "--keys 1:1-2" "--water 3" "--kill b_102:0" "--bogus"; do
      out=$("$sim" $bad 2>&1); rc=$?
      [ $rc -eq 2 ] || { echo "'$bad' exited $rc"; exit 1; }
    done
    "$sim" --help | grep -q -- "--keys" && "$sim" --help | grep -q -- "--water ID:FRAME" && "$sim" --help | grep -q -- "--kill ROLE:FRAME"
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
