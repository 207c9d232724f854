// The sweeping beam on a started battle's hero (its figure takes the hero's place while the beam
// sweeps back and forth below it), and the links of a chain lightning in a headless world.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/BeamBullets.h"
#include "framework/core/PoolManager.h"
#include "platform/scene/Transform.h"
#include "tests/battle/entity/BulletFixture.h"
#include "tests/battle/entity/EntityFixture.h"
#include "tests/support/BattleRunFixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kRayView = "Assets/Test/ray.prefab";
constexpr const char* kChainView = "Assets/Test/chain.prefab";
// The figure's "hide" and "show" last 0.2 s each; the beam's end carries a circle of radius 1.
constexpr const char* kRayTree = R"({"name": "ray", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}],
  "children": [
    {"name": "View", "components": [{"type": "SpriteRenderer"}]},
    {"name": "View2", "components": [{"type": "SpriteRenderer"}]},
    {"name": "col", "layer": "HeroBullet", "components": [
      {"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 1}]},
    {"name": "heroView", "components": [{"type": "SpriteRenderer"},
      {"type": "SpriteSheetPlayer", "fps": 10, "anims": [{"name": "hide", "sprites": ["a", "b"]},
        {"name": "show", "sprites": ["c", "d"]}, {"name": "loop_start", "sprites": ["e"]},
        {"name": "loop", "sprites": ["f", "g"]}]}]},
    {"name": "fx_begain_glow", "components": [{"type": "ParticleSystem", "loop": true}]},
    {"name": "fx_end_glow", "components": [{"type": "ParticleSystem", "loop": true}]},
    {"name": "fx_smoke02", "children": [{"name": "smoke", "components": [{"type": "ParticleSystem"}]}]}]})";
constexpr const char* kChainTree = R"({"name": "chain", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}],
  "children": [{"name": "col", "layer": "HeroBullet", "components": [
      {"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 0.5}]}]})";

// Counts the hits it takes and, for the beam, the beam's state at each.
class CountingMonster : public Monster {
 public:
  int hits = 0;
  std::vector<int> beamStates;
  const BulletRay* beam = nullptr;
  int onHurtBefore(EntityBullet& b) override {
    ++hits;
    if (beam && &b == beam) beamStates.push_back(beam->state);
    return 0;
  }
};

class BeamAndChainLightning : public testing_support::BattleRunTest {
 protected:
  void SetUp() override {
    BattleRunTest::SetUp();
    install(battleConfig([](platform::Json& d) {
      holdWaves(d);
      d["role_db"]["1001"]["hp"] = 1e6;
      d["bullet_db"]["ray"] = {{"id", "ray"}, {"classId", 19}, {"type", 1}, {"speed", 0}, {"lifeTime", 1},
                               {"lifeCount", 999}, {"atk", 1}, {"bThrough", true}, {"bStayOnRole", true},
                               {"bIgnoreTime", true}, {"atkDeltaTime", 0.1}, {"prefab", kRayView}};
      d["weapon_db"]["beam3"] = {{"id", "beam3"}, {"classId", 0}, {"bulletId", "ray"}, {"bulletCount", 3},
                                 {"bulletMaxCount", 3}, {"shotDelta", 100}, {"shotDir", 1}, {"active", false}};
    }));
    entity_test::cachePrefab(kRayView, kRayTree);
    compose::BattleStart s;
    s.mapId = "1";
    s.heroId = "1";
    ASSERT_TRUE(compose::startBattle(s));
    gm = GameManager::Inst;
    hero = gm->hero.get();
    hero->countValue = 0;
  }

  // One beam of the weapon, on the hero as the weapon's spread shot puts it.
  std::shared_ptr<BulletRay> fire() {
    auto w = hero->addWeapon("beam3");
    auto b = gm->createBullet("ray", *w, w->bulletTemplateData, hero, static_cast<int>(BulletDataResetMode::FromTemplate));
    b->setBornPosition({0, 0});
    b->transform()->setParent(hero->getShotPoint(), false);
    hero->addStayBullet(*b);
    b->start();
    return std::dynamic_pointer_cast<BulletRay>(b);
  }

  std::shared_ptr<CountingMonster> monster(platform::Vector2 offset) {
    auto m = PoolManager::Inst().get<CountingMonster>(PoolId::Monster, "1001");
    m->setBornPosition(hero->position() + offset);
    gm->monsterList->Add(m);
    return m;
  }

  // The beam end's angle on its circle, in degrees in (-270, -90].
  static float sweepDeg(const BulletRay& b) {
    const platform::Vector3 p = b.colNode.get()->localPosition();
    const float s = BulletRay::ray_radius / b.bornScale();
    float deg = std::atan2(p.x, p.y - s + BulletRay::fly_height) * 180 / platform::kPi;
    if (deg > -90) deg -= 360;
    return deg;
  }

  std::string heroAnim() const {
    auto* p = hero->animPlayer.get();
    return p ? p->currentAnimName : "";
  }

  GameManager* gm = nullptr;
  Hero* hero = nullptr;
};

TEST_F(BeamAndChainLightning, ABeamOfThreeSweepsThreeTimesHurtsOnlyWhileSweepingAndShowsTheHeroAgain) {
  auto b = fire();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->colNode.get(), nullptr);
  ASSERT_NE(b->heroAnimPlayer.get(), nullptr);
  EXPECT_FLOAT_EQ(b->eachDeltaTime, 1);
  EXPECT_FLOAT_EQ(b->moveTime, 3);
  // 3 sweeps, the figure's hide and show on the way up and down, and half a second to finish.
  EXPECT_NEAR(b->curLeftLifeTime, 3 + 2 * (0.2f + 0.2f) + 0.5f, 1e-4f);
  EXPECT_GE(hero->leftInvincibleTime, b->curLeftLifeTime);
  EXPECT_EQ(hero->overrideAnim, "alpha");
  EXPECT_EQ(b->heroAnimPlayer.get()->currentAnimName, "hide");

  auto near = monster({-1, 0.2f});
  auto doomed = monster({1, 0.2f});
  near->beam = doomed->beam = b.get();
  std::vector<std::pair<float, float>> sweep;  // (curTime, angle) of every sweeping frame
  bool killed = false;
  int frames = 0;
  for (; frames < 400 && !b->isDead; ++frames) {
    runFrames(1);
    if (b->isDead) break;
    if (b->state == 1) sweep.emplace_back(b->curTime, sweepDeg(*b));
    if (b->state <= 2) {
      EXPECT_EQ(hero->overrideAnim, "alpha") << frames;
      EXPECT_EQ(heroAnim(), "alpha") << frames;
      EXPECT_TRUE(hero->isInvincible()) << frames;
    }
    // A monster the beam hurt dies halfway through: the sweep goes on as before.
    if (!killed && b->state == 1 && b->curTime >= 1.5f) {
      EXPECT_GT(doomed->hits, 0);
      doomed->dead();
      killed = true;
    }
  }
  EXPECT_TRUE(killed);
  // Life 4.3 s at 60 frames a second.
  EXPECT_NEAR(frames * kDt, 4.3f, 2.5f * kDt);
  // Sweeping starts once hide and show have played (0.4 s) and lasts 3 s.
  ASSERT_FALSE(sweep.empty());
  EXPECT_NEAR(static_cast<float>(sweep.size()) * kDt, 3, 2.5f * kDt);
  // -150 at 0 s, -210 at 1 s, -150 at 2 s, -210 at 3 s, passing -180 halfway through each.
  auto angleAt = [&](float t) {
    const auto* best = &sweep.front();
    for (const auto& s : sweep)
      if (std::fabs(s.first - t) < std::fabs(best->first - t)) best = &s;
    return best->second;
  };
  EXPECT_NEAR(angleAt(0), -150, 0.5f);
  EXPECT_NEAR(angleAt(0.5f), -180, 1.5f);
  EXPECT_NEAR(angleAt(1), -210, 0.5f);
  EXPECT_NEAR(angleAt(1.5f), -180, 1.5f);
  EXPECT_NEAR(angleAt(2), -150, 0.5f);
  EXPECT_NEAR(angleAt(2.5f), -180, 1.5f);
  EXPECT_NEAR(angleAt(2.98f), -210, 0.5f);
  for (const auto& s : sweep) {
    EXPECT_LE(s.second, -150 + 1e-3f) << s.first;
    EXPECT_GE(s.second, -210 - 1e-3f) << s.first;
  }
  // Hurt on each pass, never while entering or leaving.
  EXPECT_GE(near->hits, 3);
  for (int st : near->beamStates) EXPECT_EQ(st, 1);
  for (int st : doomed->beamStates) EXPECT_EQ(st, 1);
  // The hero is shown again and plays its own animations.
  EXPECT_TRUE(hero->overrideAnim.empty());
  runFrames(1);
  EXPECT_NE(heroAnim(), "alpha");
}

TEST_F(BeamAndChainLightning, ABeamEndedEarlyShowsTheHeroAgain) {
  auto b = fire();
  runFrames(30);
  ASSERT_EQ(b->state, 1);
  b->dead();
  runFrames(2);
  EXPECT_EQ(b->state, 8) << "back in its pool";
  EXPECT_TRUE(hero->overrideAnim.empty());
  EXPECT_NE(heroAnim(), "alpha");
}

TEST_F(BeamAndChainLightning, APlainWeaponsVolleyOfThreeMakesThreeBeamsThatEachSweepThreeTimes) {
  auto w = hero->addWeapon("beam3");
  w->shot();
  std::vector<std::shared_ptr<BulletRay>> beams;
  for (auto& b : gm->bulletList->getList())
    if (b->bulletId == "ray") beams.push_back(std::dynamic_pointer_cast<BulletRay>(b));
  ASSERT_EQ(beams.size(), 3u);
  for (auto& b : beams) {
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->moveTime, 3);
    EXPECT_EQ(b->transform()->parent(), hero->getShotPoint()) << "on the hero";
  }
}

TEST_F(BeamAndChainLightning, TwoBeamsShareTheHerosLookAndTheFirstToEndShowsTheHeroAgain) {
  auto first = fire();
  runFrames(30);
  auto second = fire();
  runFrames(30);
  ASSERT_EQ(first->state, 1);
  ASSERT_EQ(second->state, 1);
  first->dead();
  runFrames(2);
  EXPECT_TRUE(hero->overrideAnim.empty());
  EXPECT_NE(heroAnim(), "alpha");
  EXPECT_EQ(second->state, 1) << "the second beam sweeps on";
}

// The chain's links on the plain bullet fixture: monsters that stand still, the attacker at 0.
class BeamAndChainLightningLinks : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    doc["bullet_db"]["chain"] = {{"id", "chain"}, {"classId", 21}, {"type", 1}, {"speed", 0}, {"lifeTime", 1},
                                 {"lifeCount", 4}, {"atk", 10}, {"prefab", kChainView}};
    return platform::codec::dumpJson(doc);
  }
  void SetUp() override {
    BulletTest::SetUp();
    entity_test::cachePrefab(kChainView, kChainTree);
  }

  std::shared_ptr<BulletRaySuper> fire(int links) {
    auto b = std::dynamic_pointer_cast<BulletRaySuper>(bullet("chain"));
    b->bulletCount = links;
    b->start();
    return b;
  }

  // Frames run; every new link is recorded with the frame it appeared in.
  struct Link {
    std::shared_ptr<BulletRaySuper> bullet;
    int bornFrame;
    int deadFrame = -1;
    platform::Vector2 target;
  };
  void run(int frames, std::vector<Link>& links) {
    for (int f = 1; f <= frames; ++f) {
      step(1);
      for (auto& b : bulletsOf("chain")) {
        auto link = std::dynamic_pointer_cast<BulletRaySuper>(b);
        bool known = false;
        for (auto& l : links) known = known || l.bullet == link;
        if (!known) links.push_back({link, f, -1, {link->target.x, link->target.y}});
      }
      for (auto& l : links)
        if (l.deadFrame < 0 && l.bullet->isDead) l.deadFrame = f;
    }
  }
};

TEST_F(BeamAndChainLightningLinks, AChainOfTwoMoreLinksStrikesThreeMonstersAFifthOfASecondApart) {
  // a is the only monster in reach of the attacker; b is farther from a than the attacker is;
  // from b, c lies farther than a.
  auto a = monster<CountingMonster>({2, 0});
  auto b = monster<CountingMonster>({4.5f, 0});
  auto c = monster<CountingMonster>({7.5f, 0});
  auto first = fire(2);
  std::vector<Link> links{{first, 0, -1, {first->target.x, first->target.y}}};
  EXPECT_NEAR(first->target.x, 2, 1e-3f);
  // The hit area sits on the target, not on the bullet.
  const auto colAt = first->col.get()->position();
  EXPECT_NEAR(colAt.x, 2, 1e-3f);
  EXPECT_NEAR(first->position().x, 0, 1e-3f);
  run(100, links);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_NEAR(links[1].target.x, 4.5f, 1e-3f);
  EXPECT_NEAR(links[2].target.x, 7.5f, 1e-3f);
  // Each link is born at the point the one before struck.
  EXPECT_NEAR(links[1].bullet->bornPosition().x, 2, 1e-3f);
  // 0.2 s apart, to the frame (a count down in frames of 1/60 s may take one more).
  for (int i : {1, 2}) {
    const int apart = links[static_cast<size_t>(i)].bornFrame - links[static_cast<size_t>(i) - 1].bornFrame;
    EXPECT_GE(apart, 12) << i;
    EXPECT_LE(apart, 13) << i;
  }
  // Each lives its own second.
  for (const auto& l : links) {
    EXPECT_GE(l.deadFrame - l.bornFrame, 60) << l.bornFrame;
    EXPECT_LE(l.deadFrame - l.bornFrame, 61) << l.bornFrame;
  }
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 1);
  EXPECT_EQ(c->hits, 1);
}

TEST_F(BeamAndChainLightningLinks, ALinkMayStrikeWhatAnEarlierLinkHitButNotWhatItHitItself) {
  auto a = monster<CountingMonster>({2, 0});
  auto b = monster<CountingMonster>({4.5f, 0});
  auto first = fire(2);
  std::vector<Link> links{{first, 0, -1, {first->target.x, first->target.y}}};
  step(3);
  ASSERT_EQ(a->hits, 1);
  // a walks off: the first link's strike stays where it fell.
  a->setPosition({2, 0.6f});
  step(1);
  EXPECT_NEAR(first->col.get()->position().x, 2, 1e-3f);
  EXPECT_NEAR(first->col.get()->position().y, 0, 1e-3f);
  run(40, links);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_NEAR(links[1].target.x, 4.5f, 1e-3f);
  // From b, a is the only other monster in reach: the third link goes back to it.
  EXPECT_NEAR(links[2].target.x, 2, 1e-3f);
  EXPECT_NEAR(links[2].target.y, 0.6f, 1e-3f);
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(b->hits, 1);
}

TEST_F(BeamAndChainLightningLinks, WithNoMonsterInReachALinkStrikesAPointAtReachAndSendsNoMore) {
  auto first = fire(2);
  const platform::Vector2 t{first->target.x, first->target.y};
  EXPECT_NEAR((t - first->position()).magnitude(), BulletRaySuper::randomRange, 1e-3f);
  std::vector<Link> links{{first, 0, -1, t}};
  run(40, links);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_EQ(first->bulletCount, 1) << "its one chain step is spent";
  // The spot stays where it was chosen.
  const auto colAt = first->col.get()->position();
  EXPECT_NEAR(colAt.x, t.x, 1e-3f);
  EXPECT_NEAR(colAt.y, t.y, 1e-3f);
}

}  // namespace
