// Bullets: hits and their verdicts, bounce and split, boom bullets, cyclic area bullets, spawned
// bullets (self-split, next bullet), life time and the bullet factory's class ids.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/data/game_cnf.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::BulletTest;
using bullet_test::kDt;
using bullet_test::VerdictMonster;

// HP taken from a monster of the fixture (1000 at full).
float taken(const EntityRole& m) { return m.getMaxHp() - m.curHp(); }

using BulletHits = BulletTest;

// Each monster touched costs one of the bullet's three hits, and the third spends the last one, so
// the bullet dies there. The loop is bounded, so a bullet that never dies fails the assertion
// below instead of hanging the test.
TEST_F(BulletHits, ThreeHitsHitThreeMonstersAndEndOnTheThirdInAPhysicsWorld) {
  auto a = monster({1, 0}), b = monster({2, 0}), c = monster({3, 0});
  auto shot = bullet("b3");
  shot->resetDirection({1, 0});
  shot->start();
  for (int i = 0; i < 60 && !shot->isDead; ++i) step();

  ASSERT_TRUE(shot->isDead);
  EXPECT_EQ(shot->curLifeCount, 0);
  // The expected place is 2.6, short of the monster's centre at 3. The tolerance is there because
  // the bullet moves in steps and ends on whichever step first finds the contact.
  EXPECT_NEAR(shot->position().x, 3 - 0.4f, 0.2f) << "ends on touching the third";
  for (auto& m : {a, b, c}) EXPECT_FLOAT_EQ(taken(*m), 10);
}

// Contacts are handed over directly, without start() or any stepping, so the result depends on
// onContactEnter alone. The first touch takes the count from 3 to 2 and puts the role in
// triggered; the second finds it there and changes neither the count nor the HP.
TEST_F(BulletHits, TouchingARoleAgainDoesNothing) {
  auto a = monster({1, 0});
  monster({2, 0});
  auto shot = bullet("b3");
  shot->onContactEnter(colliderOf(*a));
  shot->onContactEnter(colliderOf(*a));
  EXPECT_EQ(shot->curLifeCount, 2);
  EXPECT_FLOAT_EQ(taken(*a), 10);
  EXPECT_EQ(shot->triggered.size(), 1u);
}

// A bullet that passes through still uses up its hit count, but reaching 0 does not end it. What
// ends it is leaving screenBulletOutSide, whose right edge lies at -1 + 7 = 6.
TEST_F(BulletHits, ThroughFliesOnAfterItsHitsUntilItLeavesTheBulletSquare) {
  GameMap::screenBulletOutSide = {-1, -1, 7, 2};
  auto a = monster({1, 0}), b = monster({2, 0}), c = monster({3, 0});
  auto shot = bullet("thr");
  shot->resetDirection({1, 0});
  shot->start();
  // The step count has to carry the bullet past the third monster at x = 3 yet leave it short of
  // the edge at 6, or the checks for a living bullet would fail.
  for (int i = 0; i < 35; ++i) step();  // past the third monster
  EXPECT_FALSE(shot->isDead);
  EXPECT_EQ(shot->curLifeCount, 0);
  EXPECT_GT(shot->position().x, 3.5f);
  for (auto& m : {a, b, c}) EXPECT_FLOAT_EQ(taken(*m), 10);
  for (int i = 0; i < 30 && !shot->isDead; ++i) step();
  EXPECT_TRUE(shot->isDead);
  EXPECT_GE(shot->position().x, 6.0f);
}

// With bTanShe set, a hit makes the bullet aim at another monster. When none is found it dies at
// once, even though the touch has used just one of its three hits.
TEST_F(BulletHits, ABounceLooksForTheNextMonsterWithinReachAndEndsWithoutOne) {
  struct Case {
    const char* name;
    std::vector<platform::Vector2> others;
    bool alive;
  };
  const std::vector<Case> cases = {
      {"no other monster", {}, false},
      {"one beyond the query's reach", {{12, 0}}, false},
      {"one within reach", {{4, 0}}, true},
  };
  for (const auto& k : cases) {
    // Monsters of the previous case must go first, since one left in the list could serve as a
    // bounce target and keep alive a bullet that should end.
    gm->monsterList->RemoveAll();
    auto first = monster({1, 0});
    std::vector<std::shared_ptr<Monster>> others;
    for (auto p : k.others) others.push_back(monster(p));
    auto shot = bullet("b3", {1, 0});
    shot->bulletData.bTanShe = true;
    shot->onContactEnter(colliderOf(*first));
    EXPECT_EQ(!shot->isDead, k.alive) << k.name;
    if (k.alive) {
      EXPECT_TRUE(shot->targetPos.enable) << k.name;
      EXPECT_EQ(shot->targetPos.value, others[0]->position()) << k.name;
    }
  }
}

// A monster's verdict on a hit decides three things separately: whether the role stays in
// triggered, whether a hit is spent, and whether damage is dealt.
TEST_F(BulletHits, VerdictsForgetTheRoleOrCountTheHitWithoutDamage) {
  struct Case {
    int verdict;
    bool remembered;
    int lifeLeft;
    float damage;
  };
  // Starting from 3 hits: 0 is a normal hit, leaving 2 and dealing 10. 1 undoes the touch, so the
  // count stays 3 and the role may be touched again. 2 spends a hit but forgets the role. 7 spends
  // a hit and remembers the role, yet deals nothing.
  const std::vector<Case> cases = {{0, true, 2, 10}, {1, false, 3, 0}, {2, false, 2, 0}, {7, true, 2, 0}};
  for (const auto& k : cases) {
    auto m = monster<VerdictMonster>({1, 0});
    m->verdict = k.verdict;
    const float before = taken(*m);
    auto shot = bullet("b3");
    shot->onContactEnter(colliderOf(*m));
    EXPECT_EQ(shot->triggered.contains(m.get()), k.remembered) << "verdict " << k.verdict;
    EXPECT_EQ(shot->curLifeCount, k.lifeLeft) << "verdict " << k.verdict;
    EXPECT_FLOAT_EQ(taken(*m) - before, k.damage) << "verdict " << k.verdict;
  }
}

// The hit on the first monster makes one child aimed at the second. The child inherits the shooter
// and attacker, but its count is cut to 1 and its special flags are cleared, which keeps splits
// from multiplying without end.
TEST_F(BulletHits, ASplitChildHasOneHitAndNeverSplitsBouncesOrPassesThrough) {
  auto a = monster({1, 0}), b = monster({3, 0});
  auto weapon = PoolManager::Inst().get<EntityShooter>("test", "w");
  auto shot = bullet("b3", {1, 0}, BulletDataResetMode::FromDb, weapon.get());
  // The parent carries the flags and a repel force so that the child's false and 0 values show a
  // real reset and not just the row's defaults.
  shot->bulletData.bFenLie = shot->bulletData.bTanShe = shot->bulletData.bThrough = true;
  shot->bulletData.repelForce = 2;
  // With a parent scale of 1, the child's scale equals fenlie_scale_rate itself.
  shot->setBornScale(1);
  shot->onContactEnter(colliderOf(*a));

  auto children = bulletsOf("b3");
  ASSERT_EQ(children.size(), 2u);
  // The parent is still listed first, so the child is at index 1.
  auto child = children[1];
  EXPECT_EQ(child->curLifeCount, 1);
  EXPECT_FALSE(child->bulletData.bFenLie);
  EXPECT_FALSE(child->bulletData.bTanShe);
  EXPECT_FALSE(child->bulletData.bThrough);
  EXPECT_EQ(child->bulletData.repelForce, 0);
  EXPECT_EQ(child->rotateTime, 0);
  EXPECT_FLOAT_EQ(child->bornScale(), db::game_cnf::fenlie_scale_rate);
  EXPECT_TRUE(child->triggered.contains(a.get())) << "the hit monster is not hit again";
  EXPECT_TRUE(child->targetPos.enable);
  EXPECT_EQ(child->targetPos.value, b->position());
  EXPECT_EQ(child->shooter(), weapon.get());
  EXPECT_EQ(child->attacker(), hero.get());

  // The single hit is spent on the second monster. The bullet count staying at 2 shows that this
  // hit made no grandchild.
  child->onContactEnter(colliderOf(*b));
  EXPECT_TRUE(child->isDead);
  EXPECT_EQ(bulletsOf("b3").size(), 2u) << "the child does not split";
}

// A touch spawns the boom bullet at the flying bullet's own place. The shot sits at y = 0.1 and
// the monster at y = 0, so the check on bornPosition can tell the two apart. The shooter passed on
// is the weapon, while the attacker stays the hero.
TEST_F(BulletHits, TheBoomBulletComesWhereANewRoleIsTouchedForTheFirstShooter) {
  auto a = monster({1, 0}), b = monster({2, 0});
  auto weapon = PoolManager::Inst().get<EntityShooter>("test", "w");
  auto shot = bullet("boom", {1, 0.1f}, BulletDataResetMode::FromDb, weapon.get());
  shot->onContactEnter(colliderOf(*a));
  shot->onContactEnter(colliderOf(*a));
  ASSERT_EQ(bulletsOf("bb").size(), 1u) << "a role already touched spawns nothing";
  auto boom = bulletsOf("bb")[0];
  EXPECT_EQ(boom->bornPosition(), (platform::Vector2{1, 0.1f}));
  EXPECT_EQ(boom->shooter(), weapon.get());
  EXPECT_EQ(boom->attacker(), hero.get());
  shot->setPosition({2, 0});
  shot->onContactEnter(colliderOf(*b));
  EXPECT_EQ(bulletsOf("bb").size(), 2u);
}

using CyclicBullet = BulletTest;

// The area hits on a shared interval of 0.5 s and not on a timer per monster. The first monster
// inside is hit on the next update; one that enters later waits for the interval already running.
TEST_F(CyclicBullet, HitsWhatStandsInsideEveryIntervalUntilTheShooterIsUpgraded) {
  auto area = bullet("cyc", {0, 0});
  area->start();
  // Both start far outside, so the area begins with nothing to hit.
  auto a = monster({20, 20}), b = monster({-20, 20});
  step();
  a->setPosition({0, 0});
  step();
  EXPECT_FLOAT_EQ(taken(*a), 10) << "the first is hit on the next update";
  // The second monster enters just after a hit. It takes nothing during the next 28 steps, and
  // then both are hit together within the 3 steps that cross the interval.
  b->setPosition({0.1f, 0});
  step(28);
  EXPECT_FLOAT_EQ(taken(*a), 10);
  EXPECT_FLOAT_EQ(taken(*b), 0);
  step(3);
  EXPECT_FLOAT_EQ(taken(*a), 20) << "then both every 0.5 s";
  EXPECT_FLOAT_EQ(taken(*b), 10);

  a->setPosition({20, 20});
  // One more full interval passes: the monster still inside goes from 10 to 20, while the one that
  // left stays at 20.
  step(31);
  EXPECT_FLOAT_EQ(taken(*a), 20) << "a monster that left is not hit";
  EXPECT_FLOAT_EQ(taken(*b), 20);

  hero->currentUpFlag += 1;
  step();
  EXPECT_TRUE(area->isDead) << "a new upgrade flag on the shooter ends it";
}

using BulletSpawns = BulletTest;

// The parent splits once per ziFenLieDeltaTime, so three updates of 0.1 s give three children, and
// each is turned 30 degrees further than the one before. Children do not split again and pass
// through what they hit.
TEST_F(BulletSpawns, SelfSplitChildrenFanClockwiseFromStraightUpOnTop) {
  db::game_cnf::zi_fenlie_delta_deg = 30;
  DataBullet d;
  d.resetFromDb("zi");
  d.bZiFenLie = true;
  d.ziFenLieDeltaTime = 0.1f;
  // The altered row reaches the bullet as a template; FromDb would not carry the changes made to
  // d.
  auto parent = bullet("zi", {1, 1}, BulletDataResetMode::FromTemplate, nullptr, &d);
  for (int i = 0; i < 3; ++i) parent->Update(0.1f);

  auto children = bulletsOf("zc");
  ASSERT_EQ(children.size(), 3u);
  std::vector<float> angles;
  for (auto& c : children) {
    // This measures the angle from straight up, with clockwise negative: a direction of (1, 0)
    // would give -90. Rounding removes float noise so that the angles can be compared exactly.
    angles.push_back(std::round(std::atan2(-c->direction.x, c->direction.y) * platform::kRad2Deg));
    EXPECT_EQ(c->bornPosition(), (platform::Vector2{1, 1}));
    EXPECT_FALSE(c->bulletData.bZiFenLie);
    EXPECT_TRUE(c->bulletData.bThrough);
    // Update is where an entity's sorting order gets set, so the fixed order of split children can
    // be read only after one.
    c->Update(kDt);
    EXPECT_EQ(c->animPlayer->render->sortingOrder(), EntityBullet::kZiFenLieSortingOrder);
  }
  EXPECT_EQ(angles, (std::vector<float>{0, -30, -60}));
}

// A child whose data allows linking spawns a line bullet to its parent each time
// fenLieLinkDeltaTime has passed, for as long as the parent lives.
TEST_F(BulletSpawns, LinkableChildrenStretchLinesBackToTheirParent) {
  DataBullet d;
  d.resetFromDb("zi");
  d.bZiFenLie = true;
  d.ziFenLieDeltaTime = 5;
  d.bFenLieLinkParent = true;
  d.fenLieLinkDeltaTime = 0.25f;
  d.linkDamageTypeMask = 1 << static_cast<int>(d.damageType);
  auto parent = bullet("zi", {0, 0}, BulletDataResetMode::FromTemplate, nullptr, &d);
  // The first split comes on the first update, not after the interval, so the 5 s interval leaves
  // exactly one child to look at.
  parent->Update(kDt);
  auto child = bulletsOf("zc").at(0);
  EXPECT_TRUE(child->bLinkParent);
  child->setPosition({0, 1.6f});
  child->Update(0.3f);
  auto lines = bulletsOf("ln");
  ASSERT_EQ(lines.size(), 1u);
  auto* line = dynamic_cast<EntityBulletLine*>(lines[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->poolId, PoolId::BulletLink);
  // The child stands 1.6 from the parent and the line's x scale is 2, so one unit of scale covers
  // 0.8 of distance.
  EXPECT_NEAR(line->transform()->localScale().x, 2, 1e-4);

  parent->dead();
  // Another 0.3 s would be enough for a second line, but the child finds its parent dead, clears
  // bLinkParent and spawns nothing.
  child->Update(0.3f);
  EXPECT_FALSE(child->bLinkParent) << "a dead parent ends the linking for good";
  EXPECT_EQ(bulletsOf("ln").size(), 1u);
}

TEST_F(BulletSpawns, TheNextBulletComesOnceAtItsTime) {
  auto first = bullet("next", {2, 3});
  std::vector<size_t> counts;
  for (int i = 0; i < 5; ++i) {
    first->Update(0.2f);
    counts.push_back(bulletsOf("nb").size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(bulletsOf("nb")[0]->bornPosition(), (platform::Vector2{2, 3}));
}

// The attacker's timeValue scales a bullet's life time, giving 4 s for the second bullet, while
// the first ignores it and keeps 2 s.
TEST_F(BulletSpawns, IgnoreTimeKeepsTheRowLifeTimeWhateverTheAttackersTimeValue) {
  hero->timeValue = 2;
  EXPECT_FLOAT_EQ(bullet("ign")->curLeftLifeTime, 2);
  EXPECT_FLOAT_EQ(bullet("tim")->curLeftLifeTime, 4);
}

// The collider belongs to an entity that is not a role. The contact is logged as an error and
// costs no hit, so the count stays 3.
TEST_F(BulletSpawns, TouchingANonRoleLogsRoleIsNone) {
  class Thing : public EntityBase {};
  auto thing = PoolManager::Inst().get<Thing>("test", "thing");
  thing->LoadView(bullet_test::kMonsterView);
  auto* collider = thing->gameObject->getComponent<platform::physics::Collider2D>();
  auto shot = bullet("b3");
  shot->onContactEnter(collider);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, EntityBullet::kRoleIsNone));
  EXPECT_EQ(shot->curLifeCount, 3);
}

using BulletClassIds = BulletTest;

TEST_F(BulletClassIds, ClassZeroIsThePlainBulletAndUnknownIdsFallBackWithOneErrorLine) {
  struct Case {
    const char* id;
    const char* error;  // null: none
  };
  const std::vector<Case> cases = {
      {"c0", nullptr}, {"c30", "未知子弹class Id30"}, {"c31", "未知子弹class Id31"},
      {"c23", "未知子弹class Id23"}, {"cm1", "未知子弹class Id-1"},
  };
  for (const auto& k : cases) {
    logs.clear();
    auto b = bullet(k.id);
    ASSERT_NE(b, nullptr) << k.id;
    // Comparing typeid demands the exact class; a dynamic_cast would also accept a subclass.
    EXPECT_EQ(typeid(*b), typeid(EntityBullet)) << k.id;
    EXPECT_EQ(b->poolId, PoolId::Bullet) << k.id;
    EXPECT_EQ(b->poolKey, k.id) << k.id;
    // Counting by the text without its number catches a second line for whatever id. The log is
    // cleared per case so that earlier errors do not add up.
    EXPECT_EQ(logs.count("未知子弹class Id"), k.error ? 1 : 0) << k.id;
    if (k.error) {
      EXPECT_TRUE(logs.contains(platform::LogLevel::Error, k.error)) << k.id;
    }
  }
}

}  // namespace
