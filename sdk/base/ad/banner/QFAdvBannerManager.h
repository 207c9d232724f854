// Banner ads of every network: one item per placement key, ticked each second, loading and
// refreshing as the five "i_sdk_*banner*" keys and the tag layouts say (read at each use). A
// network supplies a QFChannelBannerAd per placement; ad objects get QFAdvBannerAd handles.
#pragma once

#include <memory>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFStayingAd.h"

namespace QFSDK::Base::Ad::BannerAd {

// A new Style holds x 0.5, y 0, width 1, height 0.
struct StyleTag;
using Style = Staying::StyleOf<StyleTag>;

class QFChannelBannerAd : public Staying::Channel<Style> {};

struct Kind {
  using Style = BannerAd::Style;
  using ChannelAd = QFChannelBannerAd;
  static constexpr const char* managerTag = "bannerAd/QFAdvBannerManager";
  static constexpr const char* itemTag = "bannerAd/QFBannerItem";
  static constexpr const char* autoRefreshKey = "i_sdk_banner_autoRefresh_mode";
  static constexpr const char* intervalsKey = "i_sdk_banner_refresh_intervals";
  static constexpr const char* showCountKey = "i_sdk_adv_banner_valid_show_count";
  static constexpr const char* cdKey = "i_sdk_adv_banner_cd";
  static constexpr const char* styleKey = "t_sdk_adv_banner_tags_style_setting";
  // The request's "layout", else the layout of its tag (else of its advId), else of "*"; a
  // missing number takes x 0.5, y 0, width 1, height 1.
  static Style chooseStyle(const std::string& arg, const platform::Json& data);
};

using QFAdvBannerAd = Staying::Handle<Kind>;
using QFAdvBannerNormalAd = Staying::NormalAd<Kind>;
using QFBannerItem = Staying::Item<Kind>;

class QFAdvBannerManager : public Staying::Manager<QFAdvBannerManager, Kind> {
 public:
  static constexpr const char* TAG = Kind::managerTag;

  // A handle for the placement; its item gets a channel object of class C on the key's first
  // use. The first call starts the manager's tick.
  template <class C>
  static std::shared_ptr<QFAdvBannerAd> CreateBannerAd(const std::string& arg) {
    return Instance().template createAd<C>(arg);
  }
  const auto& bannerItemCache() const { return items_; }
};

}  // namespace QFSDK::Base::Ad::BannerAd
