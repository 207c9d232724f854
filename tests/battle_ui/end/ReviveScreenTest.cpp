// The revive screen of a lost battle: the free revive at half health, the ad revive at full
// health while the point is active and ad revives are left, the lose screen when nothing is
// offered, and the pause it holds while it exists.
#include <gtest/gtest.h>

#include <vector>

#include "battle/controller/BattleSeams.h"
#include "battle/controller/PauseFlag.h"
#include "framework/data/db.h"
#include "battle_ui/end/Panel_fuhuo.h"
#include "battle_ui/end/Panel_gameover.h"
#include "platform/ui/GButton.h"
#include "tests/battle_ui/end/EndScreensFixture.h"

namespace {

class ReviveScreen : public end_test::EndScreensTest {};

TEST_F(ReviveScreen, AFreeReviveShowsOnlyItsButtonAndRevivesAtHalfHealth) {
  startBattle();
  Hero& hero = *GameManager::Inst->hero;
  hero.reviveValue = 1;
  killHero();
  auto screen = find<Panel_fuhuo>();
  ASSERT_NE(screen, nullptr);
  runFrames(40);
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::alive);
  EXPECT_TRUE(screen->buttonRevieve->visible());
  EXPECT_FALSE(screen->buttonRevieveAd->visible());

  click(screen->buttonRevieve);
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
  EXPECT_EQ(hero.reviveValue, 0);
  EXPECT_FALSE(hero.isDead);
  EXPECT_FLOAT_EQ(hero.curHp(), hero.getMaxHp() * 0.5f);
  EXPECT_EQ(GameManager::pauseFlag, 0);
  EXPECT_EQ(GameManager::adRevieveCount, 2);
}

TEST_F(ReviveScreen, TheNextDeathOffersTheAdReviveWhichRevivesAtFullHealthOnItsSuccess) {
  startBattle();
  Hero& hero = *GameManager::Inst->hero;
  hero.reviveValue = 1;
  killHero();
  runFrames(40);
  click(find<Panel_fuhuo>()->buttonRevieve);
  runFrames(10);

  ASSERT_TRUE(mgrAdv::getActive(Panel_fuhuo::kAdvName));
  killHero();
  auto screen = find<Panel_fuhuo>();
  ASSERT_NE(screen, nullptr);
  runFrames(40);
  EXPECT_FALSE(screen->buttonRevieve->visible());
  EXPECT_TRUE(screen->buttonRevieveAd->visible());

  // A failed ad or another point's success leaves everything as it is.
  adSuccess("more_coin");
  runFrames(40);
  EXPECT_EQ(find<Panel_fuhuo>(), screen);
  EXPECT_TRUE(hero.isDead);
  EXPECT_EQ(GameManager::adRevieveCount, 2);

  adSuccess(Panel_fuhuo::kAdvName);
  runFrames(40);
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
  EXPECT_EQ(GameManager::adRevieveCount, 1);
  EXPECT_FALSE(hero.isDead);
  EXPECT_FLOAT_EQ(hero.curHp(), hero.getMaxHp());
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

TEST_F(ReviveScreen, WithoutAnOfferTheScreenClosesItselfAndOpensTheLoseScreen) {
  startBattle();
  GameManager::adRevieveCount = 0;
  Director::openPanelWithSingleton<Panel_fuhuo>(std::any(), nullptr);
  runFrames(40);
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
  auto over = find<Panel_gameover>();
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->success());
  // Its own pause is gone; the lose screen holds its own.
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::alive);
}

TEST_F(ReviveScreen, ADeathWithNothingLeftOpensTheLoseScreenDirectly) {
  startBattle();
  GameManager::adRevieveCount = 0;
  killHero();
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
  auto over = find<Panel_gameover>();
  ASSERT_NE(over, nullptr);
  runFrames(40);
  EXPECT_FALSE(over->success());
  EXPECT_FALSE(over->titleWin->visible());
  EXPECT_TRUE(over->titleLose->visible());
}

TEST_F(ReviveScreen, CloseOpensTheLoseScreenWithoutRevive) {
  startBattle();
  GameManager::Inst->hero->reviveValue = 1;
  killHero();
  runFrames(40);
  click(find<Panel_fuhuo>()->buttonClose);
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
  ASSERT_NE(find<Panel_gameover>(), nullptr);
  EXPECT_EQ(GameManager::Inst->hero->reviveValue, 1);
  EXPECT_TRUE(GameManager::Inst->hero->isDead);
}

// ---- one end per battle ----------------------------------------------------------------------------

class OneEnd : public ReviveScreen {
 protected:
  // Counts the game-over screens the battle opens, the composition's opener still behind it.
  void countEnds() {
    auto open = BattleSeams::screens.openGameOver;
    BattleSeams::screens.openGameOver = [this, open](bool success) {
      ends.push_back(success);
      open(success);
    };
  }
  std::vector<bool> ends;
};

TEST_F(OneEnd, TwoGameOverKillsWithinASecondOpenOneGameOverScreen) {
  startBattle();
  countEnds();
  db_d::role_db boss = *db::get_role_db("1002");
  boss.bGameOver = true;
  GameManager::Inst->killOneMonster(boss, 0);
  runFrames(30);
  GameManager::Inst->killOneMonster(boss, 0);
  runFrames(120);
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  auto over = find<Panel_gameover>();
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->success());
}

TEST_F(OneEnd, TheClimbingTowerWinWhileTheReviveScreenIsUpIsTheOnlyEndScreen) {
  startBattle({{"map_db", {{"1", {{"mode", 2}}}}}});
  ASSERT_TRUE(GameManager::isPaTaMode);
  countEnds();
  GameManager::Inst->onFreeTimeOver();
  GameManager::Inst->hero->reviveValue = 1;
  killHero();
  runFrames(40);
  ASSERT_NE(find<Panel_fuhuo>(), nullptr);
  EXPECT_TRUE(ends.empty()) << "the revive screen is no end";

  // The timer runs on while the revive screen pauses the battle; the win takes the revive screen away.
  runFrames(300);
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
  auto over = find<Panel_gameover>();
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->success());
  EXPECT_EQ(GameManager::Inst->hero->reviveValue, 1);

  // A later death opens neither screen.
  GameManager::Inst->gameOver(false);
  runFrames(40);
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_EQ(find<Panel_fuhuo>(), nullptr);
}

TEST_F(OneEnd, ClosingTheReviveScreenOfAnEndedBattleOpensNoSecondScreen) {
  startBattle();
  countEnds();
  GameManager::Inst->hero->reviveValue = 1;
  killHero();
  runFrames(40);
  auto revive = find<Panel_fuhuo>();
  ASSERT_NE(revive, nullptr);
  GameManager::Inst->battleEnded = true;
  click(revive->buttonClose);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(find<Panel_gameover>(), nullptr);
}

}  // namespace
