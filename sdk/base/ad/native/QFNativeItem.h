// One placement's native ad data, shared by every handle of its key: it loads through the
// channel (one load at a time, joined by whoever asks meanwhile), counts the displays of the
// loaded data and decides when it may be replaced; data the game is drawing is never replaced
// under it. Configuration ("i_sdk_native_*", "i_sdk_adv_native_life_time") is read at each use.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/ad/QFPlacementItems.h"
#include "sdk/base/ad/native/QFChannelNativeAd.h"

namespace QFSDK::Base::Ad::NativeAd {

class QFAdvNativeAd;

class QFNativeItem : public QFPlacementCounters, public std::enable_shared_from_this<QFNativeItem> {
 public:
  static constexpr const char* TAG = "bannerAd/QFNativeItem";
  static constexpr const char* kAutoRefreshKey = "i_sdk_native_autoRefresh_mode";

  // Calls the channel's Init(arg).
  QFNativeItem(std::string arg, std::shared_ptr<QFChannelNativeAd> channelAd);

  int adIntervals() const;
  int allowShowNum() const;
  int requestCD() const;

  void performSecond();
  bool allowLoad() const;
  // While a handle displays the data.
  bool isShowing() const;
  // Loads when allowed (a running load is joined), else answers at once with the data held;
  // `callback` may be empty.
  void load(DataCallback callback);
  void loadChannelData();
  // Bookkeeping of displays: the channel hears of the first display of each loaded ad only.
  void show(const std::shared_ptr<QFAdvNativeAd>& nativeAd, QFAdvNativeAdShowType showType);
  void click();
  void close(const std::shared_ptr<QFAdvNativeAd>& nativeAd, QFAdvNativeAdShowType showType);
  // Nothing to release.
  void destroy() {}

  std::string arg;
  std::shared_ptr<QFChannelNativeAd> channelAd;
  std::optional<Tools::QFError> err;  // of the last load
  bool hadClick = false;
  bool hadshown = false;
  bool isLoading = false;
  std::optional<QFAdvNativeData> inUseData;
  std::vector<DataCallback> loadingActionList;
  // Weak: a handle dropped without a close no longer displays anything.
  std::vector<std::weak_ptr<QFAdvNativeAd>> sdkShowNativeAdList;
  std::vector<std::weak_ptr<QFAdvNativeAd>> gameShowNativeAdList;

 private:
  void loaded(const std::optional<QFAdvNativeData>& data, const std::optional<Tools::QFError>& error);
  std::vector<std::weak_ptr<QFAdvNativeAd>>& listOf(QFAdvNativeAdShowType showType);
};

}  // namespace QFSDK::Base::Ad::NativeAd
