// The hero: its damage intake behind shield, invincibility and armour, and its life.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MoveCtrl.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntitySkill.h"
#include "battle/world/JoyStick.h"
#include "framework/core/QFEventDispatcher.h"
#include "progression/maps/mgrRole.h"
#include "tests/support/BattleRunFixture.h"

namespace {

// Starts a battle and works on its hero directly: damage and oxygen go through the hero's own
// methods, movement through the joystick, and time through frames. The tests share the hero
// pointer that start() takes from the game manager, so start() comes first. The pointer does not
// follow the manager: when a test has another hero made, it must fetch the new one, and the old
// pointer still shows the disposed one.
class HeroTest : public testing_support::BattleRunTest {
 protected:
  // The edit works on the configuration before the battle is built from it, so changes to table
  // rows belong there; without one the fixture's configuration is used as it is.
  void start(const std::function<void(platform::Json&)>& edit = nullptr) {
    startBattle(battleConfig(edit));
    hero = GameManager::Inst->hero;
    ASSERT_NE(hero, nullptr);
  }
  std::shared_ptr<Hero> hero;
};

using HeroDamage = HeroTest;

TEST_F(HeroDamage, ShieldInvincibilityArmourGraceAndTheDeathSave) {
  start();
  // The role data is made new for each case.
  auto data = [this]() -> DataRole& { return *hero->roleData; };
  // The value in taken is checked twice, as the result of hurt() and as the loss from 100 hit
  // points; prepare and check may be left empty.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    float hit;
    float taken;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"a shield of 40 takes 40 of 100, armour 5 the rest",
       [&] {
         data().bShield = true;
         data().shieldValue = 40;
         data().shieldCd = 0.5f;
         hero->curShieldValue = 40;
         data().jianShangValue.add(5);
       },
       100, 55,
       [&] {
         // The shield gives its 40 and 60 go on to the armour, which takes off 5, leaving 55. A
         // value below zero marks the shield as broken, and its cool-down starts at once.
         EXPECT_LT(hero->curShieldValue, 0);
         EXPECT_FLOAT_EQ(hero->leftShieldTime, 0.5f);
       }},
      {"invincible: nothing, the shield still absorbs",
       [&] {
         // The shield is drained even though the hero can't be hurt: 40 - 30 leaves 10.
         data().bShield = true;
         hero->curShieldValue = 40;
         hero->leftInvincibleTime = 1;
       },
       30, 0, [&] { EXPECT_FLOAT_EQ(hero->curShieldValue, 10); }},
      {"armour at the hit: nothing and no grace", [&] { data().jianShangValue.add(10); }, 10, 0,
       [&] { EXPECT_FALSE(hero->isInvincible()); }},
      {"a hit gives a grace of 0.1 s", nullptr, 10, 10, [&] { EXPECT_FLOAT_EQ(hero->leftInvincibleTime, 0.1f); }},
      {"the death save", [&] {
         // The -1 means that the save is not cooling down. The lethal hit then costs nothing and
         // starts both the 2 s of invincibility and the 5 s until the next save.
         hero->invincibleCdFromHurt = 5;
         hero->invincibleTimeFromHurt = 2;
         hero->leftInvincibleCdFromHurt = -1;
       },
       1000, 0,
       [&] {
         EXPECT_FALSE(hero->isDead);
         EXPECT_FLOAT_EQ(hero->leftInvincibleTime, 2);
         EXPECT_FLOAT_EQ(hero->leftInvincibleCdFromHurt, 5);
       }},
  };
  for (const Case& c : cases) {
    // New role data drops the shield and armour of the case before, but the timers and the current
    // shield live on the hero and are cleared by hand. No frame runs between cases, so the 1 s of
    // invincibility from the second case would otherwise swallow the hit of the third.
    hero->roleData = std::make_shared<DataRole>();
    hero->roleData->maxHp = 100;
    hero->setCurHp(100);
    hero->leftInvincibleTime = 0;
    hero->curShieldValue = 0;
    if (c.prepare) c.prepare();
    EXPECT_FLOAT_EQ(hero->hurt(c.hit, 1, 0), c.taken) << c.name;
    EXPECT_FLOAT_EQ(hero->curHp(), 100 - c.taken) << c.name;
    if (c.check) c.check();
  }
}

TEST_F(HeroDamage, ABrokenShieldRechargesAfterItsCoolDownAndASecondLethalHitInTheSaveCoolDownKills) {
  start();
  auto& data = *hero->roleData;
  data.bShield = true;
  data.shieldValue = 40;
  data.shieldCd = 0.5f;
  hero->curShieldValue = 40;
  // 50 is more than the shield's 40 and breaks it. The grace this hit gives is cleared next, or
  // the following hit would do nothing for that reason and prove nothing about the shield.
  hero->hurt(50, 1, 0);
  hero->leftInvincibleTime = 0;
  EXPECT_FLOAT_EQ(hero->hurt(20, 1, 0), 20) << "not absorbed while broken";
  // Just past the cool-down of 0.5 s, after which the shield is back at its full 40.
  runSeconds(0.55f);
  EXPECT_FLOAT_EQ(hero->curShieldValue, 40);

  // With the shield off, the lethal hits below meet the death save alone.
  data.bShield = false;
  hero->invincibleCdFromHurt = 5;
  hero->invincibleTimeFromHurt = 1;
  hero->leftInvincibleCdFromHurt = -1;
  hero->leftInvincibleTime = 0;
  EXPECT_EQ(hero->hurt(1000, 1, 0), 0);
  // Only the invincibility is ended early; the 5 s cool-down of the save still runs, so the second
  // lethal hit gets through.
  hero->leftInvincibleTime = 0;
  hero->hurt(1000, 1, 0);
  EXPECT_TRUE(hero->isDead);
}

using HeroLife = HeroTest;

TEST_F(HeroLife, UpgradesComeBeforeTheSwitchableSlotsAndLevelOneSkillsFromTheListColumn) {
  start([](platform::Json& cfg) {
    cfg["up_db"]["9"] = platform::Json::array({{{"id", "9"}, {"idx", 0}, {"type", 3}, {"value", 0.5}}});
    cfg["exp_db"]["1"]["skillList1"] = {"2004"};
  });
  // The hero of the started battle was made before the upgrade was bought: make it again.
  mgrRole::upUnlockState["9"] = 1;
  hero->dispose();
  GameManager::Inst->createRole("1");
  hero = GameManager::Inst->hero;
  EXPECT_FLOAT_EQ(hero->moveSpeed.value(), 4.5f);
  // The slot's 1 is added to the speed that already holds the upgrade: 4.5 + 1 = 5.5.
  hero->moveSpeed.set(SpeedValueId::Water, 1);
  EXPECT_FLOAT_EQ(hero->moveSpeed.value(), 5.5f);
  EXPECT_TRUE(hero->containsSkill("1001")) << "the row's skill";
  EXPECT_TRUE(hero->containsSkill("2004")) << "level 1 of skillList1";
}

TEST_F(HeroLife, DeathPausesAndEndsOnceAndReviveGivesHalfAndFiveSeconds) {
  start();
  // The end screens recorded, in place of the ones the battle's wiring fills.
  int ends = 0;
  // Both hooks feed one counter, so the test holds whichever end screen this death opens.
  BattleSeams::screens.openGameOver = [&](bool) { ++ends; };
  BattleSeams::screens.openRevive = [&] { ++ends; };
  int revived = 0;
  CommonLisener listener;
  QFEventDispatcher::RegisterEvent(Hero::kReviveMessage, &listener, [&](const std::any&) { ++revived; });
  hero->hurtRealDamage(1000);
  EXPECT_TRUE(hero->isDead);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::hero_dead);
  EXPECT_EQ(ends, 1);
  // A second call on a dead hero must not open another end screen.
  hero->dead();
  EXPECT_EQ(ends, 1);
  // Half of 100 hit points is 50. Reviving also takes back the pause bit that the death set, which
  // leaves the flag at 0.
  hero->revive(0.5f);
  EXPECT_FALSE(hero->isDead);
  EXPECT_FLOAT_EQ(hero->curHp(), 50);
  EXPECT_FLOAT_EQ(hero->leftInvincibleTime, 5);
  EXPECT_EQ(GameManager::pauseFlag, 0);
  EXPECT_EQ(revived, 1);
  // The listener is a local variable, so it must be taken off the dispatcher before it goes out of
  // scope.
  QFEventDispatcher::RemoveEvent(&listener);
}

TEST_F(HeroLife, TheAverageDirectionTurnsAfterTenMovingFrames) {
  start();
  JoyStick::startDir({0, 0});
  JoyStick::moveDir({0, -100});  // up on screen
  // Nine moving frames are one short of the ten needed, so the average still points right although
  // the hero already moves.
  runFrames(9);
  EXPECT_EQ(hero->avgDir, (platform::Vector2{1, 0}));
  EXPECT_TRUE(hero->isMoving);
  runFrames(1);
  EXPECT_NEAR(hero->avgDir.x, 0, 1e-5f);
  EXPECT_NEAR(hero->avgDir.y, 1, 1e-5f);
  EXPECT_GT(hero->position().y, 0);
  JoyStick::endDir();
  // Twice the ten frames, enough to turn the average if standing frames counted.
  runFrames(20);
  EXPECT_NEAR(hero->avgDir.y, 1, 1e-5f) << "standing still keeps it";
}

TEST_F(HeroLife, ARoleSwitchKeepsTheSkillsAndThePlace) {
  // Role 2 borrows the first hero's prefab, so the switch does not depend on a view of its own.
  start([](platform::Json& cfg) { cfg["role_db"]["2"]["prefab"] = "Assets/Game/role/hero_1.prefab"; });
  hero->setPosition({2, 3});
  hero->addSkill("2004");
  hero->switchRole("2");
  auto next = GameManager::Inst->hero;
  ASSERT_NE(next, hero);
  EXPECT_TRUE(hero->isDisposed);
  EXPECT_TRUE(next->changedRole);
  EXPECT_EQ(GameManager::heroId, "2");
  EXPECT_EQ(next->position(), (platform::Vector2{2, 3}));
  EXPECT_TRUE(next->containsSkill("2004"));
  EXPECT_GE(next->getSkillLevel(1), 2) << "its own 1001 and the old 1001";
}

TEST_F(HeroLife, OxygenAtZeroCostsOnePercentAndAHeroIsNeverReused) {
  start();
  EXPECT_FLOAT_EQ(hero->o2Value, 30);
  hero->o2Value = 0;
  // With no oxygen left each call costs 1 of the 100 hit points, so two calls lead to 98.
  hero->costO2(0.1f);
  EXPECT_FLOAT_EQ(hero->curHp(), 99);
  hero->costO2(0.1f);
  EXPECT_FLOAT_EQ(hero->curHp(), 98);
  // A handler that returns true takes the damage over before it reaches the hit points.
  hero->onHurt = [](float) { return true; };
  hero->costO2(0.1f);
  EXPECT_FLOAT_EQ(hero->curHp(), 98) << "aboard the boat nothing";
  // 30 is also the upper limit, so adding 100 only fills the supply.
  hero->addO2(100);
  EXPECT_FLOAT_EQ(hero->o2Value, 30);
  hero->reuse();
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "英雄因为某些原因不能复用!!!!!!!"));
}

}  // namespace
