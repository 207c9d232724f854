// The boat (boarding in water, taking the hero's hits, stepping off, sinking) and the plane (its
// flights, switching targets near the aim point, the leash home).
#include <gtest/gtest.h>

#include <limits>

#include "battle/actors/MoveBase.h"
#include "battle/controller/BattleSeams.h"
#include "combat/tower/VehicleTowers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "tests/battle/entity/BuildingFixture.h"

namespace {

using building_test::BuildingTest;
using platform::Vector2;

// Each case calls startVehicles() first, which leaves the hero at the origin. The boat cases then
// work through the hero, whose water state and hits reach the boat by callbacks, while the plane
// cases place monsters and let frames run.
class VehicleTowers : public BuildingTest {
 protected:
  // The boat "boat" (class 12, group 3, hp 100 / 200) and the plane "plane" (class 11, group 2,
  // radius 5).
  void startVehicles() {
    startBuildings([](platform::Json& d) {
      auto& roles = d["role_db"];
      // Builds a vehicle from the data of "b1": the class and group go into its role row, and each
      // level is a copy of the first level of "b1" with the given keys written over it.
      auto vehicle = [&](const std::string& id, int classId, int gid, std::vector<platform::Json> levels) {
        platform::Json row = roles["b1"];
        row["id"] = id;
        row["classId"] = classId;
        row["gid"] = gid;
        roles[id] = row;
        platform::Json list = platform::Json::array();
        for (size_t i = 0; i < levels.size(); ++i) {
          platform::Json r = d["building_up_db"]["b1"][0];
          r["id"] = id;
          r["idx"] = i;
          for (auto& [k, v] : levels[i].items()) r[k] = v;
          list.push_back(r);
        }
        d["building_up_db"][id] = list;
      };
      vehicle("boat", 12, 3, {{{"hp", 100}}, {{"hp", 200}}});
      vehicle("plane", 11, 2, {{{"radius", 5}}});
    });
    hero->setPosition({0, 0});
  }
  std::shared_ptr<TowerBoat> boat(Vector2 at = {3, 0}) { return build<TowerBoat>("boat", at); }
  // The hero's view is hidden while aboard, so this tells whether it's seen on the map.
  bool heroShown() const { return hero->viewObject.get() && hero->viewObject->activeSelf(); }
  float boatSpeed() const { return hero->moveSpeed.operations().at(static_cast<size_t>(SpeedValueId::Boat)).value; }
  // A building without a player or renderer gives the smallest int, which fails a comparison with
  // a real order instead of crashing the test.
  static int order(EntityBase& e) {
    auto* player = e.animPlayer.get();
    auto* r = player ? player->render.get() : nullptr;
    return r ? r->sortingOrder() : std::numeric_limits<int>::min();
  }
  bool listed(const EntityBuilding* b) const {
    return std::any_of(gm->buildingList.begin(), gm->buildingList.end(), [&](auto& x) { return x.get() == b; });
  }
};

TEST_F(VehicleTowers, ABoatBuiltWithTheHeroInWaterTakesItAboardAndItsHits) {
  startVehicles();
  // In the water before the boat exists, so boarding has to come from the boat's own start and not
  // from a change of the water state.
  hero->setInWater(true);
  auto b = boat();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(gm->getBoat(), b);
  EXPECT_TRUE(b->bOnHero) << "aboard on entering Normal";
  EXPECT_FALSE(heroShown());
  EXPECT_FLOAT_EQ(boatSpeed(), TowerBoat::kSpeedBonus);
  const float heroHp = hero->curHp();
  // Aimed at the hero but passed on to the boat through the hero's onHurt callback.
  hero->hurt(30, 1, 0);
  EXPECT_FLOAT_EQ(hero->curHp(), heroHp) << "the hero takes none";
  EXPECT_LT(b->curHp(), 100);
  // Aboard, the boat rides where the hero is and faces its way.
  hero->setPosition({-2, 1});
  runFrames(1);
  EXPECT_NEAR(Vector2::distance(b->position(), hero->viewObject->transform()->position().xy()), 0, 1e-4f);
  hero->mover->direction = {-1, 0.5f};
  // A step of 0 applies the facing without letting time pass. A negative x scale means facing
  // left.
  b->updateNormal(0);
  EXPECT_LT(b->viewScale.x, 0);
  hero->mover->direction = {0, 1};
  // The direction now has no sideways part, so there is nothing to turn to and the last facing
  // stays.
  b->updateNormal(0);
  EXPECT_LT(b->viewScale.x, 0) << "straight up keeps the facing";
}

TEST_F(VehicleTowers, SteppingOutOfTheWaterPutsTheHeroDownAndRefillsTheBoat) {
  startVehicles();
  auto b = boat();
  EXPECT_FALSE(b->bOnHero) << "on dry land nobody boards";
  // The boat is already in its Normal state, so the test boards by hand.
  hero->setInWater(true);
  b->onHero();
  hero->hurt(30, 1, 0);
  ASSERT_LT(b->curHp(), 100);
  // Only the water state changes here; the callback the boat left on the hero does the rest. Both
  // callbacks must be gone afterwards, or later hits would still be sent to the boat.
  hero->setInWater(false);
  EXPECT_FALSE(b->bOnHero);
  EXPECT_FLOAT_EQ(b->curHp(), 100);
  EXPECT_TRUE(heroShown());
  EXPECT_FALSE(hero->onHurt);
  EXPECT_FALSE(hero->onWaterStateChange);
  EXPECT_FLOAT_EQ(boatSpeed(), 0);
}

TEST_F(VehicleTowers, ABoatSunkAboardPutsTheHeroDownBeforeItGoes) {
  startVehicles();
  hero->setInWater(true);
  auto b = boat();
  ASSERT_TRUE(b->bOnHero);
  const float heroHp = hero->curHp();
  // More than the boat's 100 hp. The hit, the sinking and the removal happen inside this one call
  // with no frame between, so the hero has to be put down before the boat is disposed.
  hero->hurt(1000, 1, 0);
  EXPECT_FLOAT_EQ(hero->curHp(), heroHp) << "the sinking hit was the boat's";
  EXPECT_FALSE(listed(b.get())) << "removed at once";
  EXPECT_EQ(gm->getBoat(), nullptr);
  EXPECT_FALSE(b->bOnHero);
  EXPECT_TRUE(heroShown());
  EXPECT_FALSE(hero->onHurt);
  EXPECT_FLOAT_EQ(boatSpeed(), 0);
}

TEST_F(VehicleTowers, TheBattlesEndAndTheRoleSwitchPutTheHeroDown) {
  startVehicles();
  hero->setInWater(true);
  auto b = boat();
  // Puts the hero down and leaves the boat in place, so it can be boarded again for the second way
  // out, its removal.
  BattleSeams::boatOffHero(*hero);
  EXPECT_FALSE(b->bOnHero);
  EXPECT_TRUE(heroShown());
  b->onHero();
  gm->removeTower(*b);
  EXPECT_FALSE(b->bOnHero) << "disposed aboard";
  EXPECT_FALSE(hero->onHurt);
}

TEST_F(VehicleTowers, WithoutAHeroTheBoatStaysAshore) {
  startVehicles();
  auto b = boat();
  hero->dispose();
  gm->hero.reset();
  hero.reset();
  // Boarding and stepping off are both called without a hero and must change nothing.
  b->onHero();
  EXPECT_FALSE(b->bOnHero);
  b->offHero();
  runFrames(5);
  EXPECT_EQ(b->fsm.getState(), EntityBuilding::BuildingState::Normal);
}

TEST_F(VehicleTowers, AshoreTheBoatDriftsHomeAtTwoUnitsASecondAndSnaps) {
  startVehicles();
  auto b = boat({3, 0});
  // The offset from home is (3, 4), a distance of 5. 60 frames cover 2 of it and leave 3; 90 more
  // cover the rest, and the exact comparison needs the final snap.
  b->setPosition({6, 4});  // 5 from home
  runFrames(60);
  EXPECT_NEAR(Vector2::distance(b->position(), {3, 0}), 3, 0.05f);
  runFrames(90);
  EXPECT_EQ(b->position(), (Vector2{3, 0})) << "snapped home";
}

TEST_F(VehicleTowers, FlightsOfFifteenAndFiveUnitsTakeTwoSecondsAndOne) {
  startVehicles();
  auto p = build<TowerFeiJi>("plane", {0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gm->getPlane(), p);
  // Checked on both sides of the arrival: 108 frames are 1.8 s, 122 about 2.03 s. The second
  // flight does the same with 50 frames (0.83 s) and 62 (1.03 s). Three times the distance takes
  // only twice the time, so the duration isn't proportional to it.
  p->moveTo({15, 0});
  runFrames(108);
  EXPECT_LT(p->position().x, 14.8f);
  runFrames(14);
  EXPECT_NEAR(p->position().x, 15, 1e-3f);
  p->moveTo({15, 5});
  runFrames(50);
  EXPECT_LT(p->position().y, 4.8f);
  runFrames(12);
  EXPECT_NEAR(p->position().y, 5, 1e-3f);
}

TEST_F(VehicleTowers, APlaneFliesBesideItsTargetAndSwitchesToAMonsterNextToIt) {
  startVehicles();
  auto a = enemy({4, 0});
  auto p = build<TowerFeiJi>("plane", {0, 0});
  runFrames(1);
  EXPECT_EQ(p->subState, PlaneState::MoveToTarget);
  EXPECT_EQ(p->target.inst(), a);
  EXPECT_EQ(order(*p), TowerFeiJi::kChaseOrder) << "above the ground objects while chasing";
  runFrames(90);
  // The place to hover is 1 to the left of the target and 1.5 above it: (4 - 1, 0 + 1.5).
  EXPECT_NEAR(Vector2::distance(p->position(), {3, 1.5f}), 0, 1e-3f) << "left of a target on its right";
  EXPECT_GT(p->viewScale.x, 0);
  // Its weapons find only what stands at the aim point.
  std::vector<EntityRole*> found;
  p->findNearestEnemy(100, 5, found);
  EXPECT_EQ(found, (std::vector<EntityRole*>{a.get()}));
  auto b = enemy({4.8f, 0.3f});
  // The vector still holds the first result, so a size of 1 also shows that the call replaces the
  // contents and doesn't add to them.
  p->findNearestEnemy(100, 5, found);
  EXPECT_EQ(found.size(), 1u) << "0.85 from the aim point is out of the weapons' reach";
  // The other monster was too far off for the weapons but is near enough to the aim point to be
  // the next target, so switching reaches further than shooting.
  a->dead();
  runFrames(1);
  EXPECT_EQ(p->subState, PlaneState::MoveToTarget) << "no flight home";
  EXPECT_EQ(p->target.inst(), b);
  b->dead();
  // No monster is left, so the plane turns home; two seconds are enough for that short flight,
  // after which the drawing order drops back.
  runFrames(1);
  EXPECT_EQ(p->subState, PlaneState::MoveToOrigin);
  runFrames(120);
  EXPECT_NEAR(Vector2::distance(p->position(), {0, 0}), 0, 1e-3f);
  EXPECT_EQ(order(*p), TowerFeiJi::kHomeOrder);
}

TEST_F(VehicleTowers, AChaseLeadingMoreThanEightFromHomeTurnsBackAtTheNextCheck) {
  startVehicles();
  auto m = enemy({4, 0});
  auto p = build<TowerFeiJi>("plane", {0, 0});
  runFrames(90);
  ASSERT_EQ(p->target.inst(), m);
  // Moves the current target well beyond the plane's radius of 5 and the leash of 8, so following
  // it has to break the leash.
  m->setBornPosition({16, 0});
  int framesPastLeash = -1;
  // Limited to 600 frames, 10 s, so a plane that never turned back would fail the test and not
  // hang it.
  for (int i = 0; i < 600 && p->subState == PlaneState::MoveToTarget; ++i) {
    runFrames(1);
    // The count stays at -1 until the plane is first beyond the leash, and that frame already
    // counts as 1. The limit of 61 is therefore one second of frames plus that one, and a value
    // above 0 proves that the leash really was passed.
    if (framesPastLeash < 0 && Vector2::distance(p->position(), {0, 0}) > TowerFeiJi::kLeash) framesPastLeash = 0;
    if (framesPastLeash >= 0) ++framesPastLeash;
  }
  EXPECT_EQ(p->subState, PlaneState::MoveToOrigin);
  EXPECT_GT(framesPastLeash, 0);
  EXPECT_LE(framesPastLeash, 61) << "at most a second past the leash";
  // The target is let go as well, although the monster is still alive.
  EXPECT_EQ(p->target.inst(), nullptr);
}

}  // namespace
