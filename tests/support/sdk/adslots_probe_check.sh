#!/bin/sh
# The probe with the ad-slot configuration: a request for an alias walks slot, scheme and template
# and fails there (no module supplies ads), answered once after the channel result.
#   adslots_probe_check.sh SDK_PROBE SOURCE_DIR
probe="$1"
src="$2"
err=$(mktemp)
out=$(printf '%s\n' '{"cmd":"/c/setVersion","data":{}}' '#until "cmd":"/c/channelInfoResult"' \
  '{"cmd":"/c/openAdv","data":{"advId":"v1b","userData":"u"}}' '#until "cmd":"/c/openAdvResult"' |
  "$probe" --config "$src/tests/support/sdk/cConfig.adslots.json" --seconds 1 2>"$err")
rc=$?
echo "$out"
fail() { echo "FAILED: $1"; rm -f "$err"; exit 1; }
[ $rc -eq 0 ] || fail "probe exit code $rc"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "expected two answers"
printf '%s\n' "$out" | sed -n 1p | grep -q '"cmd":"/c/channelInfoResult"' || fail "first answer is not the channel result"
printf '%s\n' "$out" | sed -n 2p |
  grep -qF '{"cmd":"/c/openAdvResult","data":{"code":0,"msg":"失败","advId":"v1b","tag":"v1b","userData":"u"}}' ||
  fail "second answer is not the failed ad result"
[ "$(grep -c '没有该广告模块 NoSuchAd' "$err")" -eq 2 ] || fail "expected two missing-module warnings"
grep -q 'errMsg:该模板 所有广告对象都不可用' "$err" || fail "template error not logged"
grep -q 'errMsg:该策略 所有模板都不可用' "$err" || fail "scheme error not logged"
rm -f "$err"
