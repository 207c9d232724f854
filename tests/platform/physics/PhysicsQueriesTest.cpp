// Ray casts and overlap queries: inside starts, layer masks, triggers, nearest first.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Rays, points and circles are put to the physics world directly, with no frame run in between, so
// new colliders must be found as soon as they are added. Most tests place a few shapes at round
// coordinates so that the expected hit or distance can be worked out by hand, and use layer masks
// to separate shapes that share a place. The last two cover the limits: a transform moved since
// the last sync, and a scene with no world at all.
class PhysicsQueries : public PhysicsTest {};

TEST_F(PhysicsQueries, ARayStartingInsideATrapObsBoxHitsItAtDistanceZero) {
  GameObject* trap = object("trap", "TrapObs", {0, 0});
  box(trap, {1, 1});
  int mask = Layers::getMask({"TrapObs"});
  // The building check under the hero: 0.3 to the right, from inside.
  RaycastHit2D hit = Physics2D::raycast({0.1f, 0.1f}, {1, 0}, 0.3f, mask);
  // The unit box spans -0.5 to 0.5 on both axes, so the start (0.1, 0.1) is inside it. The hit is
  // then the start point itself, not the far edge.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), trap);
  EXPECT_FLOAT_EQ(hit.distance, 0);
  EXPECT_FLOAT_EQ(hit.point.x, 0.1f);
  // The tap's ray from the camera: no direction in the plane, the start point alone.
  EXPECT_TRUE(Physics2D::raycast({-0.2f, 0.3f}, {0, 0}, 100, mask));
  // With no direction the length of 100 reaches nothing: (3, 0) is outside the box and stays a
  // miss.
  EXPECT_FALSE(Physics2D::raycast({3, 0}, {0, 0}, 100, mask));
}

TEST_F(PhysicsQueries, ARayFindsTheNearestColliderOfItsMaskOnly) {
  // The farther target is created first, so an answer in order of creation would fail.
  GameObject* far = object("far", "Monster", {5, 0});
  box(far, {1, 1});
  GameObject* near = object("near", "Monster", {2, 0});
  circle(near, 0.5f, true);  // triggers count
  GameObject* other = object("other", "Hero", {1, 0});
  circle(other, 0.5f);
  int mask = Layers::getMask({"Monster"});
  RaycastHit2D hit = Physics2D::raycast({0, 0}, {2, 0}, 10, mask);  // the direction's length does not matter
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), near);
  // The circle at x = 2 with radius 0.5 begins at 1.5. Distance is in world units even though the
  // direction has length 2, and the normal points back at the start.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 1.4f, mask)) << "too short";
  std::vector<RaycastHit2D> all;
  // The count is asserted because the entries are indexed below. Sorted by distance they are other
  // at 0.5, near at 1.5 and far at 4.5.
  ASSERT_EQ(PhysicsWorld::current()->raycastAll({0, 0}, {1, 0}, 10, Physics2D::kAllLayers, all), 3);
  EXPECT_EQ(all[0].collider->gameObject(), other);
  EXPECT_EQ(all[2].collider->gameObject(), far);
}

TEST_F(PhysicsQueries, APointQueryOnTheShopMaskFindsATriggerAndSkipsOtherLayers) {
  GameObject* shop = object("shop", "Shop", {0, 0});
  box(shop, {2, 2}, true);
  GameObject* monster = ball("monster", "Monster", {0, 0}, 0.5f);
  int shopMask = Layers::getMask({"Shop"});
  // The point lies in both the shop's box and the monster's circle, about 0.28 from the centre, so
  // the mask alone decides which is returned.
  EXPECT_EQ(Physics2D::overlapPoint({0.2f, 0.2f}, shopMask), shop->getComponent<Collider2D>());
  EXPECT_EQ(Physics2D::overlapPoint({0.2f, 0.2f}, Layers::getMask({"Monster"})), monster->getComponent<Collider2D>());
  std::vector<Collider2D*> all;
  EXPECT_EQ(Physics2D::overlapPointAll({0.2f, 0.2f}, Physics2D::kAllLayers, all), 2);
  // This point is still within the shop's box but about 1.27 from the centre, beyond the circle's
  // 0.5.
  EXPECT_EQ(Physics2D::overlapPoint({0.9f, 0.9f}, Layers::getMask({"Monster"})), nullptr) << "outside the circle";
  EXPECT_EQ(Physics2D::overlapPoint({3, 3}, shopMask), nullptr);
}

TEST_F(PhysicsQueries, ACircleQueryFindsWhatItTouches) {
  GameObject* a = object("a", "Monster", {1, 0});
  circle(a, 0.5f);
  GameObject* b = object("b", "Monster", {3, 0});
  box(b, {1, 1});
  std::vector<Collider2D*> found;
  // The query reaches x = 0.6: a begins at 0.5 and is touched, b begins at 2.5 and is not.
  EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 0.6f, Physics2D::kAllLayers, found), 1);
  // Centred at 2 it covers 1.4 to 2.6, overlapping a's edge at 1.5 and b's edge at 2.5 by 0.1
  // each.
  EXPECT_EQ(Physics2D::overlapCircleAll({2, 0}, 0.6f, Physics2D::kAllLayers, found), 2);
  EXPECT_EQ(Physics2D::overlapCircle({2, 0}, 0.6f, Layers::getMask({"Hero"})), nullptr);
}

TEST_F(PhysicsQueries, ShapesMovedByCodeAreFoundAfterTheStepOrASync) {
  GameObject* a = object("a", "Monster", {0, 0});
  circle(a, 0.5f);
  a->transform()->setPosition({5, 0, 0});
  EXPECT_TRUE(Physics2D::overlapPoint({0, 0})) << "the world still has the old place";
  // Queries read the world's shapes, not the transforms, so code that moves an object and queries
  // before the next step has to sync first.
  Physics2D::syncTransforms();
  EXPECT_FALSE(Physics2D::overlapPoint({0, 0}));
  EXPECT_TRUE(Physics2D::overlapPoint({5, 0}));
}

TEST_F(PhysicsQueries, NothingIsFoundWithoutAWorld) {
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}));
  EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);
  // Asked last, so that a world made by either query above would show up here.
  EXPECT_EQ(PhysicsWorld::find(), nullptr) << "a query makes no world";
}

}  // namespace
}  // namespace physics_test
