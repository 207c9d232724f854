// Fixture of the store, gift-code and star-map screen tests: the lobby screens' fixture with the
// managers these screens read and the SDK facade on the fake SDK side.
#pragma once

#include <string>
#include <vector>

#include "channel/facade/mgrSdk.h"
#include "platform/codec/Json.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrTower.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrStore.h"
#include "tests/lobby/LobbyUiFixture.h"

namespace lobby_test {

class StoreScreensTest : public LobbyUiTest {
 protected:
  void SetUp() override {
    LobbyUiTest::SetUp();
    mgrStore::channel.openPay = [](const std::string& payCode, const std::string& goodsId) {
      mgrSdk::openPay(payCode, goodsId);
    };
    mgrSdk::addItem = [](const std::string& itemId, int count, int reason) {
      if (mItem::Inst) mItem::Inst->addItem(itemId, count, reason);
    };
  }

  // The shipped configuration with `patch` merged in (members set to null are removed), then the
  // managers these screens read, started in the game's order.
  void start(const platform::Json& patch = platform::Json::object()) {
    startWith<mgrSdk, mItem, mGoal, mQuest, mgrRole, mgrHuodongSign, mgrStore>(patch);
    mgrMap::init();
    mgrTower::init();
    tips.clear();
  }

  // A message from the SDK side, then one frame.
  void answer(const std::string& text) {
    sdk->sendToGame(text);
    runFrames(1);
  }
  // The statistics lists sent to the SDK, each joined by "-" (the last field is the guide flag).
  std::vector<std::string> sentStatistics(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : sdk->requestsOf("/c/postBulkstat")) {
      if (e["data"].empty() || e["data"][0] != kind) continue;
      std::string joined;
      for (const auto& v : e["data"]) joined += (joined.empty() ? "" : "-") + v.get<std::string>();
      out.push_back(joined);
    }
    return out;
  }
  // Clicks, then runs past the click debounce.
  void press(platform::ui::GObject* obj) {
    ASSERT_NO_FATAL_FAILURE(click(obj));
    runFrames(30);
  }
};

}  // namespace lobby_test
