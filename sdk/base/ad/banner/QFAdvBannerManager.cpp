/*
 * Works out a banner's rectangle, logging every candidate layout before one is picked.
 */
#include "sdk/base/ad/banner/QFAdvBannerManager.h"

namespace QFSDK::Base::Ad::BannerAd {

using platform::Json;
using Tools::QFTools;

Style Kind::chooseStyle(const std::string&, const Json& data) {
  std::string tag = QFTools::getStringValue(data, "tag", "");
  std::string key = tag.empty() ? QFTools::getStringValue(data, "advId", "") : tag;
  // Must stay in a local: ofKey and ofAll point into it.
  Json setting = QFConfig::GetJsonData(styleKey);
  const Json* requested = Staying::loggedMember(managerTag, "data.layout:", data, "layout");
  const Json* ofKey = Staying::loggedMember(managerTag, "this.channelBannerStyle[tag]:", setting, key);
  const Json* ofAll = Staying::loggedMember(managerTag, "this.channelBannerStyle[*]:", setting, "*");
  Style defaults;
  defaults.height = 1;
  // Layouts are not merged: a requested {"y": 0.2} gives height 1 even when "*" sets another
  // height.
  return Staying::styleFrom(Staying::firstObject({requested, ofKey, ofAll}), defaults);
}

}  // namespace QFSDK::Base::Ad::BannerAd
