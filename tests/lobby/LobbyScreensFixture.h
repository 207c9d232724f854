// Fixture of the quest, achievement and sign-in screen tests: the lobby screens' fixture with the
// managers these screens read and a fake map list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "channel/ads/mgrAdv.h"
#include "channel/statistics/GameStatistics.h"
#include "framework/data/vex_db.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/codec/Json.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"
#include "progression/rewards/mgrSignin.h"
#include "tests/lobby/LobbyUiFixture.h"

namespace lobby_test {

inline constexpr int64_t kDayMs = 86'400'000;

class LobbyScreensTest : public LobbyUiTest {
 protected:
  void SetUp() override {
    LobbyUiTest::SetUp();
    LobbySeams::screens.openMapListByWait = [this](int mode) { mapLists.push_back(mode); };
  }

  // The shipped configuration with `patch` merged in (members set to null are removed), then the
  // managers the lobby screens read, started in the game's order.
  void start(const platform::Json& patch = platform::Json::object()) {
    startWith<mItem, mGoal, mQuest, mgrAdv, mgrDailyQuest, mgrRole, mgrSignin>(patch);
    mgrAdv::hotfixVex();
  }
  // Native ad cells off (their ratios 0), as a channel without native ads sends them.
  static void nativeAdsOff() {
    db::vex_db::ad_embedded_ratios = std::vector<int>(10, 0);
    mgrAdv::hotfixVex();
  }
  // The closeType of each "/c/closeNativeAdv" sent.
  std::vector<int> nativeCloseTypes() const {
    std::vector<int> out;
    for (const auto& e : sdk->requestsOf("/c/closeNativeAdv")) out.push_back(e["data"]["closeType"].get<int>());
    return out;
  }

  std::vector<int> mapLists;
};

}  // namespace lobby_test
