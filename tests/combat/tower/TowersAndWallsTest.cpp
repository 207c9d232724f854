// The tower creator table, plain towers (facing, upgrades, taps) and the two walls (their build
// spots, the centre tower, the hint and the air area).
#include <gtest/gtest.h>

#include <typeinfo>

#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/tower/SupportTowers.h"
#include "combat/tower/VehicleTowers.h"
#include "combat/tower/TowerClassId.h"
#include "combat/tower/TowerKinds.h"
#include "combat/trap/TrapBase.h"
#include "framework/core/MSG.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrRole.h"
#include "tests/battle/entity/BuildingFixture.h"
#include "tests/support/MessageLog.h"

namespace {

using building_test::BuildingTest;
using TowersAndWalls = BuildingTest;

// Each class id from 0 to 64 is created through a row "k" plus the id, and the result must have
// the exact class of its slot, or be null with an error logged and nothing added to the list.
TEST_F(TowersAndWalls, TheCreatorTableMakesTheClassOfEachSlotOrNothing) {
  startBuildings();
  enum Kind { None, Tower, Custom, Core, Other, Trap };
  std::map<int, Kind> expected;
  // Filling in None first means that an id not named below is expected to fail, so a new class has
  // to be entered here too.
  for (int c = 0; c <= 64; ++c) expected[c] = None;
  for (int c : {0, 1, 4, 5, 8, 10, 13}) expected[c] = Tower;
  expected[TowerClassId::Custom] = Custom;
  expected[TowerClassId::DeadBase] = Core;
  // The support towers and the vehicles.
  const std::map<int, const std::type_info*> others = {
      {TowerClassId::Power, &typeid(TowerPower)}, {TowerClassId::ShowInvisible, &typeid(TowerShowInvisible)},
      {TowerClassId::Heal, &typeid(TowerHeal)}, {TowerClassId::ScaleSpeed, &typeid(TowerCold)},
      {TowerClassId::Shop, &typeid(TowerShop)}, {TowerClassId::Boat, &typeid(TowerBoat)},
      {TowerClassId::Plane, &typeid(TowerFeiJi)}};
  for (const auto& [c, type] : others) expected[c] = Other;
  // The traps take an unbroken run of ids, both ends included.
  for (int c = TowerClassId::TanShe; c <= TowerClassId::Trap; ++c) expected[c] = Trap;
  for (const auto& [classId, kind] : expected) {
    SCOPED_TRACE(classId);
    // Cleared for each id, so an error found below belongs to this id and not to an earlier one.
    logs.clear();
    const size_t before = gm->buildingList.size();
    auto t = gm->createTower("k" + std::to_string(classId));
    if (kind == None) {
      EXPECT_EQ(t, nullptr);
      EXPECT_EQ(gm->buildingList.size(), before);
      EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "createTower: no tower class"));
      continue;
    }
    ASSERT_NE(t, nullptr);
    const std::type_info& made = typeid(*t);
    if (kind == Other) {
      EXPECT_TRUE(made == *others.at(classId));
    }
    // Each line compares two yes or no answers, so it also fails when a tower of another kind has
    // this class. typeid wants the exact class, while the cast for traps accepts whatever derives
    // from TrapBase.
    EXPECT_EQ(made == typeid(EntityTower), kind == Tower);
    EXPECT_EQ(made == typeid(TowerCustom), kind == Custom);
    EXPECT_EQ(made == typeid(TowerDeadBase), kind == Core);
    EXPECT_EQ(dynamic_cast<TrapBase*>(t.get()) != nullptr, kind == Trap);
    EXPECT_EQ(gm->buildingList.back(), t);
  }
}

TEST_F(TowersAndWalls, TheWallPlantsFourBuildSpotsThatDoNotStartTheDefence) {
  startBuildings();
  // The flag is shared by the whole program, so it's set here instead of relying on what an
  // earlier test left.
  GameManager::isTaFangStart = false;
  gm->createWall("w1");
  auto wall = std::dynamic_pointer_cast<EntityWall>(gm->wall);
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->alwaysShowArrowInUi);
  std::vector<platform::Vector2> spots;
  for (auto& b : gm->buildingList)
    if (b->roleDb->id == "921") spots.push_back(b->position() - wall->position());
  // Comparing whole vectors fixes the planting order as well as the places, as offsets from the
  // wall.
  EXPECT_EQ(spots, (std::vector<platform::Vector2>{{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}));
  EXPECT_FALSE(GameManager::isTaFangStart);
  EXPECT_EQ(std::count_if(gm->buildingList.begin(), gm->buildingList.end(), [](auto& b) { return b->roleDb->id == "931"; }), 0)
      << "the centre tower is locked";
  // Build spots are in the building list too, yet only this tower sets the flag.
  build("b1");
  EXPECT_TRUE(GameManager::isTaFangStart) << "the first real tower starts it";
  // 3.4 x 3.4 around (0, 2).
  EXPECT_FLOAT_EQ(wall->outBound.x, -1.7f);
  // Half of 3.4 is 1.7, so the lower left corner is (0 - 1.7, 2 - 1.7) = (-1.7, 0.3).
  EXPECT_FLOAT_EQ(wall->outBound.y, 0.3f);
  EXPECT_FLOAT_EQ(wall->outBound.width, 3.4f);
  // A view without "finger" skips the hint.
  EXPECT_EQ(wall->finger.get(), nullptr);
}

TEST_F(TowersAndWalls, TheCentreTowerComesOnceUnlocked) {
  startBuildings();
  ASSERT_FALSE(mgrRole::isRoleUnlock("931"));
  // Has to come before createWall, because the wall puts its towers into the list while it's being
  // created.
  mgrRole::unlockRole("931");
  gm->createWall("w1");
  std::vector<std::shared_ptr<EntityBuilding>> centre;
  for (auto& b : gm->buildingList)
    if (b->roleDb->id == "931") centre.push_back(b);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(centre[0]->position(), gm->wall->position());
}

TEST_F(TowersAndWalls, TheWallsHpUpgradeRaisesItsHpAndTheAttackUpgradeTheTowersDamage) {
  startBuildings();
  // The yardstick for damage, armed before either upgrade is bought.
  auto plain = build("bn");
  plain->addWeapon("1");
  mgrRole::lvup("u17");
  gm->createWall("w1");
  EXPECT_FLOAT_EQ(gm->wall->mapHpValue, 1.5f);
  // 300 x 1.5 = 450, so the factor is applied to the hp of the wall's row.
  EXPECT_FLOAT_EQ(gm->wall->roleData->maxHp, 450);
  auto same = build("bn");
  same->addWeapon("1");
  EXPECT_FLOAT_EQ(same->mapHpValue, 1) << "towers ignore the wall's upgrade";
  EXPECT_FLOAT_EQ(same->weaponList[0]->getBulletDamage("1"), plain->weaponList[0]->getBulletDamage("1"));
  mgrRole::lvup("u18");
  auto strong = build("bn");
  strong->addWeapon("1");
  // Both damages are asked for after the upgrade and still differ, so a tower takes the attack
  // upgrade in when it's made and one that already stands keeps its old damage.
  EXPECT_GT(strong->weaponList[0]->getBulletDamage("1"), plain->weaponList[0]->getBulletDamage("1"));
  // Neither upgrade touches the hp of a tower.
  EXPECT_FLOAT_EQ(strong->roleData->maxHp, 50);
}

TEST_F(TowersAndWalls, TowersFaceTheWayTheirRowSays) {
  startBuildings([](platform::Json& d) {
    for (int dir : {-1, 0, 1, 2, 3}) {
      platform::Json row = d["role_db"]["bn"];
      row["id"] = "dir" + std::to_string(dir);
      row["towerDir"] = dir;
      d["role_db"][row["id"].get<std::string>()] = row;
    }
  });
  // The first three fields are the input, the tower's direction setting and the hero's facing and
  // view scale; the last two are what the tower should end up with.
  struct Case {
    int dir;
    platform::Vector2 heroFacing;
    float heroScaleX;
    platform::Vector2 facing;
    float scaleX;
  };
  // Settings -1 and 3 face right whatever the hero does, 0 follows the sign of the hero's view
  // scale, and 2 copies the hero's facing. Setting 1 takes the stronger axis: (-0.8, 0.6) is
  // mainly sideways and gives (-1, 0.01) with the view mirrored, (0.2, 0.9) is mainly upward and
  // gives (0, 1).
  const std::vector<Case> cases = {
      {-1, {0, 1}, -1, {1, 0}, 1},
      {0, {0, 1}, -1, {-1, 0.01f}, -1},
      {0, {0, 1}, 1, {1, 0.01f}, 1},
      {1, {1, -1}, -1, {0, -1}, 1},  // exactly diagonal: the vertical branch
      {1, {-0.8f, 0.6f}, -1, {-1, 0.01f}, -1},
      {1, {0.2f, 0.9f}, -1, {0, 1}, 1},
      {2, {0.6f, -0.8f}, 1, {0.6f, -0.8f}, 1},
      {3, {0.6f, -0.8f}, -1, {1, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    // Set before the tower is made and turned, since its direction is worked out from the hero.
    // Most cases give the hero a facing and a scale that disagree, which shows which of the two
    // was used.
    hero->lookFacing = c.heroFacing;
    hero->viewScale.x = c.heroScaleX;
    auto t = build("dir" + std::to_string(c.dir));
    t->initTowerDir();
    EXPECT_FLOAT_EQ(t->lookFacing.x, c.facing.x);
    EXPECT_FLOAT_EQ(t->lookFacing.y, c.facing.y);
    EXPECT_FLOAT_EQ(t->viewScale.x, c.scaleX);
  }
}

TEST_F(TowersAndWalls, TapsOpenTheBuildMenuTheVehicleOrTheTowersOwnScreen) {
  startBuildings();
  std::vector<EntityBuilding*> menus, upgrades;
  BattleSeams::screens.openBuildMenu = [&](EntityBuilding& b) { menus.push_back(&b); };
  BattleSeams::screens.openBuildingUpgrade = [&](EntityBuilding& b) { upgrades.push_back(&b); };
  auto spot = build("921");
  auto planeBase = build("pb");
  auto boatBase = build("vb");
  auto tower = build("b1");
  // None of the bases has its vehicle yet, so the two vehicle bases open the build menu just as
  // the empty spot does.
  gm->onClickBuilding(*spot);
  gm->onClickBuilding(*planeBase);
  gm->onClickBuilding(*boatBase);
  gm->onClickBuilding(*tower);
  EXPECT_EQ(menus, (std::vector<EntityBuilding*>{spot.get(), planeBase.get(), boatBase.get()}));
  EXPECT_EQ(upgrades, (std::vector<EntityBuilding*>{tower.get()}));
  // With a plane the plane base opens the plane's own screen.
  auto plane = build("pl");
  // The same base is tapped again, but the screen now gets the plane and not the base, and the
  // menu count stays at 3.
  gm->onClickBuilding(*planeBase);
  EXPECT_EQ(menus.size(), 3u);
  EXPECT_EQ(upgrades.back(), plane.get());
}

TEST_F(TowersAndWalls, TowersPlayTheirLevelLookAndFindMonstersInTheirRadius) {
  startBuildings();
  auto t = build("b1", {0, 4});
  EXPECT_EQ(anim(*t), EntityTower::kLevelAnim);
  auto near = enemy({0.5f, 4});
  auto far = enemy({3, 4});
  auto gone = enemy({0, 4.2f});
  // Well inside the radius at 0.2, so only its death can keep it from being visited.
  gone->dead();
  std::vector<std::pair<EntityRole*, bool>> seen;
  // Monsters outside the radius are passed as well, with false, so that a caller can undo an
  // effect on those that left.
  t->foreachMonster([&](EntityRole& m, bool in) { seen.emplace_back(&m, in); });
  // Looked up by monster, so the order of the visits doesn't matter.
  std::map<EntityRole*, bool> byRole(seen.begin(), seen.end());
  EXPECT_TRUE(byRole.at(near.get()));
  EXPECT_FALSE(byRole.at(far.get()));
  EXPECT_FALSE(byRole.count(gone.get()));
}

TEST_F(TowersAndWalls, TheSecondWallRingsEightSpotsAndTradesOxygenByItsArea) {
  startBuildings();
  // Has to listen before the wall is created, because that is when the message is sent; Update
  // then delivers it.
  testing_support::MessageLog bar({MSG::SHOW_O2_BAR});
  GameManager::setIsFirstGame(false);
  gm->createWall("w2");
  auto wall = std::dynamic_pointer_cast<EntityWall2>(gm->wall);
  ASSERT_NE(wall, nullptr);
  QFEventDispatcher::Update();
  ASSERT_EQ(bar.count(MSG::SHOW_O2_BAR), 1);
  EXPECT_TRUE(std::any_cast<bool>(bar.entries[0].data));
  std::vector<platform::Vector2> spots;
  for (auto& b : gm->buildingList)
    if (b->roleDb->id == "921") spots.push_back(b->position() - wall->position());
  ASSERT_EQ(spots.size(), 8u);
  // The spots lie on an ellipse 2.5 wide and 2.1 high from its centre, 45 degrees apart. Spot 0 is
  // at 0 degrees, spot 2 at 90 and spot 5 at 225, where sine and cosine are both about -0.7071:
  // (-1.768, -1.485).
  EXPECT_NEAR(spots[0].x, 2.5f, 1e-4f);
  EXPECT_NEAR(spots[2].y, 2.1f, 1e-4f);
  EXPECT_NEAR(spots[5].x, -2.5f * 0.70710678f, 1e-4f);
  EXPECT_NEAR(spots[5].y, -2.1f * 0.70710678f, 1e-4f);
  EXPECT_NE(wall->finger.get(), nullptr);
  EXPECT_FALSE(wall->finger->activeSelf()) << "outside the first game";
  ASSERT_NE(wall->o2Area.get(), nullptr);

  // Out 0.04 s, in 0.02 s, out 0.07 s: one charge of the whole 0.11 s once 0.1 s gathered.
  wall->bInArea = false;
  // Starts the gathered time from nothing. The updates are called directly with chosen steps, so
  // frame time doesn't come into the sums.
  wall->updateTime = 0;
  hero->o2Value = 10;
  wall->updateNormal(0.04f);
  EXPECT_FLOAT_EQ(hero->o2Value, 10);
  EXPECT_TRUE(hero->inWater);
  wall->bInArea = true;
  wall->updateNormal(0.02f);
  // 0.02 s x 2 = 0.04, added at once, whereas the charge outside is saved up first. The 0.04 s
  // already gathered outside isn't lost by stepping in.
  EXPECT_FLOAT_EQ(hero->o2Value, 10.04f) << "2 per second inside";
  EXPECT_FALSE(hero->inWater);
  wall->bInArea = false;
  wall->updateNormal(0.07f);
  // 0.04 + 0.07 = 0.11 s is past the 0.1 s mark, so 0.11 is taken at 1 per second and the gathered
  // time goes back to 0.
  EXPECT_FLOAT_EQ(hero->o2Value, 10.04f - 0.11f);
  EXPECT_FLOAT_EQ(wall->updateTime, 0);
  // A dead wall supplies no air and keeps charging.
  wall->hurt(10000, 1, 0);
  ASSERT_EQ(wall->fsm.getState(), EntityBuilding::BuildingState::Dead);
  EXPECT_FALSE(wall->o2Area->activeSelf());
  EXPECT_TRUE(hero->inWater);
  const float before = hero->o2Value;
  // Only 0.05 s is gathered, so nothing is taken yet; the second step reaches 0.1 s and takes all
  // of it.
  wall->updateDead(0.05f);
  EXPECT_FLOAT_EQ(hero->o2Value, before);
  wall->updateDead(0.05f);
  EXPECT_NEAR(hero->o2Value, before - 0.1f, 1e-4f);
}

TEST_F(TowersAndWalls, TheFingerTurnsInTheFirstGame) {
  startBuildings();
  // Set before createWall, which decides whether the finger is shown.
  GameManager::setIsFirstGame(true);
  gm->createWall("w2");
  auto wall = std::dynamic_pointer_cast<EntityWall2>(gm->wall);
  ASSERT_NE(wall->finger.get(), nullptr);
  EXPECT_TRUE(wall->finger->activeSelf());
  // Only a range is checked afterwards, so the exact course of the turn is left open.
  runFrames(12);  // 0.2 s: half way to 30 degrees
  const float z = wall->finger->transform()->localEulerAngles().z;
  EXPECT_GT(z, 1.0f);
  EXPECT_LT(z, 30.0f);
  // Shared by later tests, so it's put back.
  GameManager::setIsFirstGame(false);
}

}  // namespace
