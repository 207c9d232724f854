#!/bin/sh
# The probe with the demo network's configuration (tests/support/sdk/cConfig.demoads.json): each
# slot's answers after the channel result, exactly and in order.
#   demoads_probe_check.sh SDK_PROBE SOURCE_DIR CASE
# CASE: native (n_ok), video (v_ok), skip (v_skip), fallback (v_fall), banner (b_ok; with a bad
# "#wait" line, reported and skipped). Each answer is waited for with "#until", never for a slice
# of wall time.
probe="$1"
src="$2"
case="$3"
err=$(mktemp)
exp=$(mktemp)
trap 'rm -f "$err" "$exp"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
open() { printf '{"cmd":"/c/openAdv","data":{"advId":"%s","userData":"u"}}' "$1"; }
reward() { printf '{"cmd":"/c/openAdvResult","data":{"code":1,"msg":"成功","advId":"%s","tag":"%s","userData":"u","type":"","rewardType":""}}\n{"cmd":"/c/rewardAdvResult","data":{"code":1,"msg":"成功","advId":"%s","tag":"%s","userData":"u"}}\n' "$1" "$1" "$1" "$1"; }
version='{"cmd":"/c/setVersion","data":{}}'
started='#until "cmd":"/c/channelInfoResult"'
rewarded='#until "cmd":"/c/rewardAdvResult"'
case "$case" in
native)
  input=$(printf '%s\n' "$version" "$started" "$(open n_ok)" "$rewarded")
  { printf '%s\n' '{"cmd":"/c/openNativeAdvResult","data":{"code":1,"msg":"播放成功","userData":"u","advId":"n_ok","tag":"n_ok","nativeType":"embed","nativeData":{"title":"demo n_ok","desc":"A stand-in ad of the demo network","icon":"ui://channel/demo_ad_icon","url":"ui://channel/demo_ad_icon","targetTitle":"","adSource":"demo"}}}'
    reward n_ok; } >"$exp" ;;
video)
  input=$(printf '%s\n' "$version" "$started" "$(open v_ok)" "$rewarded")
  reward v_ok >"$exp" ;;
skip)
  input=$(printf '%s\n' "$version" "$started" "$(open v_skip)" '#until "cmd":"/c/openAdvResult"')
  printf '%s\n' '{"cmd":"/c/openAdvResult","data":{"code":0,"msg":"失败","advId":"v_skip","tag":"v_skip","userData":"u"}}' >"$exp" ;;
fallback)
  input=$(printf '%s\n' "$version" "$started" "$(open v_fall)" "$rewarded")
  reward v_fall >"$exp" ;;
banner)
  input=$(printf '%s\n' "$version" "$started" "$(open b_ok)" "$rewarded" '#wait soon' '#wait 1' \
    '{"cmd":"/c/closeAdv","data":{"advId":"b_ok","userData":"u"}}' '#until "cmd":"/c/closeAdvResult"')
  { reward b_ok
    printf '%s\n' '{"cmd":"/c/closeAdvResult","data":{"code":1,"msg":"成功","advId":"b_ok","tag":"b_ok","userData":"u"}}'; } >"$exp" ;;
*) fail "unknown case $case" ;;
esac
out=$(printf '%s\n' "$input" | "$probe" --config "$src/tests/support/sdk/cConfig.demoads.json" --seconds 1 2>"$err")
rc=$?
echo "$out"
[ $rc -eq 0 ] || fail "probe exit code $rc"
printf '%s\n' "$out" | sed -n 1p | grep -q '^{"cmd":"/c/channelInfoResult"' || fail "first answer is not the channel result"
printf '%s\n' "$out" | sed -n '2,$p' | diff "$exp" - || fail "answers differ from the expected ones (above)"
case "$case" in
fallback)
  # One object failed (one fc) before the other played.
  [ "$(grep -c 'errMsg:demo no fill' "$err")" -eq 1 ] || fail "expected one no-fill failure" ;;
banner)
  grep -q 'QFDemoChannelBannerAd show b_ok x:0.5 y:0 width:1 height:1' "$err" || fail "the banner's rectangle is not logged"
  grep -q "'#wait soon' needs seconds from 0 to 86400; line skipped" "$err" || fail "a bad #wait line is not reported" ;;
esac
exit 0
