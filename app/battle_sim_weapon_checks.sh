#!/bin/sh
# battle_sim_weapon_checks.sh CHECK BATTLE_SIM: the battle runner with weapons chosen by --weapon,
# on the shipped content.
check=$1
sim=$2
# Each WEAPON:CLASS[:RULE] fires within 30 s of map 3 and hurts its slimes: damage above 0, or
# exactly 0 with the rule "none", or any damage with "any".
fires_and_hurts() {
  for spec in "$@"; do
    weapon=${spec%%:*}
    rest=${spec#*:}
    class=${rest%%:*}
    rule=
    [ "$rest" = "$class" ] || rule=${rest#*:}
    line=$("$sim" --map 3 --hero 1 --frames 1800 --seed 1 --weapon "$weapon" 2>/dev/null | sed -n 2p) || exit 1
    echo "$line"
    printf '%s\n' "$line" | grep -Eq "^weapon=$weapon class=$class shots=[1-9][0-9]* " || exit 1
    damage=$(printf '%s\n' "$line" | sed -n 's/.* damage=\([0-9]*\) .*/\1/p')
    case "$rule" in
      none) [ "$damage" -eq 0 ] || exit 1 ;;
      any) ;;
      *) [ "$damage" -gt 0 ] || exit 1 ;;
    esac
  done
}
case "$check" in
  trial)
    # MAP WEAPON CLASS: the weapon fires and hurts within the run; the same bytes twice.
    map=$3
    weapon=$4
    class=$5
    run="--map $map --hero 1 --frames 1800 --seed 1 --weapon $weapon"
    a=$("$sim" $run 2>/dev/null) || exit 1
    b=$("$sim" $run 2>/dev/null) || exit 1
    echo "$a"
    [ "$a" = "$b" ] || exit 1
    [ "$(printf '%s\n' "$a" | wc -l)" -eq 2 ] || exit 1
    printf '%s\n' "$a" | head -n 1 | grep -q '^frames=1800 ' || exit 1
    line=$(printf '%s\n' "$a" | sed -n 2p)
    printf '%s\n' "$line" | grep -Eq "^weapon=$weapon class=$class shots=[0-9]+ damage=[0-9]+ kills=[0-9]+$" || exit 1
    shots=$(printf '%s\n' "$line" | sed -n 's/.* shots=\([0-9]*\) .*/\1/p')
    damage=$(printf '%s\n' "$line" | sed -n 's/.* damage=\([0-9]*\) .*/\1/p')
    [ "$shots" -gt 0 ] && [ "$damage" -gt 0 ]
    ;;
  all)
    # Every trial weapon fires within 30 s of map 3; each hurts its slimes but the healing puddle.
    fires_and_hurts 201:1 202:2 203:3 204:4 211:11 212:12 213:13 214:14 309:0 322:0:none
    ;;
  placed)
    # The placed volleys, the creeping puddle, the laser, the aura, the flames, the returning
    # crosses, the flying swords, the pigeons, the scripture rings, the dragons and the saw ring
    # each hurt their slimes within 30 s.
    fires_and_hurts 205:5 206:6 208:8 408:8 216:16 416:16 218:18 418:18 401:0 305:0 316:0 318:0 306:0 307:0 217:17 209:9 210:10 207:7 315:7 219:19 220:20
    ;;
  beam)
    # The sweeping beam and the chain lightning each hurt their slimes within 30 s.
    fires_and_hurts 319:0 222:22
    ;;
  area)
    # The blade slashes (with the super slash's waves) hurt their slimes within 30 s; the black
    # hole, which hurts nothing itself, fires.
    fires_and_hurts 221:21 321:21 314:0:any
    ;;
  star)
    # The screen star kills the slayable slimes on screen and its pauses hold the battle's clock.
    run="--map 3 --hero 1 --frames 1800 --seed 1"
    without=$("$sim" $run 2>/dev/null | head -n 1) || exit 1
    with=$("$sim" $run --weapon 303 2>/dev/null | head -n 1) || exit 1
    echo "$without"
    echo "$with"
    k0=$(printf '%s\n' "$without" | sed -n 's/.* kills=\([0-9]*\) .*/\1/p')
    k1=$(printf '%s\n' "$with" | sed -n 's/.* kills=\([0-9]*\) .*/\1/p')
    t1=$(printf '%s\n' "$with" | sed -n 's/.* time=\([0-9.]*\) .*/\1/p')
    [ "$k1" -gt "$k0" ] && awk -v t="$t1" 'BEGIN { exit !(t < 30.00) }'
    ;;
  alone)
    # The trial map is gentle: hero 1 standing still with its own weapon is alive after 60 s.
    out=$("$sim" --map 3 --hero 1 --frames 3600 --seed 1 2>/dev/null) || exit 1
    echo "$out"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] && printf '%s\n' "$out" | grep -q ' outcome=running '
    ;;
  order)
    # MAP: repeated and comma-separated ids, one line each in the order given.
    out=$("$sim" --map "$3" --hero 1 --frames 120 --seed 1 --weapon 1,1 --weapon 1 2>/dev/null) || exit 1
    echo "$out"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 4 ] || exit 1
    [ "$(printf '%s\n' "$out" | grep -c '^weapon=1 class=0 ')" -eq 3 ]
    ;;
  norow)
    # A weapon without a row refuses the battle with one line naming it.
    err=$("$sim" --map 1 --hero 1 --frames 10 --seed 1 --weapon 999 2>&1 >/dev/null); rc=$?
    echo "$err"
    [ $rc -eq 1 ] && printf '%s\n' "$err" | grep -q 'startBattle: no weapon \[999\]' || exit 1
    out=$("$sim" --map 1 --hero 1 --frames 10 --seed 1 --weapon 999 2>/dev/null)
    [ -z "$out" ] || exit 1
    "$sim" --weapon "" >/dev/null 2>&1
    [ $? -eq 2 ] && "$sim" --help | grep -q -- "--weapon"
    ;;
  *)
    echo "unknown check $check"
    exit 2
    ;;
esac
