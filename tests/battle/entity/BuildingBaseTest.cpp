// The building base: levels from building_up_db, looks, contact damage, the HP bar, the sign and
// the routes to the upgrade and repair screens.
#include <gtest/gtest.h>

#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntitySkill.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "progression/quest/mGoal.h"
#include "tests/battle/entity/BuildingFixture.h"
#include "tests/support/MessageLog.h"

namespace {

using building_test::BuildingTest;
using BuildingBase = BuildingTest;

TEST_F(BuildingBase, LevelsPastTheRowsReadTheLastRowAndCountAsTheMaximum) {
  startBuildings();
  auto b = build("b1");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getMaxLevel(), 2);
  struct Case {
    int level;
    int rowIdx;
    bool max;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 1, true}, Case{5, 1, true}}) {
    SCOPED_TRACE(c.level);
    b->level = c.level;
    ASSERT_NE(b->getCurUpDb(), nullptr);
    EXPECT_EQ(b->getCurUpDb()->idx, c.rowIdx);
    EXPECT_EQ(b->isMaxLevel(), c.max);
  }
  // Without rows: the role's HP, no row, and the maximum already reached.
  auto bare = build("bn");
  EXPECT_EQ(bare->getCurUpDb(), nullptr);
  EXPECT_EQ(bare->getMaxLevel(), 0);
  EXPECT_FLOAT_EQ(bare->roleData->maxHp, 50);
  EXPECT_FALSE(bare->canLvupOrFix());
  // Mended: a dead building without rows cannot be repaired (there is no fixCost to read).
  bare->dead();
  EXPECT_FALSE(bare->canLvupOrFix());
}

TEST_F(BuildingBase, InitRegistersTheStatesAndTheFirstLevel) {
  startBuildings();
  auto b = build("b1");
  EXPECT_EQ(b->fsm.getState(), EntityBuilding::BuildingState::Normal);
  EXPECT_EQ(b->level, 1);
  EXPECT_FLOAT_EQ(b->roleData->maxHp, 100);
  EXPECT_FLOAT_EQ(b->curHp(), 100);
  EXPECT_FLOAT_EQ(b->effectRadius, 1);
  ASSERT_NE(b->shadowGo.get(), nullptr);
  EXPECT_EQ(b->shadowGo->transform()->localScale(), (platform::Vector3{2, 2, 1}));
  EXPECT_EQ(b->getRenderOrder(), 0);
  // The sign bobs 0.1 up over 1 s, endlessly.
  auto* sign = b->lvupGo.get();
  ASSERT_NE(sign, nullptr);
  runFrames(30);
  EXPECT_GT(sign->transform()->localPosition().y, 1.0f);
  EXPECT_LE(sign->transform()->localPosition().y, 1.1f + 1e-4f);
  runFrames(120);
  EXPECT_GE(sign->transform()->localPosition().y, 1.0f);
  // One level up: the second row's HP, radius, shadow and skill.
  b->onLvup();
  EXPECT_EQ(b->level, 2);
  EXPECT_FLOAT_EQ(b->roleData->maxHp, 200);
  EXPECT_FLOAT_EQ(b->curHp(), 200);
  EXPECT_EQ(b->shadowGo->transform()->localScale(), (platform::Vector3{4, 4, 1}));
  EXPECT_TRUE(b->containsSkill("2001"));
}

TEST_F(BuildingBase, TheDamagedLookStartsAtHalfHp) {
  startBuildings();
  auto b = build("b1");
  struct Case {
    float hp;
    const char* look;
  };
  for (const Case& c : {Case{100, "normal"}, Case{50.5f, "normal"}, Case{50, "damaged"}, Case{1, "damaged"}}) {
    SCOPED_TRACE(c.hp);
    b->setCurHp(c.hp);
    b->playNormalAnim();
    EXPECT_EQ(anim(*b), c.look);
  }
  // A hit is judged on the HP before it: from 60 to 45 the look stays normal until the next hit.
  b->setCurHp(100);
  b->playNormalAnim();
  b->setCurHp(60);
  b->hurt(15, 1, 0);
  EXPECT_EQ(anim(*b), "normal");
  b->leftHurtTime = 0;
  b->hurt(1, 1, 0);
  EXPECT_EQ(anim(*b), "damaged");
}

TEST_F(BuildingBase, TwoHitsWithinTheHurtTimeShakeOnce) {
  startBuildings();
  auto b = build("b1");
  auto* view = b->animPlayer->transform();
  EXPECT_EQ(platform::tween::kill(view), 0);
  b->hurt(1, 1, 0);
  EXPECT_FLOAT_EQ(b->leftHurtTime, EntityBuilding::kHurtEffectTime);
  runFrames(6);  // 0.1 s
  b->hurt(1, 1, 0);
  EXPECT_LT(b->leftHurtTime, EntityBuilding::kHurtEffectTime);
  EXPECT_EQ(platform::tween::kill(view), 1) << "one shake tween";
  runFrames(20);  // past 0.3 s
  b->hurt(1, 1, 0);
  EXPECT_EQ(platform::tween::kill(view), 1) << "a new shake";
  EXPECT_FLOAT_EQ(b->curHp(), 97);
}

TEST_F(BuildingBase, TouchingEnemiesHitAtTheirOwnIntervalAndTheDeadAreDropped) {
  startBuildings();
  auto b = build("b1", {0, 4});
  auto near = enemy({0, 5});
  touch(*b, *near);
  ASSERT_EQ(b->collisionMap.size(), 1u);
  // The same enemy is recorded once; the hero, a collider without an entity and nothing do not enter.
  touch(*b, *near);
  touch(*b, *hero);
  auto loose = platform::GameObject::create("loose");
  auto* looseBox = loose->addComponent<platform::physics::BoxCollider2D>().get();
  platform::physics::Collision2D c;
  c.collider = looseBox;
  b->onCollisionEnter(c);
  b->onTriggerEnter(looseBox);
  b->onTriggerEnter(nullptr);
  EXPECT_EQ(b->collisionMap.size(), 1u);

  // The enemy's atk (5) at once, then once per its shot interval.
  const float interval = near->shooterData->shotDelta;
  ASSERT_GT(interval, 0);
  runFrames(1);
  EXPECT_FLOAT_EQ(b->curHp(), 100 - near->atk);
  EXPECT_NEAR(near->lastAttackBuildingTime - GameManager::gameTime, interval, 0.02f);
  // An enemy that touches two buildings hits one of them per interval.
  auto other = build("bp", {0, 6});
  touch(*other, *near);
  runFrames(1);
  EXPECT_FLOAT_EQ(other->curHp(), other->roleData->maxHp);

  // Dead while touching: dropped the next frame, no damage.
  const float before = b->curHp();
  near->lastAttackBuildingTime = 0;
  near->dead();
  runFrames(1);
  EXPECT_TRUE(b->collisionMap.empty());
  EXPECT_FLOAT_EQ(b->curHp(), before);
  // A dead building records nobody.
  auto fresh = enemy({0, 5});
  b->dead();
  touch(*b, *fresh);
  EXPECT_TRUE(b->collisionMap.empty());
}

TEST_F(BuildingBase, DeathKeepsTheBuildingAndReviveRefillsToFull) {
  startBuildings();
  auto b = build("b1");
  b->hurt(1000, 1, 0);
  EXPECT_TRUE(b->isDead);
  EXPECT_EQ(b->fsm.getState(), EntityBuilding::BuildingState::Dead);
  EXPECT_EQ(anim(*b), "dead");
  EXPECT_FALSE(b->collider2d->enabled());
  EXPECT_NE(std::find(gm->buildingList.begin(), gm->buildingList.end(), b), gm->buildingList.end());
  b->revive(0.5f);
  EXPECT_FALSE(b->isDead);
  EXPECT_FLOAT_EQ(b->curHp(), 100);
  EXPECT_EQ(b->fsm.getState(), EntityBuilding::BuildingState::Normal);
  EXPECT_TRUE(b->collider2d->enabled());
}

TEST_F(BuildingBase, TheBarShrinksTowardItsLeftEndAndIsEmptyWithoutMaximum) {
  startBuildings();
  auto b = build("b1");
  auto* bar = b->hpBar.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(b->originBarWidth, 2);
  EXPECT_FLOAT_EQ(b->originBarHeight, 0.2f);
  b->setCurHp(25);
  EXPECT_FLOAT_EQ(bar->size().x, 0.5f);
  EXPECT_FLOAT_EQ(bar->size().y, 0.2f);
  // Its left end stays at -1: the centre moves to -0.75.
  EXPECT_FLOAT_EQ(bar->transform()->localPosition().x, -0.75f);
  b->setCurHp(100);
  EXPECT_FLOAT_EQ(bar->size().x, 2);
  EXPECT_FLOAT_EQ(bar->transform()->localPosition().x, 0);
  // Mended: a maximum of 0 draws an empty bar instead of dividing by zero.
  auto zero = build("bz");
  ASSERT_NE(zero->hpBar.get(), nullptr);
  EXPECT_FLOAT_EQ(zero->hpBar->size().x, 0);
  EXPECT_FLOAT_EQ(zero->hpBar->transform()->localPosition().x, -1);
}

TEST_F(BuildingBase, TheSignShowsOnlyInFreeTimeWhenAnUpgradeIsAffordable) {
  startBuildings();
  GameManager::curExp = 100;
  auto b = build("b1");
  auto* sign = b->lvupGo.get();
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->activeSelf()) << "made outside free time";
  b->onFreeTime(true);
  EXPECT_TRUE(sign->activeSelf());
  b->onFreeTime(false);
  EXPECT_FALSE(sign->activeSelf());
  // Too little experience for the next level (20).
  GameManager::curExp = 19;
  b->onFreeTime(true);
  EXPECT_FALSE(sign->activeSelf());
  // The start of free time refills a live building.
  b->setCurHp(3);
  b->onFreeTime(true);
  EXPECT_FLOAT_EQ(b->curHp(), 100);
  // Dead: the repair cost (5) decides.
  b->hurt(1000, 1, 0);
  b->updatelvupSign(true);
  EXPECT_TRUE(sign->activeSelf());
  GameManager::curExp = 4;
  b->updatelvupSign(true);
  EXPECT_FALSE(sign->activeSelf());
  b->onFreeTime(true);
  EXPECT_FLOAT_EQ(b->curHp(), 0) << "a dead building is not refilled";
}

TEST_F(BuildingBase, OpenLvupTipsWithoutRowsElseOpensRepairOrUpgradeOnce) {
  startBuildings();
  int repairs = 0, upgrades = 0;
  EntityBuilding* context = nullptr;
  BattleSeams::screens.openBuildingRepair = [&](EntityBuilding& x) { ++repairs, context = &x; };
  BattleSeams::screens.openBuildingUpgrade = [&](EntityBuilding& x) { ++upgrades, context = &x; };
  auto bare = build("bn");
  testing_support::MessageLog tips({BASE_MSG::UI_SHOW_TIP});
  bare->openLvup();
  EXPECT_EQ(repairs + upgrades, 0);
  EXPECT_EQ(tips.texts(BASE_MSG::UI_SHOW_TIP), (std::vector<std::string>{mgrLanguage::get("46")}));
  auto b = build("b1");
  b->openLvup();
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(context, b.get());
  b->dead();
  b->openLvup();
  EXPECT_EQ(repairs, 1);
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(tips.count(BASE_MSG::UI_SHOW_TIP), 1);
}

TEST_F(BuildingBase, AddSkillCommitsTheLevelAndTheSkillGoals) {
  startBuildings([](platform::Json& d) {
    d["goal_db"]["g_lv"] = {{"id", "g_lv"}, {"name", ""}, {"actionId", "LV_UP"}, {"targetId", "20"}, {"type", "min"},
                            {"value", 5}, {"bReset", false}};
    d["goal_db"]["g_get"] = {{"id", "g_get"}, {"name", ""}, {"actionId", "GET_SKILL"}, {"targetId", "2001"},
                             {"type", "min"}, {"value", 5}, {"bReset", false}};
  });
  mGoal::register_("g_lv", std::nullopt);
  mGoal::register_("g_get", std::nullopt);
  auto b = build("bn");
  ASSERT_NE(b->addSkill("2001"), nullptr);
  ASSERT_NE(b->addSkill("2001"), nullptr);
  EXPECT_EQ(mGoal::getCurValue("g_lv"), 2) << "the larger level is kept";
  EXPECT_EQ(mGoal::getCurValue("g_get"), 2) << "each skill adds one";
  EXPECT_EQ(b->addSkill("nope"), nullptr);
  EXPECT_EQ(mGoal::getCurValue("g_get"), 2);
}

TEST_F(BuildingBase, WeaponsJoinTheBattlesListAndRemovalDisposes) {
  startBuildings();
  auto b = build("bn");
  const size_t before = GameManager::allWeapon.size();
  auto w = b->addWeapon("1");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(GameManager::allWeapon.size(), before + 1);
  EXPECT_EQ(GameManager::allWeapon.back(), w);
  auto* sign = b->lvupGo.get();
  ASSERT_NE(sign, nullptr);
  gm->removeTower(*b);
  EXPECT_EQ(std::find(gm->buildingList.begin(), gm->buildingList.end(), b), gm->buildingList.end());
  EXPECT_EQ(b->gameObject.get(), nullptr);
}

}  // namespace
