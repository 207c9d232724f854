#!/usr/bin/env bash
# Sets up a Debian machine and builds the game.
#   tools/bootstrap.sh run    installs what is missing, builds the release game and runs it headless
#   tools/bootstrap.sh test   installs what is missing, builds the sanitizer test build and runs every test
# Both are idempotent: with everything installed and built they only check and re-run.
set -euo pipefail
mode=${1:-run}
shift || true
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libspdlog-dev zlib1g-dev libssl-dev libzip-dev
  libcurl4-openssl-dev libcpp-httplib-dev libstb-dev libwebp-dev libpng-dev libjpeg62-turbo-dev
  libbox2d-dev libsdl2-dev libsdl2-mixer-dev libvorbis-dev
  fonts-wqy-microhei xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

case "$mode" in
  run)
    cmake --preset release >/dev/null
    cmake --build --preset release
    data_dir=${GAME_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/survivor}
    mkdir -p "$data_dir"
    exec ./build/release/app/game --headless --frames 600 --seed 1 --data-dir "$data_dir" "$@"
    ;;
  test)
    cmake --preset test >/dev/null
    cmake --build --preset test
    exec ctest --preset test "$@"
    ;;
  *)
    echo "usage: tools/bootstrap.sh run|test" >&2
    exit 2
    ;;
esac
