#!/bin/sh
# battle_sim_building_checks.sh CHECK BATTLE_SIM [CFG]: the battle runner's buildings (--build,
# --buildings) on the shipped content and on the test configuration.
check=$1
sim=$2
cfg=$3
count() { printf '%s\n' "$1" | tr ' ' '\n' | grep -c "^$2"; }
case "$check" in
  wall)
    # The wall map: the wall and the four build spots it plants stand; two lines.
    out=$("$sim" --seed 1 --hero 300 --map 201 --frames 120 --buildings 2>/dev/null) || exit 1
    echo "$out"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || exit 1
    printf '%s\n' "$out" | head -n 1 | grep -q '^frames=120 ' || exit 1
    line=$(printf '%s\n' "$out" | sed -n 2p)
    printf '%s\n' "$line" | grep -Eq '^buildings( [0-9]+:(Normal|Dead):[0-9]+/[0-9]+)+$' || exit 1
    [ "$(count "$line" '3301:Normal:')" -eq 1 ] && [ "$(count "$line" '921:Normal:')" -eq 4 ]
    ;;
  dead)
    # The dead map: the core of its view and a tower built under the hero after frame 30.
    out=$("$sim" --seed 1 --hero 300 --map 301 --frames 120 --build 3101:30 2>/dev/null) || exit 1
    echo "$out"
    line=$(printf '%s\n' "$out" | sed -n 2p)
    [ "$(count "$line" '3401:Normal:')" -eq 1 ] && [ "$(count "$line" '3101:Normal:')" -eq 1 ]
    ;;
  support)
    # The wall map: each support tower, the shop and the plane built at a place stand beside the
    # wall and the plane base of the map's view.
    out=$("$sim" --seed 1 --hero 300 --map 201 --frames 120 --build 3121@2,2:10 --build 3122@-2,2:10 \
      --build 3123@2,-2:10 --build 3124@-2,-2:10 --build 3125@0,3:10 --build 3602@-4,-2:10 2>/dev/null) || exit 1
    echo "$out"
    line=$(printf '%s\n' "$out" | sed -n 2p)
    for id in 3301 3601 3121 3122 3123 3124 3125 3602; do [ "$(count "$line" "$id:Normal:")" -eq 1 ] || exit 1; done
    ;;
  recruit)
    # The dead map without a wall, where experience opens the recruit offer (declined by the
    # runner): the run reaches its end line.
    out=$("$sim" --map 301 --hero 1 --frames 3600 2>/dev/null) || exit 1
    echo "$out"
    printf '%s\n' "$out" | head -n 1 | grep -q '^frames=3600 ' || exit 1
    ;;
  boat)
    # The water map: the boat built at its base stands beside the boat base of the map's view.
    out=$("$sim" --seed 1 --hero 300 --map 202 --frames 120 --build 3702@4,-2:10 2>/dev/null) || exit 1
    echo "$out"
    line=$(printf '%s\n' "$out" | sed -n 2p)
    for id in 3302 3701 3702; do [ "$(count "$line" "$id:Normal:")" -eq 1 ] || exit 1; done
    ;;
  traps)
    # The dead map's traps: each one built under the hero stands, beside the hole of the map's view.
    for id in 3501 3502 3503 3504 3506; do
      out=$("$sim" --seed 1 --hero 300 --map 301 --frames 60 --build "$id:30" 2>/dev/null) || exit 1
      echo "$out"
      line=$(printf '%s\n' "$out" | sed -n 2p)
      [ "$(count "$line" "$id:Normal:")" -eq 1 ] && [ "$(count "$line" '3505:Normal:')" -eq 1 ] || exit 1
    done
    ;;
  core)
    # Monsters that walk past the hero's reach into the core (2 HP) lose the battle; the hero
    # (a million HP) stands. The same bytes twice.
    run="--cfg $cfg --seed 1 --hero 2 --map 31 --frames 7200 --buildings"
    a=$("$sim" $run 2>/dev/null) || exit 1
    b=$("$sim" $run 2>/dev/null) || exit 1
    echo "$a"
    [ "$a" = "$b" ] || exit 1
    printf '%s\n' "$a" | head -n 1 | grep -Eq ' kills=2 .* outcome=failure end_frame=[1-9]' || exit 1
    [ "$(printf '%s\n' "$a" | sed -n 2p)" = "buildings 3401:Dead:0/2" ]
    ;;
  order)
    # Summary, weapon lines, then buildings; without the options the summary line alone. The core
    # built at a place has no view of its own (the map's view gives it one), so it never stood up.
    plain=$("$sim" --cfg "$cfg" --seed 1 --frames 30 2>/dev/null) || exit 1
    [ "$(printf '%s\n' "$plain" | wc -l)" -eq 1 ] || exit 1
    out=$("$sim" --cfg "$cfg" --seed 1 --frames 30 --buildings --weapon 1 --build 3401@4,4:2 2>/dev/null) || exit 1
    echo "$out"
    [ "$(printf '%s\n' "$out" | head -n 1)" = "$plain" ] || exit 1
    printf '%s\n' "$out" | sed -n 2p | grep -q '^weapon=1 ' || exit 1
    [ "$(printf '%s\n' "$out" | sed -n 3p)" = "buildings 3401:None:2/2" ] || exit 1
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 3 ]
    ;;
  *)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
