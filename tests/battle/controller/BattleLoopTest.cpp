// The battle loop: idle under a pause bit, the kill commits, the monster cap and the battle's end.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "framework/app/Main.h"
#include "framework/core/PoolManager.h"
#include "framework/data/db.h"
#include "progression/quest/mGoal.h"
#include "tests/support/BattleRunFixture.h"

namespace {

// Checks the cap without a running battle: only the two statics it depends on are set for each
// case.
TEST(MonsterCap, FollowsTheMeasuredFrameRate) {
  struct Case {
    float maxCount;
    int fps;
    float cap;
  };
  // At 35 fps the cap is 300 * 35 / 60 = 175. At 10 and 20 it is a flat 50, where the share at 20
  // would be 100. This 50 does not depend on maxCount: 30 at 10 gives it too.
  for (const Case& c : {Case{300, 10, 50}, Case{300, 20, 50}, Case{300, 35, 175}, Case{300, 60, 300}, Case{30, 10, 50},
                        Case{30, 60, 30}}) {
    GameManager gm;
    GameManager::max_random_mon_count = c.maxCount;
    Main::fps = c.fps;
    gm.updateMonCountByFps();
    EXPECT_FLOAT_EQ(GameManager::cur_max_random_mon_count, c.cap) << c.maxCount << " at " << c.fps;
  }
  // Main::fps is static, so the last case's value is cleared for later tests.
  Main::fps = 0;
}

// A monster that counts its updates.
class CountingMonster : public Monster {
 public:
  int updates = 0;
  // The base update still runs, so the monster acts as usual while being counted.
  void Update(float dt) override {
    ++updates;
    Monster::Update(dt);
  }
};

class BattleLoop : public testing_support::BattleRunTest {
 protected:
  void SetUp() override {
    BattleRunTest::SetUp();
    startBattle(battleConfig([](platform::Json& cfg) {
      // The value of 99 is far above the kills made in these tests, so the goal is not reached
      // midway.
      cfg["goal_db"]["g_m"] = {{"id", "g_m"}, {"actionId", "KILL_COUNT"}, {"targetId", "1001"}, {"type", "min"}, {"value", 99}};
    }));
    gm = GameManager::Inst;
  }
  GameManager* gm = nullptr;
};

TEST_F(BattleLoop, UnderAPauseBitTimeStandsAndNothingUpdates) {
  auto m = PoolManager::Inst().get<CountingMonster>(PoolId::Monster, "1001");
  // Added straight to monsterList, so that the loop alone drives its updates.
  gm->monsterList->Add(m);
  runFrames(3);
  EXPECT_EQ(m->updates, 3);
  const float t = GameManager::gameTime;
  EXPECT_NEAR(t, 3 / 60.0f, 1e-5f);
  GameManager::pause(PauseFlag::zan_ting);
  runFrames(30);
  // Compared exactly: a paused frame must not add even a tiny step.
  EXPECT_EQ(GameManager::gameTime, t);
  EXPECT_EQ(m->updates, 3);
  GameManager::resume(PauseFlag::zan_ting);
  // The 30 paused frames are not made up for: one running frame gives one update.
  runFrames(1);
  EXPECT_EQ(m->updates, 4);
}

TEST_F(BattleLoop, KillsAreCommittedInTheFirstRunningFrameThenEveryTwoSeconds) {
  mGoal::register_("g_m", std::nullopt);
  auto row = db::get_role_db("1001");
  // killCount rises at once, while the goal sees the kill only when a frame commits it.
  gm->killOneMonster(*row, 0);
  EXPECT_EQ(GameManager::killCount, 1);
  runFrames(1);
  EXPECT_EQ(mGoal::getCurValue("g_m"), 1);
  gm->killOneMonster(*row, 1);  // not from a wave: still a kill
  EXPECT_EQ(GameManager::killCount, 2);
  // The first commit came one frame in, so the next is due two seconds later: 1.9 is too early,
  // 1.9 + 0.15 = 2.05 is past it.
  runSeconds(1.9f);
  EXPECT_EQ(mGoal::getCurValue("g_m"), 1);
  runSeconds(0.15f);
  EXPECT_EQ(mGoal::getCurValue("g_m"), 2);
}

TEST_F(BattleLoop, AGameOverKillMakesTheHeroInvincibleAndWinsASecondLaterAlsoPaused) {
  std::vector<bool> screens;
  BattleSeams::screens.openGameOver = [&](bool suc) { screens.push_back(suc); };
  // The flag is set on a copy, so the row in the config stays as it was.
  db_d::role_db boss = *db::get_role_db("1002");
  boss.bGameOver = true;
  gm->killOneMonster(boss, 0);
  // The protection lasts as long as the win is delayed, which keeps the hero from dying in
  // between.
  EXPECT_FLOAT_EQ(gm->hero->leftInvincibleTime, 1);
  EXPECT_TRUE(gm->hero->isInvincible());
  GameManager::pause(PauseFlag::zan_ting);
  // The delay runs on through the pause: nothing after 0.9 seconds, the win by 1.1.
  runSeconds(0.9f);
  EXPECT_TRUE(screens.empty());
  runSeconds(0.2f);
  EXPECT_EQ(screens, (std::vector<bool>{true}));
  EXPECT_TRUE(gm->isSuccess);
}

TEST_F(BattleLoop, AFailureOpensTheReviveScreenOnlyWhenARevivesIsLeft) {
  std::vector<std::string> opened;
  BattleSeams::screens.openGameOver = [&](bool suc) { opened.push_back(suc ? "win" : "over"); };
  BattleSeams::screens.openRevive = [&] { opened.push_back("revive"); };
  std::vector<std::string> asked;
  BattleSeams::channel.getActive = [&](const std::string& ad) {
    asked.push_back(ad);
    return false;
  };
  ASSERT_EQ(GameManager::adRevieveCount, 2);
  // A revive offered is no end: the next death asks again.
  gm->hero->reviveValue = 1;
  // With reviveValue at 1 the screen opens without asking for the ad; the single entry in asked
  // comes from the second death, where the value is 0.
  gm->gameOver(false);
  BattleSeams::channel.getActive = [&](const std::string& ad) {
    asked.push_back(ad);
    return true;
  };
  gm->hero->reviveValue = 0;
  gm->gameOver(false);
  EXPECT_EQ(opened, (std::vector<std::string>{"revive", "revive"}));
  EXPECT_EQ(asked, (std::vector<std::string>{"revieve"}));
  EXPECT_FALSE(gm->battleEnded);

  // With no revive held and no ad active, the failure is final.
  BattleSeams::channel.getActive = [](const std::string&) { return false; };
  gm->gameOver(false);
  EXPECT_EQ(opened, (std::vector<std::string>{"revive", "revive", "over"}));
  EXPECT_TRUE(gm->battleEnded);
  EXPECT_FALSE(gm->isSuccess);
}

TEST_F(BattleLoop, TheBattleEndsOnceWhateverComesAfter) {
  std::vector<bool> screens;
  BattleSeams::screens.openGameOver = [&](bool suc) { screens.push_back(suc); };
  int revives = 0;
  BattleSeams::screens.openRevive = [&] { ++revives; };
  // Two bGameOver kills within a second: two timers, one end.
  db_d::role_db boss = *db::get_role_db("1002");
  boss.bGameOver = true;
  gm->killOneMonster(boss, 0);
  runSeconds(0.5f);
  gm->killOneMonster(boss, 0);
  // The timers are due at 1.0 and 1.5 seconds, and the run lasts 0.5 + 1.2 = 1.7, so both have
  // expired and only one screen has opened.
  runSeconds(1.2f);
  EXPECT_EQ(screens, (std::vector<bool>{true}));
  // Later ends, lost or won, and a death with a revive left, open nothing and keep the outcome.
  gm->hero->reviveValue = 1;
  // In a running battle this reviveValue would open the revive screen, so the ended state has to
  // take precedence over it.
  gm->gameOver(false);
  gm->gameOver(true);
  EXPECT_EQ(screens, (std::vector<bool>{true}));
  EXPECT_EQ(revives, 0);
  EXPECT_TRUE(gm->isSuccess);
}

}  // namespace
