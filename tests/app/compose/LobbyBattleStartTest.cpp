// The lobby's battle start through the composition's seams: the settings, the battle object with
// its preload in a loading task, the HUD behind the loading screen, the battle started. The map
// cards, the role cards and the star map start this way, and the climbing-tower start goes the
// same way through the progression seam.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle_ui/hud/PanelGame.h"
#include "framework/ui/Director.h"
#include "lobby/common/LobbyBattle.h"
#include "platform/core/Frame.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

class LobbyBattleStart : public hud_test::HudTest {
 protected:
  // Runs until the HUD is built and the battle has started; false after ten seconds.
  static bool battleRunning() {
    return platform::Frame::runUntil([] {
      auto hud = Director::findPanel<PanelGame>();
      return hud && hud->isLoaded() && GameManager::Inst && GameManager::isStart;
    }, 600);
  }
};

TEST_F(LobbyBattleStart, TheLobbysStartOpensTheHudBehindTheLoadingScreenAndStartsTheBattle) {
  setUpBattle();
  BattleStartInfo info;
  info.mapId = "1";
  info.heroId = "1";
  info.coinAdd = 1.5f;
  lobby::startBattle(info);
  ASSERT_NE(GameManager::Inst, nullptr);
  EXPECT_FALSE(GameManager::isStart) << "the preload runs behind the loading screen first";
  ASSERT_TRUE(battleRunning());
  EXPECT_EQ(GameManager::mapId(), "1");
  EXPECT_EQ(GameManager::heroId, "1");
  EXPECT_EQ(GameManager::coinAdd, 1.5f);
  ASSERT_NE(GameManager::Inst->hero, nullptr);
}

TEST_F(LobbyBattleStart, TheProgressionStartGoesTheLobbysWay) {
  setUpBattle();
  BattleStartInfo info;
  info.mapId = "1";
  info.heroId = "1";
  ProgressionSeams::startBattle(info);
  ASSERT_TRUE(battleRunning());
  EXPECT_EQ(GameManager::mapId(), "1");
}

}  // namespace
