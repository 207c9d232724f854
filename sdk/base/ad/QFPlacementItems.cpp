/*
 * Does the arithmetic behind the placement counters: they run down by whole seconds and stop at 0.
 */
#include "sdk/base/ad/QFPlacementItems.h"

#include <algorithm>

#include "platform/codec/Format.h"
#include "sdk/base/QFConfig.h"

namespace QFSDK::Base::Ad {

namespace {
constexpr int kDefaultCdMs = 30000;
constexpr int kMinCdSeconds = 15;
constexpr const char* kStateLine = "allowLoad:{0},isShowing:{1},rmRequestTime:{2},rmShowTime:{3},rmShowNumber:{4}";
}  // namespace

// The division drops the remainder before the minimum applies: 30999 ms gives 30 s, while 9000 ms
// gives 9 and is raised to 15.
int requestCdSeconds(const char* key) { return std::max(QFConfig::getIntValue(key, kDefaultCdMs) / 1000, kMinCdSeconds); }

void QFPlacementCounters::countSecond(bool isShowing) {
  remainRequestTime = std::max(remainRequestTime - 1, 0);
  if (isShowing) remainShowTime = std::max(remainShowTime - 1, 0);
}

std::string QFPlacementCounters::stateLine(bool allowLoad, bool isShowing) const {
  return platform::codec::formatText(kStateLine, allowLoad, isShowing, remainRequestTime, remainShowTime,
                                     remainShowNumber);
}

}  // namespace QFSDK::Base::Ad
