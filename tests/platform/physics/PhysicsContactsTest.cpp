// Contact events: when they come (after the step), to whom (the collider's and its body's
// objects), exits on disable, deactivation, destruction and the body's switch, no false pairs on
// scaling, handlers that change the world, the layer matrix, and a replay in the same order.
#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class PhysicsContacts : public PhysicsTest {
 public:
  // A hero bullet: a dynamic body at the root, its sensor circle on a child (as bullet views are).
  void makeBullet(Vector2 at) {
    bullet = object("bullet", "HeroBullet", at);
    bulletBody = body(bullet);
    shape = GameObject::create("shape", bullet).get();
    shape->setLayer(layer("HeroBullet"));
    sensor = circle(shape, 0.2f, true);
    record(bullet);
    record(shape);
  }
  void makeMonster(Vector2 at) {
    monster = object("monster", "Monster", at);
    body(monster);
    circle(monster, 0.5f);
    record(monster);
  }
  void teleportBulletOntoMonster() { bullet->transform()->setPosition(monster->transform()->position()); }

  GameObject* bullet = nullptr;
  GameObject* shape = nullptr;
  GameObject* monster = nullptr;
  Rigidbody2D* bulletBody = nullptr;
  CircleCollider2D* sensor = nullptr;
};

TEST_F(PhysicsContacts, ATeleportedBulletEntersOnceAfterTheStepOnItsColliderAndBodyObjects) {
  makeBullet({10, 0});
  makeMonster({0, 0});
  runFrames(2);
  ASSERT_TRUE(takeContacts().empty());
  teleportBulletOntoMonster();
  EXPECT_TRUE(contacts.empty()) << "nothing before the step";
  runFrames(1);
  // The collider's object, then its body's, then the other side.
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"shape trigger enter monster", "bullet trigger enter monster",
                                                     "monster trigger enter shape"}));
  runFrames(3);
  EXPECT_TRUE(takeContacts().empty()) << "one enter, not one per step";
}

TEST_F(PhysicsContacts, MovingAwayGivesOneExit) {
  makeBullet({0, 0});
  makeMonster({0, 0});
  runFrames(1);
  takeContacts();
  bullet->transform()->setPosition({10, 0, 0});
  runFrames(3);
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"shape trigger exit monster", "bullet trigger exit monster",
                                                     "monster trigger exit shape"}));
}

// Ways of taking the bullet out while it touches: the monster hears exactly one exit; bringing
// it back in place (where that is possible) gives one enter.
struct Removal {
  const char* name;
  std::function<void(PhysicsContacts&)> remove;
  std::function<void(PhysicsContacts&)> restore;  // empty: gone for good
};

TEST_F(PhysicsContacts, TakingTheBulletOutGivesTheMonsterOneExitAndBringingItBackOneEnter) {
  const std::vector<Removal> cases = {
      {"collider disabled", [](PhysicsContacts& t) { t.sensor->setEnabled(false); },
       [](PhysicsContacts& t) { t.sensor->setEnabled(true); }},
      {"shape object deactivated", [](PhysicsContacts& t) { t.shape->setActive(false); },
       [](PhysicsContacts& t) { t.shape->setActive(true); }},
      {"bullet object deactivated (pooled)", [](PhysicsContacts& t) { t.bullet->setActive(false); },
       [](PhysicsContacts& t) { t.bullet->setActive(true); }},
      {"body switched off", [](PhysicsContacts& t) { t.bulletBody->setSimulated(false); },
       [](PhysicsContacts& t) { t.bulletBody->setSimulated(true); }},
      {"object destroyed", [](PhysicsContacts& t) { GameObject::destroy(t.bullet); }, nullptr},
      {"object destroyed at once", [](PhysicsContacts& t) { GameObject::destroyImmediate(t.bullet); }, nullptr},
      {"collider destroyed", [](PhysicsContacts& t) { GameObject::destroy(t.sensor); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    makeBullet({0, 0});
    makeMonster({0, 0});
    runFrames(1);
    takeContacts();
    c.remove(*this);
    runFrames(2);
    auto lines = takeContacts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "monster trigger exit shape") +
                  std::count(lines.begin(), lines.end(), "monster trigger exit (gone)"),
              1);
    for (const auto& l : lines) EXPECT_EQ(l.find("enter"), std::string::npos) << l;
    if (!c.restore) continue;
    c.restore(*this);
    runFrames(2);
    lines = takeContacts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "monster trigger enter shape"), 1);
    for (const auto& l : lines) EXPECT_EQ(l.find("exit"), std::string::npos) << l;
  }
}

TEST_F(PhysicsContacts, ScalingTheParentWhileTouchingGivesNeitherExitNorEnter) {
  makeBullet({0.3f, 0});
  makeMonster({0, 0});
  runFrames(1);
  takeContacts();
  for (float s : {2.0f, -1.5f, 0.7f, 1.0f}) {
    bullet->transform()->setLocalScale({s, s, 1});
    runFrames(1);
  }
  EXPECT_TRUE(takeContacts().empty());
  // Still there and still in touch: leaving now is one ordinary exit.
  bullet->transform()->setPosition({10, 0, 0});
  runFrames(1);
  EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "monster trigger exit shape"), 1);
}

TEST_F(PhysicsContacts, AScaledParentGrowsTheSensorIntoContact) {
  makeBullet({1.0f, 0});  // 0.2 + 0.5 < 1: apart
  makeMonster({0, 0});
  runFrames(1);
  ASSERT_TRUE(takeContacts().empty());
  bullet->transform()->setLocalScale({-3, 3, 1});  // radius 0.6 (the sign does not shrink it)
  runFrames(1);
  EXPECT_EQ(std::count(contacts.begin(), contacts.end(), "monster trigger enter shape"), 1);
}

TEST_F(PhysicsContacts, AHandlerMayDestroyAndCreateBodies) {
  makeMonster({0, 0});
  int enters = 0, spawned = 0;
  monster->getComponent<ContactRecorder>()->onEnter = [&](Collider2D* other) {
    // Kill what hit, at once or deferred, and spawn a fresh bullet in the same place.
    GameObject* hit = other->gameObject()->parent() ? other->gameObject()->parent() : other->gameObject();
    if (enters++ % 2 == 0)
      GameObject::destroyImmediate(hit);
    else
      GameObject::destroy(hit);
    if (spawned < 4) {
      ++spawned;
      ball("again", "HeroBullet", {0, 0}, 0.2f, true);
    }
  };
  makeBullet({0, 0});
  ball("second", "HeroBullet", {0.1f, 0}, 0.2f, true);
  runFrames(12);
  EXPECT_EQ(enters, 6) << "the two first bullets and the four spawned ones";
  auto w = PhysicsWorld::find();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->bodyCount(), 1) << "only the monster is left";
}

TEST_F(PhysicsContacts, AHeroBulletOverTheHeroOrAnotherBulletGivesNothing) {
  ball("hero", "Hero", {0, 0}, 0.5f, false, true);
  ball("other", "HeroBullet", {0, 0}, 0.2f, true, true);
  ball("foe", "MonsterBullet", {0, 0}, 0.2f, true);
  makeBullet({0, 0});
  runFrames(2);
  // The monster's bullet meets the hero; the hero's bullets meet nobody here.
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"hero trigger enter foe"}));
}

TEST_F(PhysicsContacts, TwoMonsterCirclesCollideAndPushApart) {
  GameObject* a = ball("a", "Monster", {0, 0}, 0.5f, false, true);
  GameObject* b = ball("b", "Monster", {0.4f, 0}, 0.5f, false, true);
  runFrames(1);
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"a collision enter b", "b collision enter a"}));
  runFrames(60);
  float gap = Vector3::distance(a->transform()->position(), b->transform()->position());
  EXPECT_GT(gap, 0.98f) << "written back to the transforms";
}

TEST_F(PhysicsContacts, ACollisionRecordSeesTheOtherSide) {
  GameObject* a = ball("a", "Monster", {0, 0}, 0.5f);
  GameObject* b = object("b", "Monster", {0.8f, 0});
  body(b)->setVelocity({-1, 0});
  circle(b, 0.5f);
  struct Seen : Component {
    Collision2D last;
    int count = 0;
    void onCollisionEnter2D(const Collision2D& c) override {
      last = c;
      ++count;
    }
  };
  auto seen = a->addComponent<Seen>();
  runFrames(1);
  ASSERT_EQ(seen->count, 1);
  EXPECT_EQ(seen->last.gameObject(), b);
  EXPECT_EQ(seen->last.otherCollider->gameObject(), a);
  EXPECT_EQ(seen->last.rigidbody, b->getComponent<Rigidbody2D>());
  ASSERT_GE(seen->last.contactCount, 1);
  EXPECT_LT(seen->last.contacts[0].normal.x, -0.9f) << "pointing from b towards a";
  EXPECT_LT(seen->last.relativeVelocity.x, -0.5f);
}

// A small seeded battle: the same seed gives the same events in the same order.
std::vector<std::string> seededScene(PhysicsContacts& t, uint32_t seed) {
  platform::Random::seed(seed);
  for (int i = 0; i < 12; ++i) {
    GameObject* m = t.object("m" + std::to_string(i), "Monster",
                             {platform::Random::range(-2.0f, 2.0f), platform::Random::range(-2.0f, 2.0f)});
    t.body(m)->setVelocity({platform::Random::range(-1.0f, 1.0f), platform::Random::range(-1.0f, 1.0f)});
    t.circle(m, 0.4f);
    t.record(m);
  }
  for (int i = 0; i < 8; ++i) {
    GameObject* b = t.object("b" + std::to_string(i), "HeroBullet", {platform::Random::range(-3.0f, 3.0f), -3});
    t.body(b)->setVelocity({0, platform::Random::range(1.0f, 3.0f)});
    t.circle(b, 0.1f, true);
    t.record(b);
  }
  platform::Frame::runFrames(120);
  return t.takeContacts();
}

TEST_F(PhysicsContacts, TwoRunsOfOneSeededSceneDeliverTheSameEventsInTheSameOrder) {
  auto first = seededScene(*this, 7);
  restart();
  auto second = seededScene(*this, 7);
  EXPECT_GT(first.size(), 10u) << "the scene has contacts to compare";
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace physics_test
