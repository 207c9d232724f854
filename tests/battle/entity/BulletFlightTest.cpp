// Bullet flight: straight steps, homing turns, fixed points, the kept sprite rotation, the bullet
// square, and line bullets between two bullets.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/GameObject.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::BulletTest;
using bullet_test::kDt;

// Degrees from a to b, counter-clockwise positive.
float degreesBetween(platform::Vector2 a, platform::Vector2 b) {
  // The cross product over the dot product gives a signed angle, so neither vector needs unit
  // length: from (1, 0) to (0, 1) the cross is 1 and the dot 0, which is 90 degrees.
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * platform::kRad2Deg;
}

float viewAngle(EntityBullet& b) { return b.transform()->eulerAngles().z; }

using BulletFlight = BulletTest;

TEST_F(BulletFlight, SpeedZeroStaysPutAndTurnsOnlyWhenItsDirectionIsSet) {
  auto b = bullet("still", {1, 1});
  b->resetDirection({0, 1});
  EXPECT_NEAR(viewAngle(*b), 90, 1e-3);
  // Update is called by hand, without frames, so no physics contact or bullet pass can interfere.
  for (int i = 0; i < 10; ++i) b->Update(kDt);
  EXPECT_EQ(b->position(), (platform::Vector2{1, 1}));
  EXPECT_NEAR(viewAngle(*b), 90, 1e-3);
  b->resetDirection({-1, 0});
  EXPECT_NEAR(viewAngle(*b), 180, 1e-3);
}

TEST_F(BulletFlight, HomingTurnsAtMostOneDegreePerUpdateFromTheFirstUpdateOnFirstUse) {
  auto target = monster({0, 5});
  auto b = bullet("trk");
  b->setTarget(target.get());
  EXPECT_NEAR(degreesBetween({0, 1}, b->direction), 0, 1e-3) << "aimed straight at the target";
  // From the origin the target now lies about 1 degree above the x axis, some 89 degrees clockwise
  // of the bullet's heading. A turn of exactly -1 therefore shows the cap, not the arrival.
  target->setPosition({5, 0.1f});
  platform::Vector2 before = b->direction;
  b->Update(kDt);
  EXPECT_NEAR(degreesBetween(before, b->direction), -1, 1e-3);
  before = b->direction;
  b->Update(kDt);
  EXPECT_NEAR(degreesBetween(before, b->direction), -1, 1e-3);
}

TEST_F(BulletFlight, AReusedHomingBulletStartsTurningAfterTwoTenthsOfASecond) {
  auto first = bullet("trk");
  first->dead();
  // The pass must run before the next request, because dead() alone leaves the bullet in the
  // battle's list.
  gm->bulletList->DoForeach();  // back to its pool
  auto target = monster({5, 0.5f});
  auto b = bullet("trk");
  ASSERT_EQ(b, first) << "the pool hands the same bullet out again";
  b->resetDirection({0, 1});
  b->setTarget(target.get());
  // setTarget aims the bullet straight at the role, so the direction is set back to up afterwards.
  // Otherwise there would be no turn left to observe.
  b->resetDirection({0, 1});
  int firstTurn = -1;
  for (int i = 1; i <= 20 && firstTurn < 0; ++i) {
    const platform::Vector2 before = b->direction;
    b->Update(kDt);
    if (std::abs(degreesBetween(before, b->direction)) > 1e-3f) firstTurn = i;
  }
  // 0.2 s at 1/60 s per update is 12 updates; rounding in the summed time may push the first turn
  // to the 13th.
  EXPECT_GE(firstTurn, 12);
  EXPECT_LE(firstTurn, 13);
}

TEST_F(BulletFlight, ADeadTargetLeavesItFlyingStraightWithTrackingOff) {
  auto target = monster({3, 3});
  auto b = bullet("trk");
  b->setTarget(target.get());
  const platform::Vector2 dir = b->direction;
  target->dead();
  b->Update(kDt);
  EXPECT_FALSE(b->bulletData.bTrack);
  EXPECT_EQ(b->targetRole(), nullptr);
  // Moving the dead role to the other side would bend the path if the bullet still followed it.
  target->setPosition({-3, 3});
  for (int i = 0; i < 5; ++i) b->Update(kDt);
  EXPECT_EQ(b->direction, dir);
  // The bullet started at the origin, so its position doubles as the direction it has travelled.
  EXPECT_NEAR(degreesBetween(dir, b->position()), 0, 1e-2) << "along its last direction";
}

TEST_F(BulletFlight, AFixedPointBulletEndsOnTheFirstUpdateWithinTheSquaredDistance) {
  auto b = bullet("fly");
  b->setTarget(platform::Vector2{1, 0});  // 0.1 per update
  EXPECT_FALSE(b->bulletData.bTrack);
  // Stays 0 if the bullet is still alive after 20 updates, so a missed arrival fails the check
  // below instead of looping on.
  int endedAt = 0;
  for (int i = 1; i <= 20 && !b->isDead; ++i) {
    b->Update(kDt);
    if (b->isDead) endedAt = i;
  }
  EXPECT_EQ(endedAt, 11) << "ten steps to the point, the eleventh finds it there";
}

TEST_F(BulletFlight, ARoleTargetOfANonHomingBulletIsWhereTheRoleStood) {
  auto target = monster({0, 2});
  auto b = bullet("fly");
  b->setTarget(target.get());
  EXPECT_TRUE(b->targetPos.enable);
  EXPECT_EQ(b->targetPos.value, (platform::Vector2{0, 2}));
  // With no role held, the bullet flies to the stored point and cannot follow later moves.
  EXPECT_EQ(b->targetRole(), nullptr);
}

TEST_F(BulletFlight, KeepDirKeepsTheSpritesRotation) {
  auto b = bullet("keep");
  b->resetDirection({0, 1});
  b->Update(kDt);
  EXPECT_NEAR(viewAngle(*b), 0, 1e-3);
  EXPECT_NEAR(b->position().y, 0.1f, 1e-4);
  // The same flight without bKeepDir is the counterpart: here the sprite turns with the direction.
  auto turned = bullet("fly");
  turned->resetDirection({0, 1});
  turned->Update(kDt);
  EXPECT_NEAR(viewAngle(*turned), 90, 1e-3);
}

TEST_F(BulletFlight, LeavingTheBulletSquareEndsItUnlessItMayLeave) {
  // The square is a corner and a size, so it spans -1 to 1 on both axes. At 0.1 per update the
  // bullet goes from 0.95 to 1.05 in the first update, and the second finds it outside.
  GameMap::screenBulletOutSide = {-1, -1, 2, 2};
  for (const char* id : {"fly", "out"}) {
    auto b = bullet(id, {0.95f, 0});
    b->resetDirection({1, 0});
    b->Update(kDt);
    EXPECT_FALSE(b->isDead) << id;
    b->Update(kDt);
    EXPECT_EQ(b->isDead, std::string(id) == "fly") << id;
  }
}

using LineBullet = BulletTest;

TEST_F(LineBullet, EndsApartStretchTheLineAlongTheSegmentBetweenThem) {
  // A slanted segment 1.6 long, at 0.5 radians, so that length and rotation are both tested. The
  // expected scale of 2 means one unit of scale covers 0.8.
  const platform::Vector2 along = platform::Vector2{1.6f * std::cos(0.5f), 1.6f * std::sin(0.5f)};
  auto a = bullet("still", {1, 1});
  auto b = bullet("still", platform::Vector2{1, 1} + along);
  DataBullet d;
  d.resetFromDb("ln");
  auto line = gm->createBulletLink("ln", *hero, d, hero.get(), static_cast<int>(BulletDataResetMode::FromDb_AtkExtends));
  line->setFromTo(a, b);
  EXPECT_NEAR(line->transform()->localScale().x, 2, 1e-4);
  // The line sits at its first end, not at the middle of the segment.
  EXPECT_NEAR(line->position().x, 1, 1e-5);
  EXPECT_NEAR(line->position().y, 1, 1e-5);
  const platform::Vector3 right = line->transform()->right();
  EXPECT_NEAR(degreesBetween(along, {right.x, right.y}), 0, 1e-2);

  // Half the segment is 0.8 long, which brings the scale down to 1 once the line updates.
  b->setPosition(platform::Vector2{1, 1} + along * 0.5f);
  line->Update(kDt);
  EXPECT_NEAR(line->transform()->localScale().x, 1, 1e-4) << "follows its ends";
}

TEST_F(LineBullet, WhenEitherEndEndsTheLineEndsOnItsNextUpdate) {
  for (int end = 0; end < 2; ++end) {
    auto a = bullet("still", {0, 0});
    auto b = bullet("still", {1, 0});
    DataBullet d;
    d.resetFromDb("ln");
    auto line = gm->createBulletLink("ln", *hero, d, hero.get(), 0);
    line->setFromTo(a, b);
    (end == 0 ? a : b)->dead();
    // An end's death does not reach the line by itself; the line notices it in its own Update.
    EXPECT_FALSE(line->isDead) << "end " << end;
    line->Update(kDt);
    EXPECT_TRUE(line->isDead) << "end " << end;
  }
}

}  // namespace
