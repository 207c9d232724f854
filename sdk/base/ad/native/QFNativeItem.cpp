/*
 * Decides when a placement may load again and passes one channel answer to every callback waiting
 * for it. load() joins or starts a channel load, or answers from what is held; loaded() stores the
 * outcome and, on success, resets the display state. show(), click() and close() then change what
 * allowLoad() reads. The item must be owned by a shared_ptr, because answers reach it through
 * weak_from_this() and would otherwise be dropped.
 */
#include "sdk/base/ad/native/QFNativeItem.h"

#include <algorithm>

#include "sdk/base/QFConfig.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Base::Ad::NativeAd {

using Tools::QFError;
using Tools::QFLog;

namespace {
using HandleList = std::vector<std::weak_ptr<QFAdvNativeAd>>;

bool anyLive(const HandleList& list) {
  return std::any_of(list.begin(), list.end(), [](const auto& h) { return !h.expired(); });
}
}  // namespace

QFNativeItem::QFNativeItem(std::string key, std::shared_ptr<QFChannelNativeAd> channel)
    : arg(std::move(key)), channelAd(std::move(channel)) {
  remainShowTime = adIntervals();
  remainShowNumber = allowShowNum();
  channelAd->Init(arg);
}

int QFNativeItem::adIntervals() const { return QFConfig::getIntValue("i_sdk_native_autoRefresh_intervals", 30); }
int QFNativeItem::allowShowNum() const { return QFConfig::getIntValue("i_sdk_native_valid_show_count", 2); }
int QFNativeItem::requestCD() const { return requestCdSeconds("i_sdk_adv_native_life_time"); }

void QFNativeItem::performSecond() {
  countSecond(isShowing());
  QFLog::logInfo(TAG, stateLine(allowLoad(), isShowing()));
}

// The order matters: data the game draws blocks even after a click, while a click skips the
// request cooldown. After those, data not yet shown is kept. Shown data may go once its display
// time is 0, even while the SDK side displays it, or when nothing displays it and its count is
// used up: a count of 2 goes 2, 1, 0 over two shows.
bool QFNativeItem::allowLoad() const {
  if (anyLive(gameShowNativeAdList)) return false;
  if (hadClick) return true;
  if (remainRequestTime > 0) return false;
  if (!inUseData) return true;
  if (!hadshown) return false;
  if (remainShowTime == 0) return true;
  if (isShowing()) return false;
  return remainShowNumber <= 0;
}

bool QFNativeItem::isShowing() const { return anyLive(sdkShowNativeAdList) || anyLive(gameShowNativeAdList); }

void QFNativeItem::load(DataCallback callback) {
  if (allowLoad() || isLoading) {
    // Queued before the load starts, since a channel may answer inside its own load() call.
    if (callback) loadingActionList.push_back(std::move(callback));
    loadChannelData();  // returns at once while a load runs: the callback joins it
    return;
  }
  if (!callback) return;
  if (inUseData)
    callback(inUseData, std::nullopt);
  else
    callback(std::nullopt, err ? err : std::optional<QFError>(QFError(0, kUnknownErrorText)));
}

void QFNativeItem::loadChannelData() {
  if (isLoading) return;
  isLoading = true;
  // Set at the start, so a failed load also has to wait before the next try.
  remainRequestTime = requestCD();
  // The channel and the timeout share this flag: the first answer wins, and a timer left from an
  // answered load cannot end a later one.
  auto accepted = std::make_shared<bool>(false);
  std::weak_ptr<QFNativeItem> weak = weak_from_this();
  DataCallback result = [weak, accepted](const std::optional<QFAdvNativeData>& data,
                                         const std::optional<QFError>& error) {
    auto self = weak.lock();
    if (!self || *accepted || !self->isLoading) return;
    *accepted = true;
    self->loaded(data, error);
  };
  Tools::QFTimer::callLater(kChannelLoadTimeout, [result] { result(std::nullopt, QFError(0, kLoadTimeoutText)); });
  channelAd->load(result);
}

void QFNativeItem::loaded(const std::optional<QFAdvNativeData>& data, const std::optional<QFError>& error) {
  // Data comes without an error; an answer with neither is a failure with a reason.
  std::optional<QFError> failure = error;
  if (!data && !failure) failure = QFError(0, kUnknownErrorText);
  QFLog::logInfo(TAG, "onLoad err:" + (failure ? failure->ToString() : std::string()));
  isLoading = false;
  err = failure;
  // A failure also drops the data held before.
  inUseData = failure ? std::nullopt : data;
  if (!failure) {
    hadshown = false;
    hadClick = false;
    remainRequestTime = requestCD();
    remainShowTime = adIntervals();
    remainShowNumber = allowShowNum();
  }
  // A waiting callback may start the next load: that one's callbacks are not these.
  std::vector<DataCallback> waiting;
  waiting.swap(loadingActionList);
  for (auto& cb : waiting) cb(inUseData, err);
}

HandleList& QFNativeItem::listOf(QFAdvNativeAdShowType showType) {
  return showType == QFAdvNativeAdShowType::sdk ? sdkShowNativeAdList : gameShowNativeAdList;
}

void QFNativeItem::show(const std::shared_ptr<QFAdvNativeAd>& nativeAd, QFAdvNativeAdShowType showType) {
  listOf(showType).push_back(nativeAd);
  remainShowNumber = std::max(remainShowNumber - 1, 0);
  if (hadshown) return;
  channelAd->show();
  hadshown = true;
}

void QFNativeItem::click() {
  channelAd->click();
  hadClick = true;
}

void QFNativeItem::close(const std::shared_ptr<QFAdvNativeAd>& nativeAd, QFAdvNativeAdShowType showType) {
  HandleList& list = listOf(showType);
  // Handles that died without a close are swept out here too.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& h) {
                              auto live = h.lock();
                              return !live || live == nativeAd;
                            }),
             list.end());
}

}  // namespace QFSDK::Base::Ad::NativeAd
