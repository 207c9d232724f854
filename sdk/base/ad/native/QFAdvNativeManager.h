// Native ads of every network: one item per placement key, ticked each second (reloading on its
// own while "i_sdk_native_autoRefresh_mode" is 1), and handles for the ad objects that play
// native ads. A network supplies a QFChannelNativeAd per placement.
#pragma once

#include <memory>
#include <string>

#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/QFPlacementItems.h"
#include "sdk/base/ad/native/QFAdvGameNativeAd.h"
#include "sdk/base/ad/native/QFNativeItem.h"

namespace QFSDK::Base::Ad::NativeAd {

class QFAdvNativeManager : public QFPlacementManager<QFAdvNativeManager, QFNativeItem> {
 public:
  static constexpr const char* TAG = "nativeAd/QFAdvNativeManager";

  // A handle for the placement; its item gets a channel object of class C on the key's first use
  // (an existing item is kept whatever class is named). `type` is the asking object's ad type.
  // The first call starts the manager's tick.
  template <class C>
  static std::shared_ptr<QFAdvNativeAd> CreateNativeAd(const std::string& arg, QFAdvEnum::AdvType type,
                                                       QFAdvNativeAdShowType showType) {
    auto& self = Instance();
    auto it = self.items_.find(arg);
    if (it == self.items_.end()) it = self.items_.emplace(arg, std::make_shared<QFNativeItem>(arg, std::make_shared<C>())).first;
    return self.handleOn(it->second, type, showType);
  }

  // One second of one item: it counts, then loads when auto refresh is on and a load is allowed.
  void showOneSecond(QFNativeItem& item);
  const auto& nativeItemCache() const { return items_; }

 private:
  std::shared_ptr<QFAdvNativeAd> handleOn(const std::shared_ptr<QFNativeItem>& item, QFAdvEnum::AdvType type,
                                          QFAdvNativeAdShowType showType);
};

}  // namespace QFSDK::Base::Ad::NativeAd
