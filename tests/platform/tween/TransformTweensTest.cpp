/*
 * Tweens move, rotate, scale, punch and shake the transforms of game objects, with durations
 * turned into frame counts at 60 frames a second. The tests compare the transform with its
 * expected end after that many frames. They also check that tweens can be killed through their
 * transform and that they end without completing when its object is destroyed.
 */
#include "platform/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

using namespace platform;
namespace tw = platform::tween;

class TransformTweens : public testing_support::GameTest {};

TEST_F(TransformTweens, MoveRotateAndScaleReachTheirEnds) {
  auto parent = GameObject::create("parent");
  parent->transform()->setPosition({10, 0, 0});
  auto go = GameObject::create("node", parent.get());
  Transform* t = go->transform();
  // The target is in world space: with the parent at x = 10, a world x of 12 is a local x of 2.
  tw::move(t, {12, 3, 0}, 0.5f);
  tw::localRotate(t, {0, 0, 90}, 0.5f);
  tw::scale(t, 2.0f, 0.5f);
  runFrames(30);
  EXPECT_NEAR(t->position().x, 12, 1e-4);
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(t->localEulerAngles().z, 90, 1e-2);
  EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TransformTweens, LocalAxisAddTurnsOnTopOfTheStartRotation) {
  auto go = GameObject::create("finger");
  Transform* t = go->transform();
  t->setLocalEulerAngles({0, 0, 45});
  // 0.4 s is 24 frames: the first loop adds 30 to 45 and reaches 75, and the second swings back to
  // 45.
  tw::localRotate(t, {0, 0, 30}, 0.4f, tw::RotateMode::LocalAxisAdd).setLoops(2, tw::LoopType::Yoyo);
  runFrames(24);
  EXPECT_NEAR(t->localEulerAngles().z, 75, 1e-2);
  runFrames(24);
  EXPECT_NEAR(t->localEulerAngles().z, 45, 1e-2);
}

TEST_F(TransformTweens, KillByTransformAndDestroyedObjectsEndSilently) {
  auto a = GameObject::create("a");
  auto b = GameObject::create("b");
  int completes = 0;
  tw::localMoveY(a->transform(), 1.0f, 1.0f).onComplete([&] { ++completes; });
  tw::punchScale(a->transform(), {0.5f, -0.4f, 0}, 1.0f, 5, 1).onComplete([&] { ++completes; });
  tw::shakePosition(b->transform(), 1.0f, 0.1f, 20).onComplete([&] { ++completes; });
  runFrames(5);
  // The shake belongs to b, so it is not counted here and ends through the destroy that follows.
  EXPECT_EQ(tw::kill(a->transform()), 2);
  GameObject::destroy(b.get());
  runFrames(120);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(tw::activeCount(), 0);
}

TEST_F(TransformTweens, ShakeOfTheCameraReturnsToItsRest) {
  auto cam = GameObject::create("camera");
  Transform* t = cam->transform();
  float furthest = 0;
  tw::shakePosition(t, 0.1f, 0.1f, 20, 90, false, true).onUpdate([&] {
    furthest = std::max(furthest, t->localPosition().magnitude());
  });
  // 0.1 s is 6 frames, so the shake has just ended and the position must be exactly at rest.
  runFrames(6);
  EXPECT_GT(furthest, 0);
  EXPECT_EQ(t->localPosition(), Vector3::zero());
}
