// The aura that hits each role standing in it on that role's own schedule, in a headless battle
// on the battle's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "battle/actors/Hero.h"
#include "battle/actors/MoveBase.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/AreaBullets.h"
#include "combat/bullet/views/AreaViewComponents.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "framework/data/game_cnf.h"
#include "platform/scene/GameObject.h"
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

// The super slash's wave: "start", "loop" and a 4-frame "end" at 20 frames a second (0.2 s).
constexpr const char* kWaveView = "Assets/Test/wave.prefab";
constexpr const char* kWaveTree = R"({"name": "wave", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "SpriteRenderer"},
    {"type": "SpriteSheetPlayer", "fps": 20, "anims": [{"name": "start", "sprites": ["a", "b"]}, {"name": "loop", "sprites": ["a"]},
      {"name": "end", "sprites": ["a", "b", "a", "b"]}]},
    {"type": "BulletFullAnim"},
    {"type": "BoxCollider2D", "isTrigger": true, "queryTrigger": true, "size": [1, 1]}]})";

// The saw ring: two blade templates under "ring".
constexpr const char* kSawView = "Assets/Test/saw.prefab";
constexpr const char* kSawTree = R"({"name": "saw", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "BulletDianJuAnim", "insideTemplate": "ring/in", "outsideTemplate": "ring/out"}],
  "children": [{"name": "ring", "children": [
    {"name": "in", "layer": "HeroBullet", "components": [{"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 0.2}]},
    {"name": "out", "layer": "HeroBullet", "components": [{"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 0.2}]}]}]})";

// The black hole: its player (2 frames of "start", 10 of "boom"), the blast and the pulling collider.
constexpr const char* kHoleView = "Assets/Test/hole.prefab";
constexpr const char* kHoleTree = R"({"name": "hole", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "BulletHeiDongAnim", "view": "view", "boom": "boom", "col": "col"}],
  "children": [
    {"name": "view", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 8, "anims": [
      {"name": "start", "sprites": ["a", "b"]}, {"name": "run", "sprites": ["a"]}, {"name": "boomBefore", "sprites": ["a", "b"]},
      {"name": "boom", "sprites": ["a", "b", "a", "b", "a", "b", "a", "b", "a", "b"]}]}]},
    {"name": "boom", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 20, "anims": [
      {"name": "boom", "sprites": ["a", "b", "a"]}]}]},
    {"name": "col", "layer": "HeroBullet", "components": [{"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 1}]}]})";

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
    doc["bullet_db"]["sslash"] = {{"id", "sslash"}, {"classId", 20}, {"speed", 0}, {"lifeTime", 2}, {"lifeCount", 999},
                                  {"atk", 1}, {"bThrough", true}, {"fenLieBulletId", "wave"}, {"prefab", kSlashView}};
    doc["bullet_db"]["wave"] = {{"id", "wave"}, {"classId", 0}, {"speed", 6}, {"lifeTime", 0.5}, {"lifeCount", 999},
                                {"atk", 1}, {"bThrough", true}, {"prefab", kWaveView}};
    // speed 2 pi: the ring turns at 1 radian a second.
    doc["bullet_db"]["saw"] = {{"id", "saw"}, {"classId", 13}, {"speed", 2 * std::numbers::pi}, {"lifeTime", 30},
                               {"lifeCount", 999}, {"atk", 1}, {"bThrough", true}, {"param1", 2}, {"prefab", kSawView}};
    for (auto [id, life, pull] : {std::tuple{"hole", 3.0, 3.0}, std::tuple{"hole15", 1.5, 3.0}, std::tuple{"hole0", 3.0, 0.0}})
      doc["bullet_db"][id] = {{"id", id}, {"classId", 14}, {"speed", 4}, {"lifeTime", life}, {"lifeCount", 999},
                              {"atk", 1}, {"bThrough", true}, {"param1", pull}, {"prefab", kHoleView}};
    doc["role_db"]["m2"] = doc["role_db"]["m1"];
    doc["role_db"]["m2"]["id"] = "m2";
    doc["role_db"]["m2"]["bImmunity"] = true;
    return platform::codec::dumpJson(doc);
  }
  void SetUp() override {
    BulletTest::SetUp();
    entity_test::cachePrefab(kSawView, kSawTree);
    entity_test::cachePrefab(kWaveView, kWaveTree);
    entity_test::cachePrefab(kHoleView, kHoleTree);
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
  // A standing monster of `row` with a mover that keeps the pull it is given.
  std::shared_ptr<CountingMonster> standing(platform::Vector2 at, const char* row = "m1") {
    auto m = PoolManager::Inst().get<CountingMonster>(PoolId::Monster, row);
    m->setBornPosition(at);
    m->setMoveType(static_cast<int>(SkillStruct::MonsterMoveType::None), {});
    gm->monsterList->Add(m);
    return m;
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

TEST_F(AreaBullets, TheSuperSlashSendsOneWavePerWindowAFewFramesInTheFirstMirroredEachEndingOnItsEnd) {
  auto slash = std::dynamic_pointer_cast<BulletDaoGuangSuper>(bullet("sslash", {1, 2}));
  ASSERT_NE(slash, nullptr);
  slash->resetDirection(platform::Vector2{1, 1}.normalized());
  EXPECT_TRUE(bulletsOf("wave").empty());
  // 0.05 s into the first window (a frame more for the clock's rounding).
  const int first = framesUntil([&] { return !bulletsOf("wave").empty(); }, 30);
  EXPECT_GE(first, 3);
  EXPECT_LE(first, 4);
  auto w1 = bulletsOf("wave").front();
  EXPECT_FLOAT_EQ(w1->transform()->localScale().y, -1) << "the first wave is mirrored";
  EXPECT_FLOAT_EQ(w1->transform()->localScale().x, 1);
  EXPECT_NEAR(w1->direction.x, slash->direction.x, 1e-5f);
  EXPECT_NEAR(w1->direction.y, slash->direction.y, 1e-5f);
  auto* full = w1->gameObject->getComponent<BulletFullAnim>();
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->bPlayEnd) << "armed to end with its life";
  // Its "end" (0.2 s) starts 0.3 s into its 0.5 s life.
  EXPECT_NEAR(framesUntil([&] { return w1->animPlayer->currentAnimName == "end"; }, 60), 18, 2);
  EXPECT_FALSE(w1->isDead);
  // The second window opens 0.3 s after the first: its wave 0.05 s later, upright.
  const int second = framesUntil([&] { return bulletsOf("wave").size() == 2 || (bulletsOf("wave").size() == 1 && bulletsOf("wave").front() != w1); }, 60);
  ASSERT_GT(second, 0);
  EXPECT_NEAR(first + 18 + second, 21, 2);
  auto w2 = bulletsOf("wave").back();
  EXPECT_NE(w2, w1);
  EXPECT_FLOAT_EQ(w2->transform()->localScale().y, 1);
  EXPECT_NEAR(framesUntil([&] { return w2->animPlayer->currentAnimName == "end"; }, 60), 18, 2);
  // No more waves for the rest of the slash's life.
  int waves = 2;
  std::shared_ptr<EntityBullet> last = w2;
  for (int f = 0; f < 120; ++f) {
    frame();
    for (auto& w : bulletsOf("wave"))
      if (w != w1 && w != last) {
        ++waves;
        last = w;
      }
  }
  EXPECT_EQ(waves, 2);
}

TEST_F(AreaBullets, ASawRingRebuiltWithMoreBladesKeepsItsClonesAddsOneOfEachAndTurnsSlowerWhileTheHeroStands) {
  auto h = PoolManager::Inst().get<Hero>("test", "r1");
  h->rangeValue = 1.5f;
  DataBullet d;
  d.resetFromDb("saw");
  auto saw = std::dynamic_pointer_cast<BulletDianJu>(
      gm->createBullet("saw", *h, d, h.get(), static_cast<int>(BulletDataResetMode::FromDb)));
  ASSERT_NE(saw, nullptr);
  auto* ring = saw->dianjuAnim.get();
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(saw->atkRadius, 3) << "param1 2 times the hero's range 1.5";
  auto* view = saw->gameObject.get();
  EXPECT_FALSE(view->transform()->find("ring/in")->gameObject()->activeSelf());
  EXPECT_FALSE(view->transform()->find("ring/out")->gameObject()->activeSelf());

  saw->resetDianJu(3);
  ASSERT_EQ(ring->insideList.size(), 3u);
  ASSERT_EQ(ring->outsideList.size(), 3u);
  const auto firstInside = ring->insideList;
  const auto firstOutside = ring->outsideList;
  // Placed at once: inner blade 1 a third of a turn on, outer blade 1 a third of a turn back and wider.
  const float third = 2 * std::numbers::pi_v<float> / 3;
  EXPECT_NEAR(ring->insideList[1]->localPosition().x, 3 * std::cos(third), 1e-4f);
  EXPECT_NEAR(ring->insideList[1]->localPosition().y, 3 * std::sin(third), 1e-4f);
  EXPECT_NEAR(ring->outsideList[1]->localPosition().x, 3.8f * std::cos(-third), 1e-4f);
  EXPECT_NEAR(ring->outsideList[1]->localPosition().y, 3.8f * std::sin(-third), 1e-4f);

  saw->resetDianJu(4);
  ASSERT_EQ(ring->insideList.size(), 4u);
  ASSERT_EQ(ring->outsideList.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(ring->insideList[i].sameAs(firstInside[i])) << i;
    EXPECT_TRUE(ring->outsideList[i].sameAs(firstOutside[i])) << i;
  }
  auto* parent = view->transform()->find("ring");
  EXPECT_EQ(ring->insideList[3]->parent(), parent);
  EXPECT_EQ(ring->outsideList[3]->parent(), parent);
  EXPECT_TRUE(ring->insideList[3]->gameObject()->activeSelf());
  EXPECT_EQ(saw->collider2d.size(), 10u) << "the two templates and the eight blades";
  // A smaller count removes nothing and keeps the blades a quarter turn apart.
  saw->resetDianJu(2);
  EXPECT_EQ(ring->insideList.size(), 4u);
  EXPECT_EQ(ring->curCount, 4);
  EXPECT_NEAR(ring->insideList[3]->localPosition().x, 0, 1e-4f);
  EXPECT_NEAR(ring->insideList[3]->localPosition().y, -3, 1e-4f);

  // The newest inner blade, a quarter turn back, hurts what stands there.
  const auto at = ring->insideList[3]->position();
  auto m = monster<CountingMonster>({at.x, at.y});
  h->isMoving = false;
  frame(3);
  EXPECT_EQ(m->hits, 1);

  // 1 radian a second while the hero walks, dianju_speed_rate of it while it stands still.
  h->isMoving = true;
  float before = ring->curRad;
  frame(60);
  EXPECT_NEAR(ring->curRad - before, 1, 0.02f);
  h->isMoving = false;
  before = ring->curRad;
  frame(60);
  EXPECT_NEAR(ring->curRad - before, db::game_cnf::dianju_speed_rate, 0.002f);
  const float a = ring->curRad;
  EXPECT_NEAR(ring->outsideList[0]->localPosition().x, 3.8f * std::cos(-a), 1e-4f);
  EXPECT_NEAR(ring->outsideList[0]->localPosition().y, 3.8f * std::sin(-a), 1e-4f);
  // The ring keeps its place whatever direction it is given.
  saw->resetDirection({0, 1});
  EXPECT_FLOAT_EQ(saw->transform()->right().x, 1);
}

TEST_F(AreaBullets, ABlackHoleDriftsWindsUpAndPullsWhatItsShrinkingBlastTouchesWithoutHurtingIt) {
  auto m = standing({4.5f, 0});
  auto hole = std::dynamic_pointer_cast<BulletHeiDong>(bullet("hole"));
  ASSERT_NE(hole, nullptr);
  auto* anim = hole->animCom.get();
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(collidersOn(*hole));
  hole->resetDirection({1, 0});
  EXPECT_EQ(anim->state, 0);
  EXPECT_EQ(anim->view->currentAnimName, "start");
  // Speed 4 as the distance, over the life 3 s less 1.5 s, eased in and out: halfway at 0.75 s.
  frame(45);
  EXPECT_NEAR(hole->position().x, 2, 0.1f);
  EXPECT_EQ(anim->view->currentAnimName, "run");
  EXPECT_FALSE(collidersOn(*hole));
  EXPECT_NEAR(framesUntil([&] { return anim->state == 2; }, 60), 45, 1);
  EXPECT_NEAR(hole->position().x, 4, 1e-3f);
  EXPECT_EQ(anim->view->currentAnimName, "boomBefore");
  EXPECT_EQ(anim->view->fps, BulletHeiDongAnim::kWindUpFps);
  EXPECT_EQ(m->mover->repelDirection.x, 0);
  // The wind-up: half a second of a slowing spin, then the blast with the collider at full size.
  frame(15);
  // leftTime x -1500 degrees, compared on the circle.
  const float turn = std::remainder(anim->view->transform()->localEulerAngles().z - anim->leftTime * -1500, 360.0f);
  EXPECT_NEAR(turn, 0, 1);
  EXPECT_NEAR(framesUntil([&] { return anim->state == 3; }, 60), 15, 1);
  EXPECT_TRUE(anim->boom->gameObject()->activeSelf());
  EXPECT_EQ(anim->view->currentAnimName, "boom");
  frame(2);
  // Pulled towards the hole by param1, shrinking, and never hurt.
  EXPECT_NEAR(m->mover->repelDirection.x, -3, 1e-3f);
  EXPECT_NEAR(m->mover->repelDirection.y, 0, 1e-3f);
  EXPECT_TRUE(m->smallBuff->isStart);
  EXPECT_EQ(m->hits, 0);
  EXPECT_EQ(hole->curLifeCount, 999);
  // The collider falls from full size to nothing over half a second.
  frame(13);
  EXPECT_NEAR(anim->col->transform()->localScale().x, 0.5f, 0.05f);
  // The hole's "boom" (10 frames at 20 a second) ends it: done, contacts off.
  EXPECT_NEAR(framesUntil([&] { return anim->state == 4; }, 60), 15, 2);
  EXPECT_FALSE(collidersOn(*hole));
  EXPECT_FALSE(hole->isDead);
  EXPECT_NEAR(framesUntil([&] { return hole->isDead; }, 60), 30, 2);
}

TEST_F(AreaBullets, ABlackHoleWithoutPullOrOnAnImmuneMonsterLeavesItAloneAndAShortOneBlastsAtOnce) {
  // param1 0: nothing pulled.
  auto m = standing({0.5f, 0});
  auto weak = bullet("hole0");
  weak->resetDirection({1, 0});
  auto* anim = std::dynamic_pointer_cast<BulletHeiDong>(weak)->animCom.get();
  framesUntil([&] { return anim->state == 3; }, 200);
  frame(5);
  EXPECT_EQ(m->mover->repelDirection.x, 0);
  EXPECT_FALSE(m->smallBuff->isStart);
  weak->dead();
  frame();

  // A life of 1.5 s leaves no drift: it stands at its spot and winds up at once, blasting 0.5 s on.
  auto immune = standing({4.5f, 0}, "m2");
  auto shortHole = std::dynamic_pointer_cast<BulletHeiDong>(bullet("hole15"));
  shortHole->resetDirection({1, 0});
  auto* a = shortHole->animCom.get();
  EXPECT_EQ(a->state, 2);
  EXPECT_NEAR(shortHole->position().x, 4, 1e-4f);
  EXPECT_NEAR(framesUntil([&] { return a->state == 3; }, 60), 30, 1);
  frame(5);
  // The immune monster stands in the blast: neither pulled nor shrunk.
  EXPECT_EQ(immune->mover->repelDirection.x, 0);
  EXPECT_FALSE(immune->smallBuff->isStart);
}

}  // namespace
