// The shipped tower-defence maps started as the lobby starts them: the wall map with its build
// spots, the dead map's core from its view, and the water map's oxygen.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityWall.h"
#include "combat/tower/TowerKinds.h"
#include "combat/tower/VehicleTowers.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrRole.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/support/BattleRunFixture.h"
#include "tests/support/MessageLog.h"

namespace {

class BuildingMaps : public testing_support::BattleRunTest {
 protected:
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (auto& b : GameManager::Inst->buildingList) out.push_back(b->roleDb ? b->roleDb->id : "");
    return out;
  }
  static int count(const std::vector<std::string>& list, const std::string& id) {
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }
};

TEST_F(BuildingMaps, TheWallMapPlantsTheWallAndFourBuildSpots) {
  startBattle("", "201", "300");
  GameManager* gm = GameManager::Inst;
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->hero, nullptr);
  auto wall = std::dynamic_pointer_cast<EntityWall>(gm->wall);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(typeid(*wall), typeid(EntityWall));
  runFrames(60);
  const auto list = ids();
  EXPECT_EQ(count(list, "3301"), 1);
  EXPECT_EQ(count(list, "921"), 4);
  EXPECT_EQ(wall->fsm.getState(), EntityBuilding::BuildingState::Normal);
  EXPECT_FLOAT_EQ(wall->roleData->maxHp, 500);
  EXPECT_NE(wall->hpBar.get(), nullptr);
  EXPECT_NE(wall->lvupGo.get(), nullptr);
  EXPECT_EQ(count(list, "931"), mgrRole::isRoleUnlock("931") ? 1 : 0) << "the centre tower once unlocked";
  // The plane base of the map's view; the plane built on it is the battle's plane.
  ASSERT_EQ(count(list, "3601"), 1);
  EXPECT_EQ(gm->getPlane(), nullptr);
  auto plane = gm->createTower("3602");
  ASSERT_NE(std::dynamic_pointer_cast<TowerFeiJi>(plane), nullptr);
  EXPECT_EQ(gm->getPlane(), plane);
}

TEST_F(BuildingMaps, TheDeadMapMakesItsCoreFromItsViewAndTheStarReadsItsHp) {
  startBattle("", "301", "300");
  GameManager* gm = GameManager::Inst;
  ASSERT_NE(gm, nullptr);
  runFrames(2);
  TowerDeadBase* core = TowerDeadBase::Inst;
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->roleDb->id, "3401");
  EXPECT_EQ(core->fsm.getState(), EntityBuilding::BuildingState::Normal);
  EXPECT_NE(core->gameObject.get(), nullptr);
  EXPECT_EQ(core->gameObject->name(), "3401") << "the map's own child";
  EXPECT_GT(platform::Vector2::distance(core->position(), gm->hero->position()), 2.0f) << "away from the hero";
  EXPECT_TRUE(ProgressionSeams::deadBaseFullHp());
  core->hurt(1, 1, 0);
  EXPECT_FALSE(ProgressionSeams::deadBaseFullHp());
  // A tower built under the hero is a custom tower.
  ASSERT_TRUE(gm->createTowerUnderHero("3101"));
  EXPECT_NE(std::dynamic_pointer_cast<TowerCustom>(gm->buildingList.back()), nullptr);
}

TEST_F(BuildingMaps, TheWaterMapShowsTheOxygenBar) {
  testing_support::MessageLog bar({MSG::SHOW_O2_BAR});
  startBattle("", "202", "300");
  QFEventDispatcher::Update();
  ASSERT_GE(bar.count(MSG::SHOW_O2_BAR), 1);
  EXPECT_TRUE(std::any_cast<bool>(bar.entries.back().data));
  auto wall = std::dynamic_pointer_cast<EntityWall2>(GameManager::Inst->wall);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(count(ids(), "921"), 8);
  // The hero starts inside the wall's air: it breathes there.
  runFrames(10);
  EXPECT_TRUE(wall->bInArea);
  EXPECT_FALSE(GameManager::Inst->hero->inWater);
  // The boat base of the map's view; a boat built while the hero breathes stays ashore.
  EXPECT_EQ(count(ids(), "3701"), 1);
  auto boat = std::dynamic_pointer_cast<TowerBoat>(GameManager::Inst->createTower("3702"));
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(GameManager::Inst->getBoat(), boat);
  EXPECT_FALSE(boat->bOnHero);
}

}  // namespace
