// The whole chain in a running battle: the hero's weapon fires at a monster on its own, the
// bullets fly through the physics world, hit and kill it.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityWeapon.h"
#include "tests/support/BattleRunFixture.h"

namespace {

using WeaponInBattle = testing_support::BattleRunTest;

TEST_F(WeaponInBattle, TheHerosWeaponShootsAMonsterDead) {
  startBattle(battleConfig());
  GameManager* gm = GameManager::Inst;
  // Hero "1"'s row skill "1001" gives it weapon "1".
  ASSERT_EQ(gm->hero->weaponList.size(), 1u);
  auto weapon = gm->hero->weaponList[0];
  EXPECT_EQ(weapon->weaponId, "1");
  auto m = gm->createBoss("1001");
  m->setBornPosition(gm->hero->position() + platform::Vector2{3, 0});
  const int killsBefore = GameManager::killCount;

  int bulletsSeen = 0;
  for (int frame = 0; frame < 600 && !m->isDead; ++frame) {
    runFrames(1);
    bulletsSeen = std::max(bulletsSeen, static_cast<int>(gm->bulletList->getList().size()));
  }
  EXPECT_TRUE(m->isDead);
  EXPECT_GE(weapon->totalShotCount, 2) << "10 HP against 5 per bullet";
  EXPECT_GE(bulletsSeen, 1);
  EXPECT_GT(weapon->totalDamage, 0);
  EXPECT_EQ(GameManager::killCount, killsBefore + 1);
}

TEST_F(WeaponInBattle, AMonstersWeaponShootsTheHero) {
  startBattle("");  // the shipped configuration, which holds the monster weapon
  GameManager* gm = GameManager::Inst;
  auto m = gm->createBoss("1001");
  m->setBornPosition(gm->hero->position() + platform::Vector2{3, 0});
  auto weapon = m->addWeapon("101");
  ASSERT_NE(weapon, nullptr);
  const float hp = gm->hero->curHp();
  for (int frame = 0; frame < 300 && gm->hero->curHp() == hp; ++frame) runFrames(1);
  EXPECT_LT(gm->hero->curHp(), hp);
  EXPECT_GT(weapon->totalDamage, 0);
}

}  // namespace
