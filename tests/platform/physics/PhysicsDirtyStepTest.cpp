// The step looks only at what was written since the last one: a body moved by its transform jumps
// there before the next step, bodies nobody wrote are left to Box2D, a layer change meets with the
// new layer's partners, and a seeded crowd replays the same contacts and places, the same as when
// every object is looked at each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/Box2DWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class PhysicsDirtyStep : public PhysicsTest {
 public:
  static WorldImpl& world() { return PhysicsWorld::current()->impl(); }
  static void place(GameObject* go, Vector2 at) { go->transform()->setPosition({at.x, at.y, 0}); }
  static Vector2 at(GameObject* go) { return go->getComponent<Rigidbody2D>()->position(); }
  std::vector<std::string> runCrowd(bool syncAll);
};

TEST_F(PhysicsDirtyStep, AWrittenBodyTeleportsAndTheOthersAreNotTouched) {
  std::vector<GameObject*> balls;
  for (int i = 0; i < 40; ++i) {
    GameObject* go = ball("b" + std::to_string(i), "Monster", {i * 3.0f, 0}, 0.5f);
    go->getComponent<Rigidbody2D>()->setVelocity({0, 1});
    balls.push_back(go);
  }
  // A wall without a body under a parent that carries nothing itself.
  GameObject* holder = object("holder", "Default", {0, -20});
  GameObject* wall = GameObject::create("wall", holder).get();
  wall->setLayer(layer("Wall"));
  box(wall, {2, 2});
  PhysicsWorld::current()->simulate();

  // Bodies moved by Box2D alone: nothing to look at before the next step.
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(world().lastSynced, 0);

  Vector2 before = at(balls[3]);
  place(balls[7], {100, 100});
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(world().lastSynced, 2) << "the written body and its collider";
  EXPECT_NEAR(at(balls[7]).x, 100, 1e-4f);
  EXPECT_NEAR(at(balls[7]).y, 100 + PhysicsWorld::kStep, 1e-4f) << "jumped, then moved on by its velocity";
  EXPECT_NEAR(at(balls[3]).y, before.y + PhysicsWorld::kStep, 1e-4f);
  EXPECT_EQ(at(balls[3]).x, before.x);

  // A parent moved: the collider below it follows before the next step.
  holder->transform()->setPosition({50, -20, 0});
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(world().lastSynced, 1);
  EXPECT_EQ(PhysicsWorld::current()->overlapPoint({50, -20}), wall->getComponent<BoxCollider2D>());
  EXPECT_EQ(PhysicsWorld::current()->overlapPoint({0, -20}), nullptr);

  // A new parent that keeps the local placement moves it too.
  GameObject* other = object("other", "Default", {-50, -20});
  wall->setParent(other, false);
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(PhysicsWorld::current()->overlapPoint({-50, -20}), wall->getComponent<BoxCollider2D>());
  holder->transform()->setPosition({60, -20, 0});
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(world().lastSynced, 0) << "its old parent carries nothing any more";
  other->transform()->setLocalScale({3, 3, 1});
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(PhysicsWorld::current()->overlapPoint({-52.5f, -20}), wall->getComponent<BoxCollider2D>())
      << "a parent's scale reaches the shape";
}

TEST_F(PhysicsDirtyStep, ALayerChangeTakesTheNewMatrixOnTheNextStep) {
  ball("m", "Monster", {0, 0}, 0.5f, false, true);
  GameObject* b = ball("b", "MonsterBullet", {0.2f, 0}, 0.2f, true, true);
  PhysicsWorld::current()->simulate();
  EXPECT_TRUE(takeContacts().empty()) << "a monster bullet does not meet monsters";

  // The pair is made on the next step; as for any shape that moved, Box2D reports the touch when
  // it next updates its contacts, one step later.
  b->setLayer(layer("HeroBullet"));
  PhysicsWorld::current()->simulate();
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger enter b", "b trigger enter m"}));

  b->setLayer(layer("MonsterBullet"));
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger exit b", "b trigger exit m"}));

  // A query trigger looks on the next step itself.
  b->getComponent<CircleCollider2D>()->setQueryTrigger(true);
  b->setLayer(layer("HeroBullet"));
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger enter b", "b trigger enter m"}));
  b->setLayer(layer("Default"));
  PhysicsWorld::current()->simulate();
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger exit b", "b trigger exit m"}));
}

// A crowd pushing into one spot with bullets teleported through it, a turning arm of colliders
// below a moving body and objects made, moved under other parents and destroyed: everything that
// happened, as text.
std::vector<std::string> PhysicsDirtyStep::runCrowd(bool syncAll) {
  PhysicsDirtyStep& t = *this;
  t.restart();
  Random::seed(57);
  if (syncAll) PhysicsDirtyStep::world().syncAll = true;
  std::vector<GameObject*> crowd, bullets;
  for (int i = 0; i < 60; ++i) {
    GameObject* m = t.ball("m" + std::to_string(i), "Monster", {Random::range(-8.0f, 8.0f), Random::range(-8.0f, 8.0f)},
                           Random::range(0.3f, 0.6f), false, i % 5 == 0);
    crowd.push_back(m);
  }
  for (int i = 0; i < 12; ++i) {
    GameObject* b = t.ball("b" + std::to_string(i), "HeroBullet", {-10, i - 6.0f}, 0.15f, true, true);
    b->getComponent<CircleCollider2D>()->setQueryTrigger(i % 2 == 0);
    bullets.push_back(b);
  }
  // Moved by its body between turns written by code: the arm below it follows either way.
  GameObject* carrier = t.ball("carrier", "Hero", {0, 10}, 0.5f, false, true);
  GameObject* arm = GameObject::create("arm", carrier).get();
  arm->setLayer(t.layer("Hero"));
  arm->transform()->setLocalPosition({1.5f, 0, 0});
  t.box(arm, {1, 0.3f});
  std::vector<std::string> out;
  for (int frame = 0; frame < 150; ++frame) {
    for (GameObject* m : crowd) {
      Vector2 p = m->getComponent<Rigidbody2D>()->position();
      m->getComponent<Rigidbody2D>()->setVelocity(Vector2{-p.x, -p.y} * 0.5f);
    }
    for (size_t i = 0; i < bullets.size(); ++i)
      if ((frame + static_cast<int>(i)) % 3 != 0) {
        Vector3 p = bullets[i]->transform()->position();
        float x = p.x > 10 ? -10 : p.x + 0.4f;
        bullets[i]->transform()->setPosition({x, p.y + Random::range(-0.05f, 0.05f), 0});
      }
    if (frame % 10 == 0) carrier->transform()->setRotation(Quaternion::euler(0, 0, frame * 7.0f));
    carrier->getComponent<Rigidbody2D>()->setVelocity({0, -0.1f});
    if (frame % 20 == 10) {
      GameObject* m = crowd[static_cast<size_t>(Random::range(0, static_cast<int>(crowd.size())))];
      m->setActive(false);
      m->setActive(true);
    }
    if (frame == 60) {
      GameObject::destroy(crowd[3]);
      crowd.erase(crowd.begin() + 3);
    }
    if (frame == 70) crowd[9]->setParent(carrier, true);
    if (frame == 90) crowd[9]->setParent(nullptr, true);
    if (frame == 100) crowd[12]->setLayer(t.layer("MonsterBullet"));
    t.runFrames(1);
    for (std::string& line : t.takeContacts()) out.push_back(std::to_string(frame) + " " + line);
  }
  for (GameObject* m : crowd) {
    Vector2 p = m->getComponent<Rigidbody2D>()->position();
    char line[96];
    std::snprintf(line, sizeof line, "%s %.6f %.6f", m->name().c_str(), p.x, p.y);
    out.push_back(line);
  }
  return out;
}

TEST_F(PhysicsDirtyStep, ASeededCrowdReplaysTheSameContactsAndPlaces) {
  std::vector<std::string> first = runCrowd(false);
  std::vector<std::string> second = runCrowd(false);
  std::vector<std::string> everything = runCrowd(true);
  ASSERT_GT(first.size(), 100u) << "the crowd meets and is hit";
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, everything) << "the same as looking at every object each step";
}

}  // namespace
}  // namespace physics_test
