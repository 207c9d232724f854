// The flame that turns with its role and burns only while "idle", and the larger mirrored flame
// whose hit area grows in and which burns each role on its own timer, in a headless battle.
#include <gtest/gtest.h>

#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/FlameBullets.h"
#include "platform/render/ParticleSystem.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;

constexpr const char* kFlameView = "Assets/Test/flame.prefab";
constexpr const char* kSuperView = "Assets/Test/flame_super.prefab";
// "start" 0.2 s, "idle", "end" 0.4 s at 10 frames a second; the fire reaches 2 units ahead.
constexpr const char* kFlameTree = R"({"name": "flame", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "SpriteRenderer"},
    {"type": "SpriteSheetPlayer", "fps": 10, "anims": [{"name": "start", "sprites": ["a", "b"]},
      {"name": "idle", "sprites": ["c"]}, {"name": "end", "sprites": ["d", "e", "f", "g"]}]},
    {"type": "BoxCollider2D", "isTrigger": true, "queryTrigger": true, "size": [2, 1], "offset": [1, 0]}]})";
// "start" 0.3 s; the hit area on "col", the particles on "ps".
constexpr const char* kSuperTree = R"({"name": "flame_super", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "SpriteRenderer"},
    {"type": "SpriteSheetPlayer", "fps": 10, "anims": [{"name": "start", "sprites": ["a", "b", "c"]},
      {"name": "idle", "sprites": ["d"]}, {"name": "end", "sprites": ["e", "f"]}]}],
  "children": [
    {"name": "col", "layer": "HeroBullet", "components": [
      {"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 2}]},
    {"name": "ps", "components": [{"type": "ParticleSystem", "loop": true}]}]})";

// Counts the hits it takes.
class CountingMonster : public Monster {
 public:
  int hits = 0;
  int onHurtBefore(EntityBullet&) override {
    ++hits;
    return 0;
  }
};

class FlameBullets : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    doc["bullet_db"]["fl"] = {{"id", "fl"}, {"classId", 16}, {"type", 2}, {"speed", 0}, {"lifeTime", 1},
                              {"lifeCount", 999}, {"atk", 10}, {"bThrough", true}, {"prefab", kFlameView}};
    doc["bullet_db"]["sf"] = {{"id", "sf"}, {"classId", 18}, {"type", 1}, {"speed", 0}, {"lifeTime", 10},
                              {"lifeCount", 999}, {"atk", 10}, {"bThrough", true}, {"atkDeltaTime", 0.5},
                              {"prefab", kSuperView}};
    doc["bullet_db"]["short"] = {{"id", "short"}, {"classId", 18}, {"type", 1}, {"speed", 0}, {"lifeTime", 0.1},
                                 {"lifeCount", 999}, {"atk", 10}, {"bThrough", true}, {"atkDeltaTime", 0.5},
                                 {"prefab", kSuperView}};
    return platform::codec::dumpJson(doc);
  }

  void SetUp() override {
    BulletTest::SetUp();
    entity_test::cachePrefab(kFlameView, kFlameTree);
    entity_test::cachePrefab(kSuperView, kSuperTree);
    GameManager::gameTime = 0;
    hero->lookFacing = {1, 0};
  }

  // One battle frame: the battle's clock, then contacts and the bullet pass.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      GameManager::gameTime += kDt;
      step(1);
    }
  }

  // Frames run until `done` holds, at most `limit`; -1 when it never does.
  template <class F>
  int framesUntil(F done, int limit) {
    for (int f = 1; f <= limit; ++f) {
      frame();
      if (done()) return f;
    }
    return -1;
  }

  static SpriteSheetPlayer* player(EntityBullet& b) { return b.animPlayer.get(); }
  static bool collidersOn(EntityBullet& b) {
    for (auto& c : b.collider2d)
      if (c.get() && c->isActiveAndEnabled()) return true;
    return false;
  }
};

TEST_F(FlameBullets, TheFlameBurnsOnlyWhileIdleAndEndsOnItsEndAnimation) {
  auto early = monster<CountingMonster>({1, 0});
  auto f = bullet("fl");
  ASSERT_NE(dynamic_cast<BulletPenHuo*>(f.get()), nullptr);
  // A life of 1 s grows to 1.6 s: burning until 1.2 s, then 0.4 s of "end".
  EXPECT_NEAR(f->curLeftLifeTime, 1.6f, 1e-4f);
  EXPECT_FALSE(collidersOn(*f));
  EXPECT_EQ(player(*f)->currentAnimName, "start");
  // Lit once "start" (0.2 s) has played, not before.
  const int lit = framesUntil([&] { return early->hits > 0; }, 60);
  EXPECT_GE(lit, 12);
  EXPECT_LE(lit, 16);
  EXPECT_EQ(player(*f)->currentAnimName, "idle");
  EXPECT_TRUE(collidersOn(*f));
  // One burning through the idle: a monster walking in is hit.
  auto mid = monster<CountingMonster>({1.5f, 0.2f});
  frame(3);
  EXPECT_EQ(mid->hits, 1);
  frame(75 - 3 - lit);  // 1.25 s
  EXPECT_EQ(player(*f)->currentAnimName, "end");
  EXPECT_FALSE(collidersOn(*f));
  auto late = monster<CountingMonster>({1, -0.2f});
  frame(12);
  EXPECT_EQ(late->hits, 0) << "touching during end";
  EXPECT_FALSE(f->isDead);
  frame(12);  // past 1.6 s
  EXPECT_TRUE(bulletsOf("fl").empty());
  EXPECT_EQ(early->hits, 1);
}

TEST_F(FlameBullets, BothFlamesFlipWhenTheFacingIsStraightUpOrLeftAndTheSmallOneTurnsWithIt) {
  struct Case {
    platform::Vector2 facing;
    bool flipped;
  };
  for (const Case& c : {Case{{1, 0}, false}, Case{{0, 1}, true}, Case{{0, -1}, true}, Case{{-1, 0.5f}, true},
                        Case{{0.2f, -1}, false}}) {
    hero->lookFacing = c.facing;
    auto f = bullet("fl");
    auto s = bullet("sf");
    frame();
    const auto& fs = f->transform()->localScale();
    EXPECT_FLOAT_EQ(fs.x, 1) << c.facing.x << "," << c.facing.y;
    EXPECT_FLOAT_EQ(fs.y, c.flipped ? -1 : 1) << c.facing.x << "," << c.facing.y;
    const auto right = f->transform()->right();
    const auto unit = c.facing.normalized();
    EXPECT_NEAR(right.x, unit.x, 1e-4f);
    EXPECT_NEAR(right.y, unit.y, 1e-4f);
    const auto& ss = s->transform()->localScale();
    EXPECT_FLOAT_EQ(ss.x, c.flipped ? -1 : 1) << c.facing.x << "," << c.facing.y;
    EXPECT_FLOAT_EQ(ss.y, 1);
    f->dead();
    s->dead();
    frame();
  }
}

TEST_F(FlameBullets, ASuperFlameShorterThanItsStartEndsAtOnce) {
  auto s = std::dynamic_pointer_cast<BulletPenHuoSuper>(bullet("short"));
  ASSERT_NE(s, nullptr);
  EXPECT_LE(s->leftTime, 0);
  frame();
  EXPECT_FALSE(collidersOn(*s));
  EXPECT_EQ(player(*s)->currentAnimName, "end");
  ASSERT_NE(s->effect.get(), nullptr);
  EXPECT_FALSE(s->effect.get()->isEmitting());
  // "start" ending later does not light it again.
  frame(3);
  EXPECT_EQ(player(*s)->currentAnimName, "end");
}

TEST_F(FlameBullets, TheSuperFlameGrowsInBurnsEachRoleOncePerCycleAndDiesWithItsShooter) {
  auto a = monster<CountingMonster>({1, 0});
  auto s = std::dynamic_pointer_cast<BulletPenHuoSuper>(bullet("sf"));
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->colNode.get(), nullptr);
  EXPECT_NEAR(s->leftTime, 10 - 0.3f, 1e-4f);
  EXPECT_TRUE(collidersOn(*s));
  EXPECT_TRUE(s->effect.get()->isEmitting());
  EXPECT_FLOAT_EQ(s->colNode.get()->localScale().x, 0);
  frame(9);
  EXPECT_GT(s->colNode.get()->localScale().x, 0.2f);
  EXPECT_LT(s->colNode.get()->localScale().x, 1);
  frame(12);
  EXPECT_FLOAT_EQ(s->colNode.get()->localScale().x, 1);
  EXPECT_EQ(player(*s)->currentAnimName, "idle");
  EXPECT_EQ(a->hits, 1);
  // A second role is hit as it enters, then each is hit every half second on its own schedule.
  auto b = monster<CountingMonster>({-1, 0});
  frame();
  EXPECT_EQ(b->hits, 1);
  const int aNext = framesUntil([&] { return a->hits == 2; }, 60);
  EXPECT_EQ(b->hits, 1);
  const int bNext = aNext + framesUntil([&] { return b->hits == 2; }, 60);
  EXPECT_EQ(a->hits, 2);
  // a was first hit before frame 21, b at frame 22: their next hits come 0.5 s after each.
  EXPECT_GE(bNext, 30);
  EXPECT_LE(bNext, 31);
  EXPECT_LT(aNext, bNext);
  EXPECT_GT(aNext, 0);
  hero->isDead = true;
  frame();
  EXPECT_TRUE(s->isDead);
  hero->isDead = false;
}

}  // namespace
