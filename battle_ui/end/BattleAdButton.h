// The one rule of the battle screens' rewarded-ad buttons: with the remote confirmation switch
// off the ad is asked for at once; with it on, a point in its cool-down shows a tip and any
// other point asks the player first. The reward itself waits for the ad's success message.
#pragma once

#include <functional>
#include <string>

namespace battle_ui {

inline constexpr const char* kAdCdTip = "廣告CD中，請稍後再試";

// `beforeRequest` (may be null) runs right before the request, after a yes when asked.
void requestRewardedAd(const std::string& advName, const std::string& question,
                       std::function<void()> beforeRequest = nullptr);

}  // namespace battle_ui
