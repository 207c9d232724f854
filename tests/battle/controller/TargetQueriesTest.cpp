// The target queries over the live monsters and the mass actions on them, with the hero's reveal
// pass and the kills of its revive.
#include <gtest/gtest.h>

#include "tests/battle/actors/MonsterFixture.h"

namespace {

using monster_test::StandInTower;

using NearestMonster = monster_test::MonsterTest;
using MassMonsterActions = monster_test::MonsterTest;

TEST_F(NearestMonster, SlotsOfOneHundredthReachingTenPointTwoFour) {
  start();
  // At the origin, so the distances are exact in single precision.
  const platform::Vector2 centre{0, 0};
  // Monsters are made anew for each case, so a case can name the expected ones only by their
  // index. The prepare function runs once they stand in the list and before the query.
  struct Case {
    const char* name;
    std::vector<float> distances;  // monsters on the x axis from the centre, in list order
    float radius;
    int count;
    // True collects from the nearest slot outwards, false from the farthest slot inwards.
    bool bFron;
    std::vector<int> expected;  // indices into distances
    std::function<void(std::vector<std::shared_ptr<Monster>>&)> prepare = nullptr;
  };
  // A slot is the distance times 100, cut to a whole number: 1.234 and 1.237 both give 123, and as
  // a slot holds one monster, the second is left out although five were asked for. 10.24 gives
  // 1024, one past the last slot, so that monster is not found even within a radius of 20.
  const std::vector<Case> cases = {
      {"count 0", {1, 2}, 5, 0, true, {}},
      {"nearest first", {3, 1, 2}, 5, 3, true, {1, 2, 0}},
      {"within the radius", {1, 4}, 3, 5, true, {0}},
      {"1.234 and 1.237 share slot 123: the one nearer the front wins", {1.234f, 1.237f, 2}, 5, 5, true, {0, 2}},
      {"10.24 is beyond the slots", {10.24f, 10.2f}, 20, 5, true, {1}},
      {"farthest first, count 1", {3, 10.2f, 10.24f, 5}, 20, 1, false, {1}},
      {"dead and non-enemies are skipped", {1, 2, 3}, 5, 5, true, {2},
       [](std::vector<std::shared_ptr<Monster>>& ms) {
         ms[0]->isDead = true;
         ms[1]->type = 1;
       }},
      {"invisible: only while revealed", {1, 2}, 5, 5, true, {1},
       [](std::vector<std::shared_ptr<Monster>>& ms) {
         ms[0]->isInvisible = true;
         ms[1]->isInvisible = true;
         ms[1]->showInvisibleFlag = ShowInvisibleFlag::Tower;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Monsters of the previous case would otherwise still stand in the list and be found.
    gm->monsterList->RemoveAll();
    std::vector<std::shared_ptr<Monster>> ms;
    for (float d : c.distances) ms.push_back(standing(centre + platform::Vector2{d, 0}));
    if (c.prepare) c.prepare(ms);
    // A marker that a query which visits nothing leaves in place.
    gm->sortMonsterList.fill(ms[0].get());
    // The hero is put in first and appears in no expected result, so the query must empty the
    // output itself, even when the count is 0.
    std::vector<EntityRole*> out{hero.get()};
    gm->findNearestMonster(centre, c.radius, c.count, out, nullptr, c.bFron);
    std::vector<EntityRole*> want;
    for (int i : c.expected) want.push_back(ms[static_cast<size_t>(i)].get());
    EXPECT_EQ(out, want);
    // Slot 500 stands for a distance of 5, where this case has no monster, so only the marker can
    // be there. In the other cases the markers must be cleared, or the first monster would turn up
    // in slots it does not belong to.
    if (c.count == 0) {
      EXPECT_EQ(gm->sortMonsterList[500], ms[0].get());
    }
  }
}

TEST_F(NearestMonster, TheSecondFormSkipsOneRole) {
  start();
  const platform::Vector2 centre{100, 100};
  auto a = standing(centre + platform::Vector2{1, 0});
  auto b = standing(centre + platform::Vector2{2, 0});
  std::vector<EntityRole*> out;
  // The z of 7 must not count as distance: with it, b would lie beyond the radius of 5. Although a
  // is nearer, it is left out because it is passed as the role to skip.
  gm->findNearestMonster(platform::Vector3{centre.x, centre.y, 7}, 5, 5, out, a.get());
  EXPECT_EQ(out, (std::vector<EntityRole*>{b.get()}));
}

// Removal changes the state at once, but the monster leaves the list only in later frames, so code
// that walks the list in between still meets it. It is no kill, hence the counter stays at 0.
TEST_F(MassMonsterActions, RemoveAllLeavesLootAndCreditsNoKill) {
  start();
  auto enemy = standing({0, 3});
  auto loot = standing({0, -3}, "loot");
  gm->removeAllMonster();
  EXPECT_EQ(enemy->getState(), Monster::MonsterState::Remove);
  EXPECT_EQ(loot->getState(), Monster::MonsterState::Alive);
  runSeconds(0.2f);
  EXPECT_EQ(gm->monsterList->getList(), (std::vector<std::shared_ptr<Monster>>{loot}));
  EXPECT_EQ(GameManager::killCount, 0);
}

// Only monsters made from the "kill" row may be killed this way. The visible form also needs them
// on screen, which rules out the one 40 units away. killAllMonster drops just that condition, and
// each death adds one to the counter.
TEST_F(MassMonsterActions, KillAllVisibleKillsOnlyOnScreenKillableEnemies) {
  start();
  auto target = standing({0, 3}, "kill");
  auto tough = standing({0, -3});
  auto far = standing({40, 0}, "kill");
  auto loot = standing({2, 0}, "loot");
  gm->killAllVisibleMonster();
  EXPECT_TRUE(target->isDead);
  EXPECT_FALSE(tough->isDead);
  EXPECT_FALSE(far->isDead);
  EXPECT_FALSE(loot->isDead);
  EXPECT_EQ(GameManager::killCount, 1);
  gm->killAllMonster();
  EXPECT_TRUE(far->isDead);
  EXPECT_FALSE(tough->isDead);
  EXPECT_FALSE(loot->isDead);
  EXPECT_EQ(GameManager::killCount, 2);
}

TEST_F(MassMonsterActions, TheRandomMonsterIsAlwaysOneOnScreen) {
  start();
  auto far = standing({40, 0});
  // A monster off screen is no fallback: with nobody suitable the answer is null, and callers must
  // expect that.
  EXPECT_EQ(gm->findRndOneMonsterInMap(), nullptr);
  auto near = standing({1, 2});
  auto dead = standing({-1, 2});
  dead->isDead = true;
  // The choice is random, so it is repeated to give the dead or distant monster a chance to appear
  // wrongly.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(gm->findRndOneMonsterInMap(), near.get());
  std::unordered_set<EntityRole*> except{near.get()};
  EXPECT_EQ(gm->findRndOneMonsterInMap(&except), nullptr);
}

// The flag holds one bit for each source of the reveal. The pass sets the Potion bit up to and
// including 5 units and clears it beyond, but leaves the Tower bit alone. Switching the hero's
// reveal off clears the Potion bit at once, with no frame in between.
TEST_F(MassMonsterActions, TheRevealPassReachesFiveButNotFivePointOne) {
  start();
  hero->setPosition({0, 0});
  auto in = standing({5.0f, 0}, "ghost");
  auto out = standing({0, -5.1f}, "ghost");
  out->showInvisibleFlag = ShowInvisibleFlag::Potion | ShowInvisibleFlag::Tower;
  hero->setShowInvisible(true);
  runFrames(1);
  EXPECT_EQ(in->showInvisibleFlag, ShowInvisibleFlag::Potion);
  EXPECT_EQ(out->showInvisibleFlag, ShowInvisibleFlag::Tower);
  hero->setShowInvisible(false);
  EXPECT_EQ(in->showInvisibleFlag, 0);
}

TEST_F(MassMonsterActions, ReviveKillsTheVisibleKillableOnesAllInDeadModeAndRefillsBuildings) {
  start();
  // The creator has to be in slot 0 before the createTower calls below.
  GameManager::registerTowerCreator(0, GameManager::createTowerCreator<StandInTower>());
  auto near = standing({0, 3}, "kill");
  auto far = standing({40, 0}, "kill");
  hero->revive(1);
  EXPECT_TRUE(near->isDead);
  EXPECT_FALSE(far->isDead);

  // Dead mode: every killable one, and the buildings back to full.
  GameManager::isTaFangMode = GameManager::isDeadMode = true;
  // One tower dies and the other drops to 1 hit point, so the revive must both bring back the dead
  // and heal the living.
  auto broken = gm->createTower("t4");
  auto hurt = gm->createTower("t4");
  broken->dead();
  hurt->setCurHp(1);
  hero->revive(1);
  EXPECT_TRUE(far->isDead);
  EXPECT_FALSE(broken->isDead);
  EXPECT_FLOAT_EQ(broken->curHp(), broken->roleData->maxHp);
  EXPECT_FLOAT_EQ(hurt->curHp(), hurt->roleData->maxHp);
}

}  // namespace
