// The monsters' movers: the fixed line's stop, knock-back under a zero move scale, the follower's
// turn rate and what reset keeps.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/MoveLine.h"
#include "battle/actors/MoveNone.h"
#include "battle/actors/MoveRbFollow.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace {

using monster_test::MoveType;
using Movers = monster_test::MonsterTest;

// The mover compares the distance left with its speed per second, not with one frame's step. The
// "fast" monster moves at 4: the first target is 3 away, so it stops at once, and the second is 5
// away, so it walks at full speed.
TEST_F(Movers, AFixedMoverWithinItsSpeedStopsAtOnce) {
  start();
  auto near = standing({0, 4}, "fast");
  near->setMoveType(static_cast<int>(MoveType::Fixed), {3, 4, 0});
  near->mover->onUpdate(1 / 60.0f);
  EXPECT_EQ(near->mover->direction, platform::Vector2::zero());
  EXPECT_FALSE(near->mover->isMoving);
  EXPECT_EQ(velocity(*near), platform::Vector2::zero());

  auto far = standing({0, -4}, "fast");
  far->setMoveType(static_cast<int>(MoveType::Fixed), {5, -4, 0});
  far->mover->onUpdate(1 / 60.0f);
  EXPECT_TRUE(far->mover->isMoving);
  EXPECT_NEAR(velocity(*far).x, 4, 1e-4);
}

// An update sends the body off with the knock-back as it stands and only then reduces it. From 4,
// a line mover shows 4 and then 2, a follower 4 and then 3.68.
TEST_F(Movers, WithMoveScaleZeroOnlyTheKnockBackMovesAndItDecays) {
  start();
  struct Case {
    MoveType type;
    float keep;  // share of the knock-back left after one update
  };
  for (const Case& c : {Case{MoveType::Line, 0.5f}, Case{MoveType::Follow, 0.92f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto m = standing({0, 3});
    m->setMoveType(static_cast<int>(c.type), {5, 3, 0});
    // A scale of 0 removes the walking part of the velocity, so what is measured below is the
    // knock-back alone.
    m->mover->setMoveScale(MoveScaleValueId::BuffFrozen, 0);
    m->mover->repelDirection = {4, 0};
    m->mover->onUpdate(1 / 60.0f);
    EXPECT_NEAR(velocity(*m).x, 4, 1e-4);
    EXPECT_NEAR(m->mover->repelDirection.x, 4 * c.keep, 1e-4);
    m->mover->onUpdate(1 / 60.0f);
    EXPECT_NEAR(velocity(*m).x, 4 * c.keep, 1e-4);
    EXPECT_NEAR(velocity(*m).y, 0, 1e-4);
  }
}

TEST_F(Movers, AFollowerBehindTheHeroTurnsAroundInEighteenUpdates) {
  start();
  hero->setPosition({0, 0});
  auto m = standing({3, 0});
  m->setMoveType(static_cast<int>(MoveType::Follow));
  auto& follow = static_cast<MoveRbFollow&>(*m->mover);
  // Pointing straight away from the hero, who is at the left, makes this the longest possible
  // turn: 180 degrees.
  follow.direction = {1, 0};
  // The first update only finds the hero.
  follow.onUpdate(1 / 60.0f);
  ASSERT_TRUE(follow.target);
  EXPECT_EQ(follow.direction, (platform::Vector2{1, 0}));
  // Eighteen updates for 180 degrees is about 10 each. After 17 the direction is near 170 degrees,
  // with x about -0.985, which is still above -0.99; the next update completes the turn.
  for (int i = 0; i < 17; ++i) follow.onUpdate(1 / 60.0f);
  EXPECT_GT(follow.direction.x, -0.99f) << "turned around too early";
  follow.onUpdate(1 / 60.0f);
  EXPECT_NEAR(follow.direction.x, -1, 1e-4);
  EXPECT_NEAR(follow.direction.y, 0, 1e-3);
  // Turning must not change the length: the direction is used as a unit vector, so a shorter or
  // longer one would change the walking speed.
  EXPECT_NEAR(follow.direction.magnitude(), 1, 1e-4);
}

TEST_F(Movers, ADeadFollowerSlidesOnItsDecayingKnockBack) {
  start();
  auto m = standing({0, 3});
  m->setMoveType(static_cast<int>(MoveType::Follow));
  // Only the flag is set, without dead(), so the test sees the mover's branch for a dead monster
  // and no other effect of dying.
  m->isDead = true;
  m->mover->repelDirection = {6, 0};
  // The position is read with no frame run after this call, so a dead follower is moved by the
  // update itself and not by the physics step.
  m->mover->onUpdate(0.5f);
  // 6 x 0.9 for 0.5 s, then the usual 8 % off.
  EXPECT_NEAR(m->position().x, 2.7f, 1e-4);
  // Both factors stay in the stored value: 6 x 0.9 x 0.92 leaves 4.968 for the next update.
  EXPECT_NEAR(m->mover->repelDirection.x, 6 * 0.9f * 0.92f, 1e-4);
}

// Direction and knock-back survive a reset, so a mover that is reset in use does not lose its
// heading or a running push. The scale slots are cleared, or a slow from before would carry over.
TEST_F(Movers, ResetKeepsDirectionAndKnockBackAndClearsTheSlots) {
  start();
  auto m = standing({0, 3});
  for (auto type : {MoveType::Line, MoveType::Follow}) {
    m->setMoveType(static_cast<int>(type), {5, 3, 0});
    MoveBase& mover = *m->mover;
    mover.direction = {0, 1};
    mover.repelDirection = {1, 1};
    mover.setMoveScale(MoveScaleValueId::BuffCold, 0.5f);
    mover.reset(m.get());
    EXPECT_EQ(mover.direction, (platform::Vector2{0, 1}));
    EXPECT_EQ(mover.repelDirection, (platform::Vector2{1, 1}));
    EXPECT_FLOAT_EQ(mover.moveScale.value(), 1);
  }
}

TEST_F(Movers, MoversComeFromTheSharedPoolByKindAndImmuneMonstersIgnoreSlows) {
  start([](platform::Json& d) { d["role_db"]["1001"]["bImmunity"] = true; });
  auto m = standing({0, 3});
  m->setMoveType(static_cast<int>(MoveType::Line), {5, 3, 0});
  // Kept as an address only, to recognise the same object when the pool hands it out again.
  MoveBase* line = m->mover.get();
  EXPECT_NE(dynamic_cast<MoveLine*>(line), nullptr);
  m->mover->setMoveScale(MoveScaleValueId::BuffCold, 0);
  // For an immune monster setMoveScale changes nothing: the scale stays 1 even though a full stop
  // was asked for.
  EXPECT_FLOAT_EQ(m->mover->moveScale.value(), 1);
  // Back to the pool and out again for the next line monster.
  m->setMoveType(static_cast<int>(MoveType::Origin));
  EXPECT_NE(dynamic_cast<MoveNone*>(m->mover.get()), nullptr);
  auto other = standing({0, -3});
  other->setMoveType(static_cast<int>(MoveType::Line), {5, -3, 0});
  // Another monster receives the very mover the first gave back, so movers must not keep state
  // that belongs to one monster.
  EXPECT_EQ(other->mover.get(), line);
}

}  // namespace
