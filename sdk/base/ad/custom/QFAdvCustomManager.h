// Custom ads of every network, the banner managers' twin: one item per placement key, ticked
// each second, loading and refreshing as the "i_sdk_*custom*" keys and the placement layouts say
// (read at each use). A network supplies a QFChannelCustomAd per placement; ad objects get
// QFAdvCustomAd handles.
#pragma once

#include <memory>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFStayingAd.h"

namespace QFSDK::Base::Ad::CustomAd {

// A new Style holds x 0.5, y 0, width 1, height 0.
struct StyleTag;
using Style = Staying::StyleOf<StyleTag>;

class QFChannelCustomAd : public Staying::Channel<Style> {};

struct Kind {
  using Style = CustomAd::Style;
  using ChannelAd = QFChannelCustomAd;
  static constexpr const char* managerTag = "customAd/QFAdvCustomManager";
  static constexpr const char* itemTag = "customAd/QFCustomItem";
  static constexpr const char* autoRefreshKey = "i_sdk_custom_autoRefresh_mode";
  static constexpr const char* intervalsKey = "i_sdk_custom_refresh_intervals";
  static constexpr const char* showCountKey = "i_sdk_adv_custom_valid_show_count";
  static constexpr const char* cdKey = "i_sdk_adv_custom_cd";
  static constexpr const char* styleKey = "t_sdk_adv_custom_args_style_setting";
  // The layout of the placement key, else of "*" (the request data is not read); a missing
  // number takes x 0, y 1, width 0, height 0.
  static Style chooseStyle(const std::string& arg, const platform::Json& data);
};

using QFAdvCustomAd = Staying::Handle<Kind>;
using QFAdvCustomNormalAd = Staying::NormalAd<Kind>;
using QFCustomItem = Staying::Item<Kind>;

class QFAdvCustomManager : public Staying::Manager<QFAdvCustomManager, Kind> {
 public:
  static constexpr const char* TAG = Kind::managerTag;

  // A handle for the placement; its item gets a channel object of class C on the key's first
  // use. The first call starts the manager's tick.
  template <class C>
  static std::shared_ptr<QFAdvCustomAd> CreateCustomAd(const std::string& arg) {
    return Instance().template createAd<C>(arg);
  }
  const auto& customItemCache() const { return items_; }
};

}  // namespace QFSDK::Base::Ad::CustomAd
