// The shipped traps on the dead map: their views, layers and contacts with the monsters, and the
// hole that the map's view holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/trap/TrapFloat.h"
#include "combat/trap/TrapKinds.h"
#include "combat/trap/TrapObs.h"
#include "framework/data/RoleTables.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "tests/support/BattleRunFixture.h"

namespace {

// Runs shipped traps in a started battle and lets real contacts, not direct calls to the trigger
// handlers, set them off. SetUp starts the battle and keeps its manager; the helpers create traps
// and monsters through that manager and move them into place. Each test then runs a few frames so
// that contacts and state changes happen before it checks them.
class TrapKindsOnTheDeadMap : public testing_support::BattleRunTest {
 protected:
  void SetUp() override {
    BattleRunTest::SetUp();
    startBattle("", "301", "300");
    gm = GameManager::Inst;
    ASSERT_NE(gm, nullptr);
    runFrames(2);
  }
  template <class T>
  std::shared_ptr<T> trap(const std::string& id, platform::Vector2 at) {
    // A row that builds another class gives null here, so callers must assert the result before
    // using it.
    auto t = std::dynamic_pointer_cast<T>(gm->createTower(id));
    if (t) t->setBornPosition(at);
    return t;
  }
  std::shared_ptr<Monster> monster(platform::Vector2 at) {
    auto m = gm->createBoss("1001");
    m->setBornPosition(at);
    return m;
  }
  GameManager* gm = nullptr;
};

TEST_F(TrapKindsOnTheDeadMap, TheHoleOfTheViewStandsAndDropsTheMonsterThatWalksIn) {
  // The hole is looked up, not created, because it must already stand in the building list once
  // the battle has started.
  auto it = std::find_if(gm->buildingList.begin(), gm->buildingList.end(),
                         [](auto& b) { return b->roleDb && b->roleDb->id == "3505"; });
  ASSERT_NE(it, gm->buildingList.end());
  auto hole = std::dynamic_pointer_cast<TrapHole>(*it);
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->fsm.getState(), EntityBuilding::BuildingState::Normal);
  EXPECT_EQ(hole->gameObject->name(), "3505") << "the map's own child";
  auto m = monster(hole->position());
  runFrames(3);
  EXPECT_EQ(m->getState(), Monster::MonsterState::Fall);
}

TEST_F(TrapKindsOnTheDeadMap, MonstersOnTheTriggerTrapsAndAgainstTheObstacleAreRecorded) {
  // The traps stand at least 3 units apart so that each monster placed below meets just one of
  // them.
  auto spring = trap<TrapTanShe>("3501", {-3, 4});
  auto oil = trap<TrapOil>("3502", {0, 4});
  auto lifter = trap<TrapFloat>("3504", {3, 4});
  auto obs = trap<TrapObs>("3503", {-7, 4});
  ASSERT_TRUE(spring && oil && lifter && obs);
  // These frames must pass before any monster arrives: the spring has to fire while empty to
  // become armed.
  runFrames(2);
  for (EntityBuilding* t : {static_cast<EntityBuilding*>(spring.get()), static_cast<EntityBuilding*>(oil.get()),
                            static_cast<EntityBuilding*>(lifter.get()), static_cast<EntityBuilding*>(obs.get())}) {
    EXPECT_EQ(t->fsm.getState(), EntityBuilding::BuildingState::Normal) << t->roleDb->id;
    // At y 4 the order is -100 * 4 - 10000 = -10400.
    EXPECT_EQ(t->animPlayer->render->sortingOrder(), -10400) << t->roleDb->id << ": below everything";
  }
  EXPECT_EQ(obs->gameObject->layer(), platform::Layers::nameToLayer("TrapObs"));
  EXPECT_EQ(spring->gameObject->layer(), platform::Layers::nameToLayer("Trap"));

  auto onOil = monster({0, 4});
  runFrames(3);
  EXPECT_EQ(oil->collisionMap.size(), 1u) << "the trigger area meets the monster";
  EXPECT_TRUE(onOil->oilBuff->isStart);

  // The spring's first shot found it empty: the monster that walks on sets it off.
  ASSERT_TRUE(spring->bTriggerImm);
  auto onSpring = monster({-3, 4});
  // Three frames suffice because an armed spring fires on contact instead of waiting out its
  // interval.
  runFrames(3);
  EXPECT_EQ(onSpring->getState(), Monster::MonsterState::Repel);

  auto lifted = monster({3, 4});
  runFrames(3);
  EXPECT_EQ(lifted->getState(), Monster::MonsterState::Float);

  // The obstacle is solid to monsters: one pressed against it is recorded.
  auto pressed = monster({-7.5f, 4});
  runFrames(3);
  // Exactly one record also shows that the monsters on the other traps don't reach the obstacle.
  EXPECT_EQ(obs->collisionMap.size(), 1u);
}

}  // namespace
