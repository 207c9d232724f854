// Query triggers: the enters and exits a bullet moved by its transform hears are the ones the
// sensor path gives, in the same order: crossing monsters, born inside one, passing through
// overlapping ones, destroyed or disabled inside one; layers that do not meet; a body switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/codec/Json.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class QueryTriggers : public PhysicsTest {
 public:
  // A hero bullet as the bullet views are: a dynamic body with a trigger circle, moved by code.
  GameObject* bullet(const std::string& name, Vector2 at, bool query) {
    GameObject* go = object(name, "HeroBullet", at);
    auto* rb = body(go);
    rb->setGravityScale(0);
    rb->setFreezeRotation(true);
    CircleCollider2D* c = circle(go, 0.1f, true);
    c->setQueryTrigger(query);
    record(go);
    return go;
  }
  GameObject* monster(const std::string& name, Vector2 at, float radius = 0.5f) {
    GameObject* go = ball(name, "Monster", at, radius, false, true);
    go->getComponent<Rigidbody2D>()->setFreezeRotation(true);
    return go;
  }
  static void move(GameObject* go, Vector2 by) {
    Vector3 p = go->transform()->position();
    go->transform()->setPosition({p.x + by.x, p.y + by.y, 0});
  }
  bool queryCase = false;
};

// A scene played one frame at a time: `frame(t, i)` acts before frame i (from 0).
struct Case {
  const char* name;
  std::function<void(QueryTriggers&, bool query)> make;
  std::function<void(QueryTriggers&, int frame)> frame;
  int frames;
  std::vector<std::string> expected;
};

GameObject* named(const char* n) { return GameObject::find(n); }

TEST_F(QueryTriggers, EnterAndExitOrderMatchesTheSensorPath) {
  const std::vector<Case> cases = {
      {"crossing three monsters",
       [](QueryTriggers& t, bool q) {
         t.monster("m1", {2, 0});
         t.monster("m2", {4, 0});
         t.monster("m3", {6, 0});
         t.bullet("b", {0, 0}, q);
       },
       [](QueryTriggers&, int) { QueryTriggers::move(named("b"), {0.25f, 0}); },
       36,
       {"m1 trigger enter b", "b trigger enter m1", "m1 trigger exit b", "b trigger exit m1", "m2 trigger enter b",
        "b trigger enter m2", "m2 trigger exit b", "b trigger exit m2", "m3 trigger enter b", "b trigger enter m3",
        "m3 trigger exit b", "b trigger exit m3"}},
      {"born inside a monster",
       [](QueryTriggers& t, bool) { t.monster("m1", {2, 0}); },
       [](QueryTriggers& t, int i) {
         if (i == 3) t.bullet("b", {2, 0}, t.queryCase);
         if (i > 3) QueryTriggers::move(named("b"), {0.25f, 0});
       },
       12,
       {"m1 trigger enter b", "b trigger enter m1", "m1 trigger exit b", "b trigger exit m1"}},
      {"passing through two overlapping monsters",
       [](QueryTriggers& t, bool q) {
         // Apart from each other, both across the bullet's path.
         t.monster("m1", {3, 0.32f}, 0.3f);
         t.monster("m2", {3.2f, -0.32f}, 0.3f);
         t.bullet("b", {2, 0}, q);
       },
       [](QueryTriggers&, int) { QueryTriggers::move(named("b"), {0.1f, 0}); },
       20,
       {"m1 trigger enter b", "b trigger enter m1", "m2 trigger enter b", "b trigger enter m2", "m1 trigger exit b",
        "b trigger exit m1", "m2 trigger exit b", "b trigger exit m2"}},
      {"destroyed inside a monster",
       [](QueryTriggers& t, bool q) {
         t.monster("m1", {2, 0});
         t.bullet("b", {1, 0}, q);
       },
       [](QueryTriggers&, int i) {
         if (i < 4) QueryTriggers::move(named("b"), {0.25f, 0});
         if (i == 6) GameObject::destroy(named("b"));
       },
       10,
       {"m1 trigger enter b", "b trigger enter m1", "m1 trigger exit (gone)"}},
      {"disabled inside a monster and enabled again",
       [](QueryTriggers& t, bool q) {
         t.monster("m1", {2, 0});
         t.bullet("b", {2, 0}, q);
       },
       [](QueryTriggers&, int i) {
         if (i == 3) named("b")->getComponent<CircleCollider2D>()->setEnabled(false);
         if (i == 6) named("b")->getComponent<CircleCollider2D>()->setEnabled(true);
       },
       9,
       {"m1 trigger enter b", "b trigger enter m1", "m1 trigger exit b", "b trigger exit m1", "m1 trigger enter b",
        "b trigger enter m1"}},
      {"the monster destroyed around the bullet",
       [](QueryTriggers& t, bool q) {
         t.monster("m1", {2, 0});
         t.bullet("b", {2, 0}, q);
       },
       [](QueryTriggers&, int i) {
         if (i == 3) GameObject::destroy(named("m1"));
       },
       6,
       {"m1 trigger enter b", "b trigger enter m1", "b trigger exit (gone)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> logs[2];
    for (int query = 0; query < 2; ++query) {
      restart();
      queryCase = query == 1;
      c.make(*this, queryCase);
      for (int i = 0; i < c.frames; ++i) {
        c.frame(*this, i);
        runFrames(1);
      }
      logs[query] = takeContacts();
    }
    EXPECT_EQ(logs[0], c.expected) << "the sensor path";
    EXPECT_EQ(logs[1], logs[0]) << "the query path";
  }
}

TEST_F(QueryTriggers, LayersThatDoNotMeetNeverEnter) {
  bullet("b", {0, 0}, true);
  ball("hero", "Hero", {0, 0}, 0.5f, false, true);
  ball("other bullet", "HeroBullet", {0, 0}, 0.5f, true, true);
  ball("monster bullet", "MonsterBullet", {0, 0}, 0.5f, true, true);
  GameObject* wall = object("wall", "Wall", {0, 0});
  box(wall, {2, 2});
  record(wall);
  auto aboutTheBullet = [&] {
    std::vector<std::string> out;
    for (const std::string& l : takeContacts())
      if (l.rfind("b ", 0) == 0 || l.compare(l.size() - 2, 2, " b") == 0) out.push_back(l);
    return out;
  };
  runFrames(5);
  EXPECT_TRUE(aboutTheBullet().empty());
  // A monster on the same spot is met, once (kinematic: nothing pushes it off).
  monster("m", {0, 0})->getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
  runFrames(3);
  EXPECT_EQ(aboutTheBullet(), (std::vector<std::string>{"b trigger enter m", "m trigger enter b"}));
}

TEST_F(QueryTriggers, AQueryAndASensorTriggerSideBySideHearTheSameInTheSameOrder) {
  Random::seed(11);
  for (int i = 0; i < 40; ++i)
    monster("m" + std::to_string(i), {Random::range(-6.0f, 6.0f), Random::range(-3.0f, 3.0f)}, 0.4f);
  GameObject* q = bullet("q", {-7, 0}, true);
  GameObject* s = bullet("s", {-7, 0}, false);
  for (int i = 0; i < 160; ++i) {
    // Both on one zig-zag path through the crowd (the monsters press nothing: bullets only sense).
    const Vector2 by{0.1f, (i / 20) % 2 ? 0.08f : -0.08f};
    move(q, by);
    move(s, by);
    runFrames(1);
  }
  std::vector<std::string> byQuery, bySensor;
  for (const std::string& l : takeContacts()) {
    if (l.rfind("q ", 0) == 0) byQuery.push_back(l.substr(2));
    if (l.rfind("s ", 0) == 0) bySensor.push_back(l.substr(2));
    if (l.size() > 2 && l.compare(l.size() - 2, 2, " q") == 0) byQuery.push_back(l.substr(0, l.size() - 2));
    if (l.size() > 2 && l.compare(l.size() - 2, 2, " s") == 0) bySensor.push_back(l.substr(0, l.size() - 2));
  }
  EXPECT_GT(byQuery.size(), 12u);
  EXPECT_EQ(byQuery, bySensor);
}

TEST_F(QueryTriggers, ABodySwitchedOffExitsEverythingOnceAndFindsItAgainWhenOn) {
  std::vector<std::string> logs[2];
  for (int query = 0; query < 2; ++query) {
    restart();
    // Two small monsters apart from each other, both under the bullet.
    monster("m1", {0, 0}, 0.12f);
    monster("m2", {0.3f, 0}, 0.12f);
    GameObject* b = bullet("b", {0.15f, 0}, query == 1);
    runFrames(1);
    auto* rb = b->getComponent<Rigidbody2D>();
    rb->setSimulated(false);
    runFrames(3);
    rb->setSimulated(true);
    runFrames(3);
    // A switch of the body's type drops the overlaps as Box2D drops contacts: exit, then enter again
    // at the next step (for the sensor, once something moved since: here the bullet itself, as
    // bullets do every step).
    rb->setBodyType(RigidbodyType2D::Kinematic);
    move(b, {0.01f, 0});
    runFrames(1);
    logs[query] = takeContacts();
  }
  const std::vector<std::string> enters{"m1 trigger enter b", "b trigger enter m1", "m2 trigger enter b",
                                        "b trigger enter m2"};
  const std::vector<std::string> exits{"m1 trigger exit b", "b trigger exit m1", "m2 trigger exit b",
                                       "b trigger exit m2"};
  std::vector<std::string> expected = enters;
  expected.insert(expected.end(), exits.begin(), exits.end());
  expected.insert(expected.end(), enters.begin(), enters.end());
  for (const char* m : {"m1", "m2"})
    for (const char* line : {"%s trigger exit b", "b trigger exit %s", "%s trigger enter b", "b trigger enter %s"}) {
      char text[64];
      std::snprintf(text, sizeof text, line, m);
      expected.push_back(text);
    }
  EXPECT_EQ(logs[0], expected) << "the sensor path";
  EXPECT_EQ(logs[1], logs[0]) << "the query path";
}

TEST_F(QueryTriggers, ThePrefabSettingIsRead) {
  GameObject* go = object("b", "HeroBullet", {0, 0});
  auto c = go->addComponent<CircleCollider2D>();
  nlohmann::ordered_json fields;
  fields["isTrigger"] = true;
  fields["queryTrigger"] = true;
  fields["radius"] = 0.2f;
  c->setFields(fields);
  EXPECT_TRUE(c->queryTrigger());
  EXPECT_TRUE(c->isTrigger());
  EXPECT_TRUE(c->hasShapes());
  EXPECT_TRUE(c->overlapPoint({0.15f, 0}));
  EXPECT_NEAR(c->bounds().width, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
