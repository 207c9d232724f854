#!/bin/sh
# fuzz/run.sh NAME [SECONDS [libFuzzer options...]]: fuzzes one harness of the fuzz build
# (cmake --preset fuzz && cmake --build --preset fuzz) for SECONDS (default 60) from its corpus:
# build/fuzz/corpus/NAME (new inputs go there), its seeds, the shipped content and its regressions.
# A finding is written to build/fuzz/findings/ and the run exits non-zero.
set -eu
cd "$(dirname "$0")/.."
name=${1:?usage: fuzz/run.sh NAME [SECONDS [libFuzzer options...]]}
seconds=${2:-60}
[ $# -ge 2 ] && shift 2 || shift 1
build=build/fuzz
bin=$build/fuzz/fuzz_$name
[ -x "$bin" ] || { echo "no $bin: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
mkdir -p "$build/corpus/$name" "$build/findings"
# The corpus list names the regressions folder even before it exists; libFuzzer wants them all.
corpus=""
for dir in $(cat "$build/fuzz/$name.corpus"); do
  if [ -e "$dir" ]; then corpus="$corpus $dir"; fi
done
# shellcheck disable=SC2086
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/findings/$name-" "$@" "$build/corpus/$name" $corpus
