/*
 * Wraps the optional first step and the ad dispatch in one closure, which either runs at once or
 * is handed to the question dialog as its yes answer.
 */
#include "battle_ui/end/BattleAdButton.h"

#include <optional>

#include "channel/ads/mgrAdv.h"
#include "framework/data/vex_db.h"
#include "framework/ui/mgrAlert.h"

namespace battle_ui {

void requestRewardedAd(const std::string& advName, const std::string& question, std::function<void()> beforeRequest) {
  // The closure owns copies of the name and the callback, because the dialog may run it after this
  // function has returned.
  auto request = [advName, beforeRequest = std::move(beforeRequest)] {
    if (beforeRequest) beforeRequest();
    mgrAdv::dispatchAdv(advName, std::nullopt, true, false);
  };
  if (!db::vex_db::b_adv_confirm) {
    request();
    return;
  }
  if (!mgrAdv::checkCd(advName)) {
    mgrAlert::alertText(kAdCdTip);
    return;
  }
  mgrAlert::alertDialog(question, request, [] {});
}

}  // namespace battle_ui
