#!/bin/sh
# screenshots.sh [OUT_DIR] [GAME]: plays the main road in the window at 1280 x 720 (in an X server
# of its own under xvfb-run when there is no display) on a fresh data folder with seed 1, and saves
# what a player sees into OUT_DIR (default "screenshots"): menu.png, maplist.png, roles.png,
# battle.png (20 s into the battle, monsters on the field), levelup.png and result.png.
# GAME defaults to the release build's game.
out=${1:-screenshots}
game=${2:-build/release/app/game}
if [ ! -x "$game" ]; then
  echo "screenshots: no game at $game (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out" || exit 2
set -- "$game" --autoplay --seed 1 --frames 40000 --data-dir "$data" --screenshots "$out"
if [ -n "$DISPLAY" ]; then
  "$@" > "$data/road.out" 2> "$data/road.log"
else
  SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x720x24" "$@" > "$data/road.out" 2> "$data/road.log"
fi
rc=$?
missing=
for name in menu maplist roles battle levelup result; do
  [ -s "$out/$name.png" ] || missing="$missing $name"
done
if [ $rc -ne 0 ] || [ -n "$missing" ]; then
  tail -20 "$data/road.log" >&2
  echo "screenshots: the road exited $rc; missing:${missing:- none}" >&2
  exit 1
fi
cat "$data/road.out"
echo "screenshots: menu maplist roles battle levelup result in $out"
