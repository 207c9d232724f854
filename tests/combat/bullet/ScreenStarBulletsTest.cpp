// The screen star and its super form (the battle's pause, the resume on the UI timer, the kills
// and the gems) and the holy water puddle that follows its attacker, in a headless battle whose
// bullets and physics stand still while a pause bit is set.
#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/world/GameMap.h"
#include "combat/bullet/ScreenStarBullets.h"
#include "platform/physics/Collider2D.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;

constexpr const char* kStarView = "Assets/Test/star.prefab";
constexpr const char* kRingView = "Assets/Game/bullet/bullet_206.prefab";
// A box first, as the shipped star: one unit until the bullet sizes it to the screen.
constexpr const char* kStarTree = R"({"name": "star", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "BoxCollider2D", "isTrigger": true, "queryTrigger": true, "size": [1, 1]}]})";

class ScreenStarAndHolyWater : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    for (auto [id, classId, param1] : {std::tuple{"star0", 3, 0.0}, std::tuple{"star1", 3, 1.0},
                                       std::tuple{"super1", 11, 1.0}})
      doc["bullet_db"][id] = {{"id", id}, {"classId", classId}, {"speed", 0}, {"lifeTime", 1},
                              {"lifeCount", 999}, {"param1", param1}, {"prefab", kStarView}};
    doc["bullet_db"]["puddle"] = {{"id", "puddle"}, {"classId", 2}, {"speed", 3}, {"lifeTime", 10},
                                  {"lifeCount", 999}, {"atkDeltaTime", 1}, {"prefab", bullet_test::kBall}};
    // The shipped ring of holy water: its first collider sits on the pool, which shows once the drop lands.
    doc["bullet_db"]["ring"] = {{"id", "ring"}, {"classId", 2}, {"speed", 3}, {"lifeTime", 10}, {"lifeCount", 999},
                                {"atkDeltaTime", 1}, {"prefab", kRingView}};
    doc["role_db"]["mk"] = {{"id", "mk"}, {"type", 0}, {"hp", 1000}, {"bKill", true}, {"prefab", bullet_test::kMonsterView}};
    doc["role_db"]["boss"] = {{"id", "boss"}, {"type", 2}, {"hp", 1000}, {"prefab", bullet_test::kMonsterView}};
    return platform::codec::dumpJson(doc);
  }

  void SetUp() override {
    BulletTest::SetUp();
    entity_test::cachePrefab(kStarView, kStarTree);
    cache<platform::PrefabAsset>({kRingView});
    setScreen();
  }

  static void setScreen() {
    GameMap::center = {1, 2, 0};
    GameMap::screenSize = {16, 10};
    GameMap::screenRect = {-7, -3, 16, 10};
  }

  std::shared_ptr<Monster> role(const std::string& id, platform::Vector2 at) {
    auto m = PoolManager::Inst().get<Monster>(PoolId::Monster, id);
    m->setBornPosition(at);
    gm->monsterList->Add(m);
    return m;
  }

  std::shared_ptr<EntityDropItem> gem(platform::Vector2 at) {
    auto g = gm->createItem(EntityDropType::Exp, 1);
    g->setBornPosition(at);
    return g;
  }

  // One frame as the battle runs it: the timers and physics always (physics only runs unpaused),
  // the battle's passes only while no pause bit is set.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      runFrames(1);
      if (GameManager::isPause()) continue;
      GameManager::deltaTime = kDt;
      gm->bulletList->DoForeach();
    }
  }

  // Frames until the battle runs again, at most `limit`; -1 when it stays paused.
  int framesUntilResumed(int limit) {
    for (int f = 1; f <= limit; ++f) {
      frame();
      if (!GameManager::isPause()) return f;
    }
    return -1;
  }
};

TEST_F(ScreenStarAndHolyWater, TheStarPausesThenKillsTheKillableMonstersOnScreenAndSparesTheRest) {
  auto killable = role("mk", {4, 4});
  auto other = role("m1", {-3, 0});
  auto boss = role("boss", {2, 5});
  auto star = bullet("star0", {30, 30});
  // At the screen's centre, whatever it was given; its box covers the screen.
  EXPECT_FLOAT_EQ(star->position().x, 1);
  EXPECT_FLOAT_EQ(star->position().y, 2);
  auto* box = dynamic_cast<platform::physics::BoxCollider2D*>(star->collider2d.front().get());
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->size().x, 16);
  EXPECT_FLOAT_EQ(box->size().y, 10);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::wu_mang_xing);
  EXPECT_EQ(GameManager::pauseFlag, 512);
  // 0.8 of its one-second life in real time, paused.
  const int f = framesUntilResumed(120);
  EXPECT_NEAR(static_cast<float>(f) * kDt, 0.8f, 2 * kDt);
  EXPECT_FALSE(killable->isDead);
  frame(3);
  EXPECT_TRUE(killable->isDead);
  EXPECT_FALSE(other->isDead);
  EXPECT_FALSE(boss->isDead);
  EXPECT_FLOAT_EQ(other->leftHpPercent(), 1);
  EXPECT_FLOAT_EQ(boss->leftHpPercent(), 1);
  EXPECT_FALSE(star->isDead) << "no hit is used";
  // A killable monster walking in later dies on contact.
  auto late = role("mk", {-5, 5});
  frame(3);
  EXPECT_TRUE(late->isDead);
}

TEST_F(ScreenStarAndHolyWater, GemsAreClearedByTheChanceOfParam1BeforeThePause) {
  for (int rep = 0; rep < 5; ++rep) {
    auto a = gem({0, 0});
    bullet("star0");
    EXPECT_FALSE(a->isDead) << "param1 0 never clears";
    framesUntilResumed(120);
    bullet("star1");
    EXPECT_TRUE(a->isDead) << "param1 1 always clears";
    framesUntilResumed(120);
  }
}

TEST_F(ScreenStarAndHolyWater, AnotherPauseBitKeepsTheBattlePausedAfterTheStarsResume) {
  bullet("star0");
  GameManager::pause(PauseFlag::sheng_ji);
  frame(90);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::sheng_ji);
  GameManager::resume(PauseFlag::sheng_ji);
  EXPECT_FALSE(GameManager::isPause());
}

TEST_F(ScreenStarAndHolyWater, TheSuperStarPullsTheGemsVisibleATenthOfASecondAfterTheResume) {
  bullet("super1");
  framesUntilResumed(120);
  // Visible at the pull, and one gone off screen meanwhile.
  auto in = gem({0, 0});
  auto out = gem({0, 0});
  out->setBornPosition({50, 50});
  frame(3);
  EXPECT_NE(in->fsm.getState(), EntityDropItem::ExpState::FlayToHero);
  frame(6);
  EXPECT_EQ(in->fsm.getState(), EntityDropItem::ExpState::FlayToHero);
  EXPECT_NE(out->fsm.getState(), EntityDropItem::ExpState::FlayToHero);
}

TEST_F(ScreenStarAndHolyWater, ABattleDestroyedWhileTheSuperStarsTimersWaitHearsNeither) {
  // Torn down before the resume: the next battle's own star pause is not lifted.
  bullet("super1");
  frame(10);
  GameManager::destroy();
  GameManager::create();
  gm = GameManager::Inst;
  setScreen();
  GameManager::pause(PauseFlag::wu_mang_xing);
  frame(90);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::wu_mang_xing);
  GameManager::resume(PauseFlag::wu_mang_xing);
  // Torn down between the resume and the pull: the next battle's gems stay put.
  bullet("super1");
  framesUntilResumed(120);
  GameManager::destroy();
  GameManager::create();
  gm = GameManager::Inst;
  setScreen();
  auto g = gem({0, 0});
  frame(30);
  EXPECT_NE(g->fsm.getState(), EntityDropItem::ExpState::FlayToHero);
}

TEST_F(ScreenStarAndHolyWater, ThePuddleFollowsItsAttackerOnlyWhileItsFirstColliderIsOnAndStaysOnceItIsGone) {
  hero->setBornPosition({5, 0});
  auto p = bullet("puddle", {0, 0});
  auto* first = p->collider2d.front().get();
  ASSERT_NE(first, nullptr);
  first->setEnabled(false);
  frame(30);
  EXPECT_FLOAT_EQ(p->position().x, 0);
  first->setEnabled(true);
  frame(30);
  // Half a second at three units a second, towards the hero.
  EXPECT_NEAR(p->position().x, 1.5f, 0.1f);
  EXPECT_NEAR(p->position().y, 0, 1e-4f);
  hero->setBornPosition({0, 5});
  frame(30);
  EXPECT_GT(p->position().y, 1);
  const platform::Vector2 at = p->position();
  hero->isDead = true;
  frame(30);
  EXPECT_FLOAT_EQ(p->position().x, at.x);
  EXPECT_FLOAT_EQ(p->position().y, at.y);
}

TEST_F(ScreenStarAndHolyWater, TheShippedRingFollowsItsHeroOnceItsDropHasLanded) {
  hero->setBornPosition({5, 0});
  auto p = bullet("ring", {0, 0});
  frame(20);
  EXPECT_FLOAT_EQ(p->position().x, 0) << "the drop is still falling";
  frame(20);
  EXPECT_GT(p->position().x, 0.3f);
}

}  // namespace
