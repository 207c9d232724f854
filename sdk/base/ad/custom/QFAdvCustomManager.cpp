/*
 * Works out a custom ad's rectangle from configuration alone, so two requests for one placement
 * differ only if the configuration changed between them.
 */
#include "sdk/base/ad/custom/QFAdvCustomManager.h"

namespace QFSDK::Base::Ad::CustomAd {

using platform::Json;

Style Kind::chooseStyle(const std::string& arg, const Json&) {
  Json setting = QFConfig::GetJsonData(styleKey);
  const Json* ofArg = Staying::loggedMember(managerTag, "this.channelCustomStyle[arg]:", setting, arg);
  const Json* ofAll = Staying::loggedMember(managerTag, "this.channelCustomStyle[*]:", setting, "*");
  Style defaults;
  // With no layout configured, the style is exactly these four numbers.
  defaults.x = 0;
  defaults.y = 1;
  defaults.width = 0;
  defaults.height = 0;
  return Staying::styleFrom(Staying::firstObject({ofArg, ofAll}), defaults);
}

}  // namespace QFSDK::Base::Ad::CustomAd
