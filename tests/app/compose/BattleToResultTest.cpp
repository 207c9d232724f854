// Whole battles through the end screens: the battle set up by the battle wiring on the sample
// configuration, opened behind its HUD as the lobby opens it, runs on the fixed-step clock. A hero
// weakened to 5 hit points falls to map 1's first wave rushing in: the revive, game-over and
// result screens follow. The shipped hero, taking the first skill card at each level-up, outlasts the first wave
// until the boss falls: the game-over screen shows the win. Either way the result screen's OK
// brings back the main menu with the HUD closed and no battle left.
#include <gtest/gtest.h>

#include "battle_ui/end/Panel_fuhuo.h"
#include "battle_ui/end/Panel_gameover.h"
#include "battle_ui/end/Panel_jieguo.h"
#include "battle_ui/levelup/CustomSkillItem.h"
#include "battle_ui/levelup/Panel_shengji.h"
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
  // Runs the battle until a screen of type T is open and built, answering every level-up screen
  // on the way with its first skill card; null after `frames`.
  template <class T>
  std::shared_ptr<T> playUntil(int frames) {
    std::shared_ptr<T> found;
    platform::Frame::runUntil([&] {
      found = Director::findPanel<T>();
      if (found && found->isLoaded()) return true;
      auto levelUp = Director::findPanel<Panel_shengji>();
      if (!levelUp || !levelUp->isLoaded() || levelUp->isClosing()) return false;
      for (int i = 0; i < levelUp->listSkill->numChildren(); ++i) {
        auto* card = dynamic_cast<CustomSkillItem*>(levelUp->listSkill->getChildAt(i));
        if (!card || !card->skillId) continue;
        levelUp->onClickSkill(*card->skillId);
        ++picks;
        break;
      }
      return false;
    }, frames);
    return found && found->isLoaded() ? found : nullptr;
  }
  // The result screen's OK: the battle and its HUD go, the main menu comes back.
  void pressOkAndExpectTheMainMenu(Panel_jieguo& result) {
    runFrames(30);
    click(result.buttonOk);
    runFrames(60);
    EXPECT_EQ(GameManager::Inst, nullptr);
    EXPECT_EQ(Director::findPanel<PanelGame>(), nullptr);
    EXPECT_EQ(Director::findPanel<Panel_jieguo>(), nullptr);
    EXPECT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
  }

  int picks = 0;
};

TEST_F(BattleToResult, TheHerosFallOnTheSampleMapEndsOnTheResultScreenWhoseOkBringsBackTheMainMenu) {
  // The first wave rushes in (a slime every 0.3 s) on a hero of 5 hit points.
  platform::Json rush = platform::codec::parseJson(R"({
    "role_db": {"1": {"hp": 5}},
    "monster_wave_db": {"111": [{"id": "111", "idx": 0, "startTime": 0.0, "monsterIdList": ["1001"], "count": 38,
                                 "deltaTime": 0.3, "groupIdList": [], "type": 0, "pointName": ""}]}
  })");
  startBattle(rush);
  ASSERT_EQ(GameManager::mapId(), "1");
  ASSERT_EQ(GameManager::Inst->hero->reviveValue, 0);

  // The first wave overwhelms the hero within a minute of battle time; an ad revive is offered.
  auto revive = playUntil<Panel_fuhuo>(60 * 60);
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
  pressOkAndExpectTheMainMenu(*result);
}

TEST_F(BattleToResult, TheBossFallingOnTheSampleMapIsAWinUpToTheResultScreen) {
  startBattle();
  auto over = playUntil<Panel_gameover>(60 * 300);
  ASSERT_NE(over, nullptr) << "the boss did not fall within five minutes";
  EXPECT_TRUE(over->success());
  EXPECT_TRUE(over->titleWin->visible());
  EXPECT_GE(GameManager::curExpLevel, 3);
  EXPECT_GE(picks, 2);
  runFrames(30);
  click(over->buttonClose);

  auto result = waitFor<Panel_jieguo>(120);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->success());
  pressOkAndExpectTheMainMenu(*result);
}

}  // namespace
