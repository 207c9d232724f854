// The trap kinds: the weapon traps' armed shot, the spring's look and knock-back, the group mask,
// the oil patch, the hole and the obstacle that blocked monsters break.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/tower/TowerClassId.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/combat/trap/TrapFixture.h"

namespace {

using trap_test::TrapTest;

class TrapKinds : public TrapTest {};

TEST_F(TrapKinds, EveryTrapClassIsMadeByTheCreatorTableAndDrawsBelowEverything) {
  startTraps();
  struct Case {
    const char* id;
    bool (*is)(EntityTower*);
  };
  const Case cases[] = {
      {"ts", [](EntityTower* t) { return dynamic_cast<TrapTanShe*>(t) != nullptr; }},
      {"oil", [](EntityTower* t) { return dynamic_cast<TrapOil*>(t) != nullptr; }},
      {"obs", [](EntityTower* t) { return dynamic_cast<TrapObs*>(t) != nullptr; }},
      {"fl", [](EntityTower* t) { return dynamic_cast<TrapFloat*>(t) != nullptr; }},
      {"hole", [](EntityTower* t) { return dynamic_cast<TrapHole*>(t) != nullptr; }},
      {"tb", [](EntityTower* t) { return dynamic_cast<TrapBase*>(t) != nullptr; }},
  };
  for (const auto& c : cases) {
    auto t = build(c.id, {1, 2.345f});
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_TRUE(c.is(t.get())) << c.id;
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<TowerCustom>(t)->deadTime, 0.5f) << c.id;
    if (auto* player = t->animPlayer.get()) {
      EXPECT_EQ(player->render->sortingOrder(), -10235) << c.id << ": round(-100 y - 10000)";
    }
  }
  // The weapon traps start on group 0 with their interval from the role row.
  auto spring = build<TrapTanShe>("ts");
  EXPECT_EQ(spring->propertyTag, 1);
  ASSERT_NE(spring->shooterData, nullptr);
  EXPECT_FLOAT_EQ(spring->shooterData->shotDelta, 1.5f);
  ASSERT_NE(spring->weapon, nullptr);
  EXPECT_EQ(spring->weapon->weaponDb->id, "tskill_12_0");
  EXPECT_EQ(build<TrapFloat>("fl")->weapon->weaponDb->id, "tskill_13_0");
}

TEST_F(TrapKinds, ASpringFiredWhileEmptyArmsAndTheNextMonsterSetsItOffAtOnce) {
  startTraps();
  auto spring = build<TrapTanShe>("ts");
  spring->lookFacing = {1, 0};
  runFrames(1);  // the weapon's first shot finds nobody
  EXPECT_TRUE(spring->bTriggerImm);
  EXPECT_EQ(anim(*spring), "normal") << "an empty shot does nothing";
  EXPECT_NEAR(spring->weapon->leftShotTime, 3, 0.05f) << "the weapon keeps its own interval";

  // Monsters stand away from the trap's own area: only the relay calls of the test count.
  auto m = enemy({5, 5});
  stepOn(*spring, *m);
  EXPECT_FALSE(spring->bTriggerImm);
  EXPECT_FLOAT_EQ(spring->weapon->leftShotTime, 1.5f) << "the countdown restarts from the trap's interval";
  EXPECT_EQ(anim(*spring), "right");
  runFrames(1);
  EXPECT_EQ(m->getState(), Monster::MonsterState::Repel);

  // A second monster stepping on while disarmed waits for the weapon.
  auto m2 = enemy({-5, 5});
  stepOn(*spring, *m2);
  runFrames(1);
  EXPECT_NE(m2->getState(), Monster::MonsterState::Repel);
  runSeconds(1.5f);
  EXPECT_EQ(m2->getState(), Monster::MonsterState::Repel) << "the next shot finds it on the trap";
  EXPECT_FALSE(spring->bTriggerImm);
  // Both gone: the next shot, on the weapon's own 3 s, arms the trap again.
  stepOff(*spring, *m);
  stepOff(*spring, *m2);
  runSeconds(2.9f);
  EXPECT_FALSE(spring->bTriggerImm);
  runSeconds(0.2f);
  EXPECT_TRUE(spring->bTriggerImm);
}

TEST_F(TrapKinds, TheSpringsLookFollowsItsDirectionAndFacing) {
  struct Case {
    int towerDir;
    platform::Vector2 facing;
    std::string anim;
  };
  const Case cases[] = {
      {1, {0, 1}, "up"},     {1, {0, -1}, "down"}, {1, {0, 0.5f}, "down"}, {1, {0.2f, 0.9f}, "right"},
      {1, {-1, 0}, "left"},  {0, {1, 0}, "right"}, {0, {0, 1}, "left"},    {0, {-1, 0}, "left"},
      {-1, {1, 0}, ""},      {2, {0, 1}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrapTanShe::directionAnim(c.towerDir, c.facing), c.anim) << c.towerDir << " " << c.facing.x << "," << c.facing.y;

  // Played once, then "idle" without looping.
  startTraps();
  auto spring = build<TrapTanShe>("ts");
  spring->lookFacing = {0, 1};
  auto m = enemy({5, 5});
  stepOn(*spring, *m);
  ASSERT_TRUE(spring->trigger());
  EXPECT_EQ(anim(*spring), "up");
  EXPECT_FALSE(spring->animPlayer->loop);
  EXPECT_EQ(spring->animPlayer->playAnimList, std::vector<std::string>{"idle"});
  EXPECT_FALSE(spring->animPlayer->loopLastAnim);
}

TEST_F(TrapKinds, TheGroupMaskDecidesWhichMonstersATrapActsOn) {
  startTraps();
  auto spring = build<TrapTanShe>("ts");
  auto lifter = build<TrapFloat>("fl");
  auto g3 = standing({5, 5}, "g3");
  auto g3b = standing({-5, 5}, "g3");
  stepOn(*spring, *g3);
  stepOn(*lifter, *g3b);
  ASSERT_TRUE(spring->trigger());
  ASSERT_TRUE(lifter->trigger());
  runFrames(1);
  EXPECT_EQ(g3->getState(), Monster::MonsterState::Alive) << "mask 1: group 3 is ignored";
  EXPECT_EQ(g3b->getState(), Monster::MonsterState::Alive);

  spring->propertyTag |= 1 << 3;
  lifter->propertyTag |= 1 << 3;
  spring->trigger();
  lifter->trigger();
  runFrames(1);
  EXPECT_EQ(g3->getState(), Monster::MonsterState::Repel);
  EXPECT_EQ(g3b->getState(), Monster::MonsterState::Float);

  // A group below 0 is bit 31 (group mod 32 taken non-negative).
  EXPECT_TRUE(TrapBase::maskHas(static_cast<int>(1u << 31), -1));
  EXPECT_FALSE(TrapBase::maskHas(1, -1));
  EXPECT_TRUE(TrapBase::maskHas(1 << 3, 35));
  EXPECT_TRUE(TrapBase::maskHas(1 << 30, -34));
  auto gm1 = standing({5, -5}, "gm1");
  auto spring2 = build<TrapTanShe>("ts", {3, 0});
  stepOn(*spring2, *gm1);
  spring2->trigger();
  runFrames(1);
  EXPECT_EQ(gm1->getState(), Monster::MonsterState::Alive);
  spring2->propertyTag = static_cast<int>(1u << 31);
  spring2->trigger();
  runFrames(1);
  EXPECT_EQ(gm1->getState(), Monster::MonsterState::Repel);
}

TEST_F(TrapKinds, OilStartsAgainEveryFrameAMonsterStaysOnIt) {
  startTraps();
  auto oil = build<TrapOil>("oil");
  auto m = enemy({5, 5});
  ASSERT_NE(m->oilBuff, nullptr);
  stepOn(*oil, *m);
  runFrames(1);
  EXPECT_TRUE(m->oilBuff->isStart);
  for (int f = 0; f < 90; ++f) {
    runFrames(1);
    ASSERT_EQ(m->oilBuff->leftLifeCount, m->oilBuff->lifeCount) << f << ": restarted every frame";
  }
  stepOff(*oil, *m);
  runSeconds(0.6f);
  EXPECT_LT(m->oilBuff->leftLifeCount, m->oilBuff->lifeCount) << "off the oil it runs down";
  // A monster that dies on the oil leaves the record.
  stepOn(*oil, *m);
  m->dead();
  runFrames(1);
  EXPECT_TRUE(oil->collisionMap.empty());
}

TEST_F(TrapKinds, AHoleOfTheMapsViewDropsAMonsterOnEntryAndRecordsNothing) {
  startTraps();
  // Built by itself it has no view: nothing of its own is loaded.
  auto bare = build<TrapHole>("hole");
  EXPECT_EQ(bare->gameObject.get(), nullptr);

  auto prefab = ResLoader::getCache<platform::PrefabAsset>(trap_test::kHoleView);
  ASSERT_NE(prefab, nullptr);
  auto* view = platform::instantiate(*prefab).get();
  view->transform()->setLocalPosition({2, 1, 0});
  auto hole = std::dynamic_pointer_cast<TrapHole>(gm->createTowerFromPrefab("hole", view));
  ASSERT_NE(hole, nullptr);
  runFrames(1);
  EXPECT_EQ(hole->fsm.getState(), EntityBuilding::BuildingState::Normal);
  EXPECT_EQ(hole->gameObject.get(), view);

  auto m = enemy({2, 1});
  stepOn(*hole, *m);
  EXPECT_TRUE(hole->collisionMap.empty());
  runFrames(1);
  EXPECT_EQ(m->getState(), Monster::MonsterState::Fall);
  runSeconds(1);
  EXPECT_TRUE(m->isDead) << "it falls and dies";
}

TEST_F(TrapKinds, AnObstacleIsHitOnlyByStillMonstersWhoseNextPointIsOnIt) {
  startTraps();
  auto obs = build<TrapObs>("obs", {0, 0});
  runSeconds(0.2f);
  EXPECT_NEAR(obs->rect.x, -0.5f, 0.02f);
  EXPECT_NEAR(obs->rect.width, 1, 0.04f);
  const float hp = obs->curHp();
  ASSERT_FLOAT_EQ(hp, 100);

  // Next point 1.2 outside the right edge: no attack.
  auto far = walker({2, 0}, {{2, 0, 0}, {1.7f, 0, 0}});
  touch(*obs, *far);
  runSeconds(1.5f);
  EXPECT_FLOAT_EQ(obs->curHp(), hp);

  // Next point on the obstacle: one hit now, the next after its 1 s interval.
  auto near = walker({0.9f, 0}, {{0.9f, 0, 0}, {0.2f, 0, 0}});
  touch(*obs, *near);
  runFrames(1);
  EXPECT_FLOAT_EQ(obs->curHp(), hp - 7);
  runSeconds(0.9f);
  EXPECT_FLOAT_EQ(obs->curHp(), hp - 7);
  runSeconds(0.15f);
  EXPECT_FLOAT_EQ(obs->curHp(), hp - 14);

  // A monster its mover reports moving does not hit, whatever its next point.
  auto walking = walker({-0.9f, 0}, {{-0.9f, 0, 0}, {-0.2f, 0, 0}}, false);
  touch(*obs, *walking);
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(obs->curHp(), hp - 14);
}

}  // namespace
