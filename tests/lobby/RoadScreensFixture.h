// Fixture of the map list and role selection tests: the lobby screens' fixture with the managers
// these screens read, the map and play-count records, and a battle screen that stands in for the
// HUD (the battle object is made, its preload is not run).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/controller/GameManager.h"
#include "framework/app/TaskManager.h"
#include "framework/ui/PanelLoading.h"
#include "lobby/seams/LobbySeams.h"
#include "progression/maps/mgrMap.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace lobby_test {

class RoadScreensTest : public LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    LobbySeams::screens.openBattleWithLoading = [this](std::shared_ptr<TaskManager> task) {
      battleTasks.push_back(std::move(task));
    };
  }
  void TearDown() override {
    GameManager::destroy();
    LobbyScreensTest::TearDown();
  }
  // The managers on the shipped configuration with `patch`, native ad cells off unless asked.
  void startRoad(const platform::Json& patch = platform::Json::object(), bool nativeAds = false) {
    start(patch);
    mgrMap::init();
    if (!nativeAds) nativeAdsOff();
    tips.clear();
  }
  // Clicks, then runs past the click debounce.
  void press(platform::ui::GObject* obj) {
    ASSERT_NO_FATAL_FAILURE(click(obj));
    runFrames(30);
  }
  int battlesStarted() const { return static_cast<int>(battleTasks.size()); }

  std::vector<std::shared_ptr<TaskManager>> battleTasks;
};

}  // namespace lobby_test
