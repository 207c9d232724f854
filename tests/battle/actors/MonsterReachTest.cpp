// Monsters walk on to the hero from anywhere inside map 1: neither the map's physics nor the mover
// holds a lone monster back far from the origin. (Two monsters that meet head-on on one line push
// each other to a standstill; that is the crowd's physics, not a place on the map.)
#include <gtest/gtest.h>

#include <cmath>

#include "tests/battle/actors/MonsterFixture.h"

namespace {

using monster_test::MoveType;
using MonsterReach = monster_test::MonsterTest;

TEST_F(MonsterReach, AFarMonsterClosesInOnTheHeroAtTheOrigin) {
  start();
  hero->setPosition({0, 0});
  constexpr float kSpeed = 4;  // the "fast" row
  constexpr int kStep = 30;    // frames between looks
  for (platform::Vector2 from : {platform::Vector2{40, 0}, platform::Vector2{0, 40}, platform::Vector2{-40, -20}}) {
    SCOPED_TRACE(testing::Message() << "from " << from.x << "," << from.y);
    auto m = standing(from, "fast");
    m->setMoveType(static_cast<int>(MoveType::Follow));
    auto gap = [&] { return (m->position() - hero->position()).magnitude(); };
    // Walking straight in takes distance / speed; half as long again covers the start and the turn.
    const int budget = static_cast<int>(std::ceil(from.magnitude() / kSpeed * 1.5f * 60));
    float last = gap();
    int frames = 0;
    while (gap() >= 2 && frames < budget) {
      runFrames(kStep);
      frames += kStep;
      // Never held anywhere on the way: each look finds it at least a quarter of its walk closer.
      EXPECT_LT(gap(), last - kSpeed * kStep / 60.0f / 4) << "held at " << m->position().x << "," << m->position().y;
      last = gap();
    }
    EXPECT_LT(gap(), 2) << "still " << gap() << " away after " << frames << " frames";
    m->remove(0);
    runFrames(2);
  }
}

}  // namespace
