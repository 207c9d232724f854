// The aura that hits each role standing in it on that role's own schedule, in a headless battle
// on the battle's clock.
#include <gtest/gtest.h>

#include "combat/bullet/AreaBullets.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;

constexpr const char* kAuraView = "Assets/Test/aura.prefab";
constexpr const char* kAuraTree = R"({"name": "aura", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 1.5}]})";

constexpr const char* kSlashView = "Assets/Test/slash.prefab";
constexpr const char* kSlashTree = R"({"name": "slash", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "SpriteRenderer"},
    {"type": "SpriteSheetPlayer", "fps": 20, "anims": [{"name": "normal", "sprites": ["a"]}]},
    {"type": "BoxCollider2D", "isTrigger": true, "queryTrigger": true, "size": [2, 1], "offset": [1, 0]}]})";
// A slash view left without its animation player.
constexpr const char* kBareSlashView = "Assets/Test/slash_bare.prefab";
constexpr const char* kBareSlashTree = R"({"name": "slash_bare", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "BoxCollider2D", "isTrigger": true, "queryTrigger": true, "size": [2, 1], "offset": [1, 0]}]})";

class CountingMonster : public Monster {
 public:
  int hits = 0;
  int onHurtBefore(EntityBullet&) override {
    ++hits;
    return 0;
  }
};

class AreaBullets : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    doc["bullet_db"]["aura"] = {{"id", "aura"}, {"classId", 5}, {"speed", 0}, {"lifeTime", 30}, {"lifeCount", 999},
                                {"atk", 1}, {"bThrough", true}, {"atkDeltaTime", 0.5}, {"prefab", kAuraView}};
    for (auto [id, view] : {std::pair{"slash", kSlashView}, std::pair{"bare", kBareSlashView}})
      doc["bullet_db"][id] = {{"id", id}, {"classId", 17}, {"speed", 0}, {"lifeTime", 2}, {"lifeCount", 999},
                              {"atk", 1}, {"bThrough", true}, {"prefab", view}};
    return platform::codec::dumpJson(doc);
  }
  void SetUp() override {
    BulletTest::SetUp();
    entity_test::cachePrefab(kAuraView, kAuraTree);
    entity_test::cachePrefab(kSlashView, kSlashTree);
    entity_test::cachePrefab(kBareSlashView, kBareSlashTree);
    GameManager::gameTime = 0;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      GameManager::gameTime += kDt;
      step(1);
    }
  }
  static bool collidersOn(EntityBullet& b) {
    for (auto& c : b.collider2d)
      if (c.get() && c->isActiveAndEnabled()) return true;
    return false;
  }
  // Frames until `done` holds, at most `limit`; -1 when it never does.
  template <class F>
  int framesUntil(F done, int limit) {
    for (int f = 1; f <= limit; ++f) {
      frame();
      if (done()) return f;
    }
    return -1;
  }
};

TEST_F(AreaBullets, TheAuraHitsEachRoleOnItsOwnScheduleAndARoleBackEarlyWaitsForTheRest) {
  auto a = monster<CountingMonster>({1, 0});
  auto b = monster<CountingMonster>({-1, 0});
  auto aura = bullet("aura");
  ASSERT_NE(dynamic_cast<BulletDaSuan*>(aura.get()), nullptr);
  // Both at once.
  const int first = framesUntil([&] { return a->hits > 0; }, 10);
  ASSERT_GT(first, 0);
  EXPECT_EQ(b->hits, 1);
  // Then each every half second.
  EXPECT_EQ(framesUntil([&] { return a->hits == 2; }, 60), 30);
  EXPECT_EQ(b->hits, 2);
  // b steps out right after its hit and is back 0.2 s later: it waits the remaining 0.3 s.
  b->setBornPosition({-10, 0});
  frame(12);
  b->setBornPosition({-1, 0});
  const int back = framesUntil([&] { return b->hits == 3; }, 60);
  EXPECT_GE(back, 17);
  EXPECT_LE(back, 19);
  EXPECT_EQ(a->hits, 3) << "a keeps its own schedule";
}

TEST_F(AreaBullets, TheAurasTimersEndWithItsUseAndItDiesWithItsShooter) {
  auto a = monster<CountingMonster>({1, 0});
  auto aura = std::dynamic_pointer_cast<BulletDaSuan>(bullet("aura"));
  frame(3);
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(aura->atkTime.size(), 1u);
  hero->isDead = true;
  frame();
  EXPECT_TRUE(aura->isDead);
  hero->isDead = false;
  frame();
  // Handed back to its pool: the next use starts without entries and hits at once.
  auto again = std::dynamic_pointer_cast<BulletDaSuan>(bullet("aura"));
  EXPECT_TRUE(again->atkTime.empty());
  frame(3);
  EXPECT_EQ(a->hits, 2);
}

TEST_F(AreaBullets, ASlashAtTwentyFramesHurtsForATenthTwicePausesAndHurtsAgainHittingOncePerWindow) {
  auto m = monster<CountingMonster>({1, 0});
  auto slash = std::dynamic_pointer_cast<BulletDaoGuang>(bullet("slash"));
  ASSERT_NE(slash, nullptr);
  EXPECT_FLOAT_EQ(slash->outTime, 0.2f);
  EXPECT_FLOAT_EQ(slash->stopTime, 0.1f);
  EXPECT_FLOAT_EQ(slash->intTime, 0.4f);
  EXPECT_EQ(slash->curState, 0);
  EXPECT_TRUE(collidersOn(*slash));
  // Windows counted in frames, give or take the last one the clock's rounding adds.
  // First window: 0.2 s, one hit however long the monster stands in it.
  EXPECT_NEAR(framesUntil([&] { return !collidersOn(*slash); }, 60), 12, 1);
  EXPECT_EQ(m->hits, 1);
  // The pause: 0.1 s.
  EXPECT_NEAR(framesUntil([&] { return collidersOn(*slash); }, 60), 6, 1);
  // Second window: 0.4 s, the same monster hit once more.
  EXPECT_NEAR(framesUntil([&] { return !collidersOn(*slash); }, 60), 24, 1);
  EXPECT_EQ(m->hits, 2);
  EXPECT_EQ(slash->curState, 3);
  frame(30);
  EXPECT_EQ(m->hits, 2);
  EXPECT_FALSE(collidersOn(*slash));
  EXPECT_FALSE(slash->isDead);
}

TEST_F(AreaBullets, TheSlashFacesItsDirectionAndIsMirroredWhenItPointsLeftOrStraightUp) {
  for (auto [dir, flipped] : {std::pair{platform::Vector2{1, 0}, false}, std::pair{platform::Vector2{0, 1}, true},
                              std::pair{platform::Vector2{-1, -1}, true}, std::pair{platform::Vector2{0.5f, -1}, false}}) {
    auto slash = bullet("slash");
    slash->resetDirection(dir.normalized());
    const auto& s = slash->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 1);
    EXPECT_FLOAT_EQ(s.y, flipped ? -1 : 1) << dir.x << "," << dir.y;
    EXPECT_NEAR(slash->transform()->right().x, dir.normalized().x, 1e-4f);
    EXPECT_NEAR(slash->transform()->right().y, dir.normalized().y, 1e-4f);
    slash->dead();
    frame();
  }
}

TEST_F(AreaBullets, ASlashViewWithoutAnAnimationPlayerLogsOnceAndTimesItsWindowsAtTenFramesASecond) {
  logs.clear();
  auto slash = std::dynamic_pointer_cast<BulletDaoGuang>(bullet("bare"));
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(logs.count("slash bullet [bare] has no animation frame rate"), 1);
  EXPECT_FLOAT_EQ(slash->outTime, 0.4f);
  EXPECT_FLOAT_EQ(slash->stopTime, 0.2f);
  EXPECT_FLOAT_EQ(slash->intTime, 0.8f);
  EXPECT_NEAR(framesUntil([&] { return !collidersOn(*slash); }, 60), 24, 1);
}

}  // namespace
