#!/bin/sh
# probe_checks.sh MODE PROBE: the SDK probe's command line.
# help: --help prints the usage and exits 0.
# config: a configuration that cannot be read exits 2 with the reason.
# seconds: --seconds and --until-seconds must be finite numbers from 0 to 86400.
# until: an "#until" line nobody answers ends the run with exit code 1 and the line named.
mode=$1 probe=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# expect RC TEXT ARGS...: the probe exits RC and its output holds TEXT.
expect() {
  want=$1 text=$2
  shift 2
  "$probe" "$@" < /dev/null > "$d/out" 2>&1
  rc=$?
  [ $rc -eq "$want" ] || { cat "$d/out"; fail "$*: exited $rc, not $want"; }
  grep -q -- "$text" "$d/out" || { cat "$d/out"; fail "$*: no '$text'"; }
}
case "$mode" in
help)
  expect 0 "usage: sdk_probe --config FILE" --help
  ;;
config)
  expect 2 "cannot read the configuration /nonexistent: no such file" --config /nonexistent
  mkdir "$d/folder"
  expect 2 "cannot read the configuration $d/folder: .*Is a directory" --config "$d/folder"
  ;;
seconds)
  echo '{}' > "$d/c.json"
  for bad in nan inf -1 86401 1e9 abc ""; do
    expect 2 "needs a finite number from 0 to 86400, got '$bad'" --config "$d/c.json" --seconds "$bad"
    expect 2 "until-seconds needs a finite number from 0 to 86400, got '$bad'" --config "$d/c.json" --until-seconds "$bad"
  done
  ;;
until)
  # CONFIG is the third argument: the answered line passes, the unanswered one ends the run.
  printf '%s\n' '{"cmd":"/c/setVersion","data":{}}' '#until /c/channelInfoResult' '#until /c/noSuchAnswer' \
    '{"cmd":"/c/setVersion","data":{}}' |
    "$probe" --config "$3" --seconds 0 --until-seconds 0.5 > "$d/out" 2> "$d/err"
  rc=$?
  [ $rc -eq 1 ] || { cat "$d/out" "$d/err"; fail "exited $rc, not 1"; }
  [ "$(grep -c 'channelInfoResult' "$d/out")" -eq 1 ] || { cat "$d/out"; fail "expected one answer, to the first command"; }
  grep -q "'#until /c/noSuchAnswer': no text holding it was delivered" "$d/err" || { cat "$d/err"; fail "the unanswered line is not named"; }
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
