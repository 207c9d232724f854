// Bullets with their own flight paths, flown through the headless battle world: the falling axe,
// the bone that bounces back, the pigeon's dive, the rune off the screen edges, the wandering
// dragon and the healing puddle.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/bullet/FlightPathBullets.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;

float angleOf(platform::Vector2 v) { return std::atan2(v.y, v.x) * platform::kRad2Deg; }

class FlightPathBullets : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    auto row = [&](const char* id, int classId, float speed, int lifeCount, nlohmann::ordered_json extra = {}) {
      nlohmann::ordered_json r = {{"id", id},       {"classId", classId},   {"speed", speed},
                                  {"lifeTime", 30}, {"lifeCount", lifeCount}, {"atk", 7},
                                  {"prefab", bullet_test::kBall}};
      for (auto& [k, v] : extra.items()) r[k] = v;
      doc["bullet_db"][id] = r;
    };
    row("axe", 1, 10, 1);
    row("bone", 9, 6, 3);
    row("bonethr", 9, 6, 3, {{"bThrough", true}});
    row("dive", 8, 10, 999);
    row("rune", 10, 6, 999);
    row("dragon", 12, 1, 999, {{"param1", 2}});
    row("heal", 22, 0, 1);
    row("healc", 22, 0, 1, {{"atkDeltaTime", 0.5}});
    return platform::codec::dumpJson(doc);
  }
};

TEST_F(FlightPathBullets, AnAxeThrownUpNeverMovesFasterThanEight) {
  auto b = bullet("axe");
  ASSERT_NE(dynamic_cast<BulletFuTou*>(b.get()), nullptr);
  b->shotDir = WeaponShotDir::WorldUp;
  b->resetDirection({0, 1});
  float fastestUp = 0, fastestDown = 0, top = 0;
  platform::Vector2 last = b->position();
  for (int f = 0; f < 240 && !b->isDead; ++f) {
    step();
    const float vy = (b->position().y - last.y) / kDt;
    fastestUp = std::max(fastestUp, vy);
    fastestDown = std::min(fastestDown, vy);
    top = std::max(top, b->position().y);
    last = b->position();
    // The direction and the view keep the throw.
    EXPECT_EQ(b->direction, (platform::Vector2{0, 1}));
  }
  EXPECT_LE(fastestUp, 8 + 1e-3f);
  EXPECT_GT(fastestUp, 7.5f) << "the cut applies from the first step, at 8";
  EXPECT_GE(fastestDown, -8 - 1e-3f);
  EXPECT_LT(fastestDown, -7.5f) << "it falls back at 8";
  EXPECT_GT(top, 0);
  EXPECT_LT(last.y, 0);
}

TEST_F(FlightPathBullets, ABoneStrikesFliesBackAndDiesAtItsThirdHitUnlessThrough) {
  for (const char* id : {"bone", "bonethr"}) {
    gm->monsterList->RemoveAll();
    auto right = monster({1.5f, 0});
    auto left = monster({-1.5f, 0});
    auto far = monster({4, 0});
    step();
    auto b = bullet(id);
    ASSERT_NE(dynamic_cast<BulletGuTou*>(b.get()), nullptr);
    EXPECT_TRUE(b->bulletData.bTanShe);
    b->resetDirection({1, 0});
    // Order of the hits as the bone flies: right, back to the left, out again past the right one
    // (already hit) to the far one.
    std::vector<const Monster*> order;
    auto hit = [&](const std::shared_ptr<Monster>& m) { return m->curHp() < m->roleData->maxHp; };
    for (int f = 0; f < 300 && !b->isDead; ++f) {
      step();
      for (auto* m : {right.get(), left.get(), far.get()})
        if (m->curHp() < m->roleData->maxHp && std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
    }
    ASSERT_EQ(order.size(), 3u) << id;
    EXPECT_EQ(order[0], right.get()) << id;
    EXPECT_EQ(order[1], left.get()) << id;
    EXPECT_EQ(order[2], far.get()) << id;
    EXPECT_TRUE(hit(right) && hit(left) && hit(far));
    EXPECT_EQ(b->curLifeCount, 0) << id;
    EXPECT_EQ(b->isDead, std::string(id) == "bone") << id;
  }
}

TEST_F(FlightPathBullets, ADiveLeavesTurnedToAlternateSidesAndStrikesOnlyOnItsPoint) {
  BulletGeZi::bRight = true;
  auto m = monster({3, 0});
  step();
  for (int dive = 0; dive < 2; ++dive) {
    const float hp = m->curHp();
    auto b = bullet("dive");
    auto* geZi = dynamic_cast<BulletGeZi*>(b.get());
    ASSERT_NE(geZi, nullptr);
    ASSERT_FALSE(b->collider2d.empty());
    EXPECT_FALSE(b->collider2d[0]->enabled());
    b->setTarget(platform::Vector2{3, 0});
    // Clockwise the first time, counter-clockwise the next.
    const float turned = angleOf(b->direction);
    if (dive == 0) {
      EXPECT_GE(turned, -160 - 1e-3f);
      EXPECT_LE(turned, -100 + 1e-3f);
    } else {
      EXPECT_GE(turned, 100 - 1e-3f);
      EXPECT_LE(turned, 160 + 1e-3f);
    }
    int firstOn = -1, lastOn = -1, deadAt = -1, hurtAt = -1;
    for (int f = 0; f < 300 && !b->isDead; ++f) {
      step();
      if (b->collider2d[0]->enabled()) {
        if (firstOn < 0) firstOn = f;
        lastOn = f;
      }
      if (hurtAt < 0 && m->curHp() < hp) hurtAt = f;
      if (b->isDead) deadAt = f;
    }
    ASSERT_GE(firstOn, 0) << dive;
    ASSERT_GE(deadAt, 0) << dive;
    // On for 0.06 s at the point (a frame either way), gone 0.4 s after.
    EXPECT_NEAR((lastOn - firstOn + 1) * kDt, 0.06f, kDt * 1.01f) << dive;
    EXPECT_NEAR((deadAt - lastOn) * kDt, 0.4f, kDt * 1.01f) << dive;
    // Hurt at the point only, not while it swung past.
    EXPECT_GE(hurtAt, firstOn) << dive;
    EXPECT_LE(hurtAt, lastOn + 1) << dive;
  }
}

TEST_F(FlightPathBullets, ARuneBouncesOffTheFirstEdgeItsLookAheadCrosses) {
  GameMap::screenRect = {-5, -5, 10, 10};
  struct Case {
    platform::Vector2 at, dir, after;
  };
  const float h = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      // Near the top-right corner, the look-ahead beyond both edges: only the top one is crossed
      // first in the order tested, so only y turns.
      {{4.85f, 4.9f}, {h, h}, {h, -h}},
      {{4.95f, 0}, {1, 0}, {-1, 0}},
      {{-4.95f, 1}, {-1, 0}, {1, 0}},
      {{0, -4.95f}, {0, -1}, {0, 1}},
      // Well inside: no turn.
      {{0, 0}, {h, h}, {h, h}},
  };
  for (const Case& k : cases) {
    auto b = bullet("rune", k.at);
    ASSERT_NE(dynamic_cast<BulletFuWenZhuiZong*>(b.get()), nullptr);
    b->resetDirection(k.dir);
    step();
    EXPECT_NEAR(b->direction.x, k.after.x, 1e-4f) << k.at.x << "," << k.at.y;
    EXPECT_NEAR(b->direction.y, k.after.y, 1e-4f) << k.at.x << "," << k.at.y;
    b->dead();
  }
}

TEST_F(FlightPathBullets, ADragonHeadsForTheOriginThenTakesANewTargetInTheScreen) {
  GameMap::screenRect = {-10, -6, 20, 12};
  auto b = bullet("dragon", {8, 0});
  auto* dragon = dynamic_cast<BulletHuoLong*>(b.get());
  ASSERT_NE(dragon, nullptr);
  b->resetDirection({0, 1});
  int changedAt = -1;
  for (int f = 0; f < 200 && changedAt < 0; ++f) {
    const float before = (b->position() - platform::Vector2{0, 0}).magnitude();
    step();
    if (!(b->targetPos.value == platform::Vector2{0, 0})) {
      changedAt = f;
      break;
    }
    EXPECT_LE((b->position()).magnitude(), before + 1.0f / 60 + 1e-4f) << "it flies towards the origin";
  }
  ASSERT_GE(changedAt, 0);
  EXPECT_NEAR(changedAt * kDt, 2.0f, kDt * 1.01f);
  // The new target lies inside the screen, one unit in from each edge.
  const platform::Vector2 t = b->targetPos.value;
  EXPECT_GE(t.x, -9 - 1e-4f);
  EXPECT_LE(t.x, 9 + 1e-4f);
  EXPECT_GE(t.y, -5 - 1e-4f);
  EXPECT_LE(t.y, 5 + 1e-4f);
  EXPECT_GE(dragon->leftTime, 0.5f - 1e-4f);
  EXPECT_LE(dragon->leftTime, 1.5f + 1e-4f);
  // The turn rate: one degree per update times param1 (2) times a draw from 0.5 to 1.5.
  EXPECT_GE(dragon->rotSpeed, 0.017453294f * 2 * 0.5f - 1e-6f);
  EXPECT_LE(dragon->rotSpeed, 0.017453294f * 2 * 1.5f + 1e-6f);
}

TEST_F(FlightPathBullets, APuddleHealsWithoutUsingAHitAndOnEveryCycleWhenCyclic) {
  {
    auto m = monster({0, 0});
    m->setCurHp(100);
    step();
    auto b = bullet("heal", {0, 0});
    ASSERT_NE(dynamic_cast<BulletHeal*>(b.get()), nullptr);
    step(30);
    EXPECT_FLOAT_EQ(m->healNum, 7);
    EXPECT_FLOAT_EQ(m->curHp(), 107);
    EXPECT_EQ(b->curLifeCount, 1);
    EXPECT_FALSE(b->isDead);
    EXPECT_EQ(b->position(), (platform::Vector2{0, 0})) << "it stays where it was made";
    b->dead();
    gm->monsterList->RemoveAll();
  }
  auto a = monster({5, 0});
  auto c = monster({5.2f, 0});
  a->setCurHp(100);
  c->setCurHp(100);
  step();
  auto b = bullet("healc", {5.1f, 0});
  // The first heal on the update after the contact, then every 0.5 s: three in 1.1 s.
  step(66);
  EXPECT_FLOAT_EQ(a->healNum, 21);
  EXPECT_FLOAT_EQ(c->healNum, 21);
  EXPECT_EQ(b->curLifeCount, 1);
  EXPECT_FALSE(b->isDead);
}

}  // namespace
