// Stepping: fixed steps of scaled time, the world switch, tile walls, body type switches, and the
// transforms written back.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Tilemap.h"
#include "tests/platform/physics/PhysicsFixture.h"

// Box2D's own count of the time-of-impact computations of its continuous pass.
extern int b2_toiCalls;

namespace physics_test {
namespace {

class PhysicsStepping : public PhysicsTest {};

TEST_F(PhysicsStepping, TimeScaleTwoGivesTwoStepsAFrameAndZeroNone) {
  GameObject* m = object("m", "Monster", {0, 0});
  body(m)->setVelocity({6, 0});
  circle(m, 0.5f);
  auto world = PhysicsWorld::find();
  ASSERT_TRUE(world);
  struct Case {
    float scale;
    int steps;
    float moved;
  };
  for (const Case& c : {Case{1, 1, 0.1f}, Case{2, 2, 0.2f}, Case{0.5f, 1, 0.1f}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.scale);
    Time::setTimeScale(c.scale);
    // Half speed steps every other frame; two frames cover one step.
    int frames = c.scale == 0.5f ? 2 : 1;
    int64_t before = world->stepCount();
    float x = m->transform()->position().x;
    runFrames(frames);
    EXPECT_EQ(world->stepCount() - before, c.steps);
    EXPECT_NEAR(m->transform()->position().x - x, c.moved, 1e-4f);
  }
}

TEST_F(PhysicsStepping, WithTheWorldSwitchOffNothingMovesAndNoEventComes) {
  GameObject* m = object("m", "Monster", {0, 0});
  body(m)->setVelocity({6, 0});
  circle(m, 0.5f);
  record(m);
  GameObject* b = ball("b", "HeroBullet", {10, 0}, 0.2f, true);
  runFrames(1);
  Physics2D::setAutoSimulation(false);
  Vector3 at = m->transform()->position();
  b->transform()->setPosition(at);
  runFrames(10);
  EXPECT_EQ(m->transform()->position(), at);
  EXPECT_TRUE(contacts.empty());
  Physics2D::setAutoSimulation(true);
  b->transform()->setPosition(m->transform()->position());
  runFrames(1);
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger enter b"}));
  EXPECT_GT(m->transform()->position().x, at.x) << "kept its velocity";
}

TEST_F(PhysicsStepping, ACircleDrivenIntoAFilledTileCellStops) {
  // A wall column at x = 3..4 (cells of 1), rows -2..2.
  GameObject* wall = object("wall", "Wall", {0, 0});
  auto map = wall->addComponent<render::Tilemap>();
  for (int y = -2; y <= 2; ++y) map->setTile({3, y, 0});
  wall->addComponent<TilemapCollider2D>();
  GameObject* m = object("m", "Monster", {0, 0.5f});
  Rigidbody2D* rb = body(m);
  circle(m, 0.5f);
  record(m);
  for (int i = 0; i < 120; ++i) {
    rb->setVelocity({4, 0});  // a mover pushing on every frame
    runFrames(1);
  }
  EXPECT_LT(m->transform()->position().x, 2.55f);
  EXPECT_GT(m->transform()->position().x, 2.4f);
  EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "m collision enter wall"), 1) << "one wall, one enter";
  // A change of the cells reaches the shapes: without the column the way is free.
  map->clearAllTiles();
  for (int i = 0; i < 30; ++i) {
    rb->setVelocity({4, 0});
    runFrames(1);
  }
  EXPECT_GT(m->transform()->position().x, 3.5f);
  EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "m collision exit wall"), 1);
}

TEST_F(PhysicsStepping, ABodyCaughtOnTheSeamOfTwoWallTilesCostsTheStepNoSubSteps) {
  // Cells (3, -1) and (3, 0) meet along y = 0; a monster spawned there pushes towards the top.
  // Each tile pushes it back towards the other, so it stays, and with Box2D's continuous pass on
  // every step ran up to eight time-of-impact sub-steps for it, each rescanning every contact.
  GameObject* wall = object("wall", "Wall", {0, 0});
  auto map = wall->addComponent<render::Tilemap>();
  map->setTile({3, -1, 0});
  map->setTile({3, 0, 0});
  wall->addComponent<TilemapCollider2D>();
  GameObject* m = object("m", "Monster", {3.5f, 0});
  Rigidbody2D* rb = body(m);
  circle(m, 0.22f);
  const int before = b2_toiCalls;
  for (int i = 0; i < 30; ++i) {
    rb->setVelocity({-0.6f, 1});  // a follower heading for a hero up and to the left
    runFrames(1);
  }
  EXPECT_EQ(b2_toiCalls - before, 0);
}

TEST_F(PhysicsStepping, ABodySwitchedKinematicAndBackIsPushedAgain) {
  GameObject* pusher = object("pusher", "Monster", {-1.2f, 0});
  Rigidbody2D* p = body(pusher);
  circle(pusher, 0.5f);
  GameObject* target = object("target", "Monster", {0, 0});
  Rigidbody2D* t = body(target);
  circle(target, 0.5f);
  auto push = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      p->setVelocity({2, 0});
      runFrames(1);
    }
  };
  t->setBodyType(RigidbodyType2D::Kinematic);
  push(30);
  EXPECT_NEAR(target->transform()->position().x, 0, 1e-4f) << "a kinematic body is not pushed";
  t->setBodyType(RigidbodyType2D::Dynamic);
  push(30);
  EXPECT_GT(target->transform()->position().x, 0.3f);
}

TEST_F(PhysicsStepping, CodeWrittenPlacesReachTheBodyAndTheStepWritesBack) {
  GameObject* m = object("m", "Monster", {0, 0});
  Rigidbody2D* rb = body(m);
  circle(m, 0.5f);
  m->transform()->setPosition({3, 4, 7});
  runFrames(1);
  EXPECT_EQ(rb->position(), (Vector2{3, 4}));
  rb->setVelocity({0, -6});
  runFrames(1);
  EXPECT_NEAR(m->transform()->position().y, 3.9f, 1e-4f);
  EXPECT_FLOAT_EQ(m->transform()->position().z, 7) << "z is the object's own";
  // A body under a moving parent follows the parent's move.
  GameObject* parent = object("parent", "Default", {0, 0});
  m->setParent(parent, true);
  rb->setVelocity({0, 0});
  parent->transform()->setPosition({1, 0, 0});
  runFrames(1);
  EXPECT_NEAR(rb->position().x, 4, 1e-4f);
}

TEST_F(PhysicsStepping, ACollidersShapeGoesWithTheBodyAboveIt) {
  GameObject* root = object("root", "Monster", {0, 0});
  GameObject* child = GameObject::create("child", root).get();
  child->setLayer(layer("Monster"));
  child->transform()->setLocalPosition({1, 0, 0});
  CircleCollider2D* c = circle(child, 0.25f);
  EXPECT_EQ(c->attachedRigidbody(), nullptr) << "static until a body comes";
  Rigidbody2D* rb = body(root);
  EXPECT_EQ(c->attachedRigidbody(), rb);
  rb->setVelocity({6, 0});
  runFrames(1);
  EXPECT_NEAR(c->bounds().center().x, 1.1f, 1e-3f);
  // Moved under another object without a body: static again, where it stands.
  GameObject* elsewhere = object("elsewhere", "Default", {0, 0});
  child->setParent(elsewhere, true);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  EXPECT_EQ(rb->attachedColliders().size(), 0u);
  EXPECT_NEAR(c->bounds().center().x, 1.1f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
