// A whole battle through the end screens: the battle set up by the battle wiring on the sample
// configuration, opened behind its HUD as the lobby opens it, runs on the fixed-step clock until
// the hero falls to map 1's first wave; the revive, game-over and result screens follow, and the
// result screen's OK brings back the main menu with the HUD closed and no battle left.
#include <gtest/gtest.h>

#include "battle_ui/end/Panel_fuhuo.h"
#include "battle_ui/end/Panel_gameover.h"
#include "battle_ui/end/Panel_jieguo.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/core/Frame.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/battle_ui/end/EndScreensFixture.h"

namespace {

class BattleToResult : public end_test::EndScreensTest {
 protected:
  // Runs until a screen of type T is open and built; false after `frames`.
  template <class T>
  static std::shared_ptr<T> waitFor(int frames) {
    platform::Frame::runUntil([] {
      auto p = Director::findPanel<T>();
      return p && p->isLoaded();
    }, frames);
    return Director::findPanel<T>();
  }
};

TEST_F(BattleToResult, TheHerosFallOnTheSampleMapEndsOnTheResultScreenWhoseOkBringsBackTheMainMenu) {
  startBattle();
  ASSERT_EQ(GameManager::mapId(), "1");
  ASSERT_EQ(GameManager::Inst->hero->reviveValue, 0);

  // The first wave overwhelms the hero within a minute of battle time; an ad revive is offered.
  auto revive = waitFor<Panel_fuhuo>(60 * 60);
  ASSERT_NE(revive, nullptr) << "the hero did not fall";
  EXPECT_TRUE(GameManager::Inst->hero->isDead);
  EXPECT_TRUE(revive->buttonRevieveAd->visible());
  runFrames(30);
  click(revive->buttonClose);

  auto over = waitFor<Panel_gameover>(120);
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->success());
  EXPECT_TRUE(over->titleLose->visible());
  // The battle stays paused under the end screens.
  const float timeAtEnd = GameManager::gameTime;
  runFrames(30);
  EXPECT_EQ(GameManager::gameTime, timeAtEnd);
  click(over->buttonClose);

  auto result = waitFor<Panel_jieguo>(120);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->success());
  EXPECT_EQ(result->listInfo->numItems(), 5);
  EXPECT_EQ(result->listSkill->numItems(), static_cast<int>(GameManager::allWeapon.size()));
  EXPECT_GE(result->listSkill->numItems(), 1) << "the hero's skill gave it weapon 1";
  EXPECT_FALSE(result->buttonRetry->visible());
  runFrames(30);
  click(result->buttonOk);
  runFrames(60);

  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_EQ(Director::findPanel<PanelGame>(), nullptr);
  EXPECT_EQ(Director::findPanel<Panel_jieguo>(), nullptr);
  EXPECT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
}

}  // namespace
