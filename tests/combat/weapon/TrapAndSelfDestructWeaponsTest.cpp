// The bomber's charge in a running battle, the trap's trigger weapon on a test tower, and the two
// empty view components a weapon view may carry.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityTower.h"
#include "combat/weapon/TrapAndSelfDestructWeapons.h"
#include "framework/core/PoolManager.h"
#include "tests/battle/entity/EntityFixture.h"
#include "tests/support/BattleRunFixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TrapAndSelfDestructWeapons : public testing_support::BattleRunTest {
 protected:
  // The runner's configuration without waves, with the charge "b15" (every 3 s, the row's
  // interval whatever the monster's cool-down), the trap weapon "t23" (no bullet) and a weapon
  // "views" whose view carries the two components.
  std::string cfg() const {
    return battleConfig([](platform::Json& d) {
      holdWaves(d);
      d["weapon_db"]["b15"] = {{"id", "b15"}, {"classId", 15}, {"bulletId", "1"}, {"bulletCount", 1},
                               {"bulletMaxCount", 1}, {"shotDelta", 3}, {"shotDir", 0}, {"active", true}};
      d["weapon_db"]["t23"] = {{"id", "t23"}, {"classId", 23}, {"bulletId", ""}, {"shotDelta", 1}, {"active", true}};
      d["weapon_db"]["views"] = {{"id", "views"}, {"classId", 0}, {"bulletId", "1"}, {"shotDelta", 1},
                                 {"prefab", "Assets/Test/weapon_views.prefab"}};
    });
  }
};

TEST_F(TrapAndSelfDestructWeapons, ABomberFiresOnceAfterItsFullIntervalAndBlowsUpInThatFrame) {
  startBattle(cfg());
  GameManager* gm = GameManager::Inst;
  gm->hero->removeWeapon("1");  // nothing shoots the bomber
  auto m = gm->createBoss("1001");
  m->cdValue = 0.5f;  // ignored by the first blast
  m->setBornPosition(gm->hero->position() + platform::Vector2{4, 0});
  auto w = m->addWeapon("b15");
  ASSERT_NE(dynamic_cast<WeaponMonBoom*>(w.get()), nullptr);
  const int kills = GameManager::killCount;
  const size_t drops = gm->dropItemList->getList().size();
  int firedAt = -1;
  for (int f = 1; f <= 300 && firedAt < 0; ++f) {
    runFrames(1);
    if (w->totalShotCount > 0) {
      firedAt = f;
      EXPECT_TRUE(m->isDead) << "it blows up in the frame of its shot";
      EXPECT_EQ(m->fsm.getState(), Monster::MonsterState::Boom);
    } else {
      EXPECT_FALSE(m->isDead) << f;
    }
  }
  ASSERT_GT(firedAt, 0);
  EXPECT_NEAR(firedAt * kDt, 3.0f, kDt * 1.01f);
  runFrames(120);
  EXPECT_EQ(w->totalShotCount, 1);
  EXPECT_EQ(GameManager::killCount, kills) << "a blast is no kill";
  EXPECT_EQ(gm->dropItemList->getList().size(), drops) << "and drops nothing";
}

TEST_F(TrapAndSelfDestructWeapons, AChargeKeptThroughThePoolWaitsItsFullIntervalAgain) {
  startBattle(cfg());
  GameManager* gm = GameManager::Inst;
  auto m = gm->createBoss("1001");
  m->setBornPosition(gm->hero->position() + platform::Vector2{4, 0});
  auto w = m->addWeapon("b15");
  for (int f = 0; f < 90; ++f) w->Update(kDt);
  EXPECT_NEAR(w->leftShotTime, 1.5f, 1e-3f);
  w->unuse();
  w->reuse();
  EXPECT_FLOAT_EQ(w->leftShotTime, 3);
}

// A tower whose trigger answer the test sets, counting the shots reported to it.
class TestTower : public EntityTower {
 public:
  bool answer = false;
  int triggers = 0;
  int shots = 0;
  bool trigger() override {
    ++triggers;
    return answer;
  }
  void onShot(EntityShooter*, EntityRole*) override { ++shots; }
};

TEST_F(TrapAndSelfDestructWeapons, TheTrapWeaponReportsAShotOnlyWhenItsTowerTriggered) {
  startBattle(cfg());
  GameManager* gm = GameManager::Inst;
  // The plain tower answers false.
  EXPECT_FALSE(EntityTower().trigger());
  for (bool answer : {false, true}) {
    auto tower = PoolManager::Inst().get<TestTower>("test", "1");
    tower->answer = answer;
    auto w = tower->addWeapon("t23");
    ASSERT_NE(dynamic_cast<WeaponTrapTrigger*>(w.get()), nullptr);
    const size_t bullets = gm->bulletList->getList().size();
    w->Update(kDt);  // the first update fires
    EXPECT_EQ(w->totalShotCount, 1) << answer;
    EXPECT_EQ(tower->triggers, 1) << answer;
    EXPECT_EQ(tower->shots, answer ? 1 : 0) << answer;
    EXPECT_EQ(gm->bulletList->getList().size(), bullets) << "it makes no bullet";
  }
  // Any other attacker: nothing happens.
  auto role = PoolManager::Inst().get<entity_test::RecordingRole>("test", "1");
  auto w = role->addWeapon("t23");
  role->shots = 0;
  const size_t bullets = gm->bulletList->getList().size();
  w->Update(kDt);
  EXPECT_EQ(role->shots, 0);
  EXPECT_EQ(gm->bulletList->getList().size(), bullets);
}

TEST_F(TrapAndSelfDestructWeapons, AViewNamingTheEmptyWeaponComponentsLoadsWithBoth) {
  install(cfg());
  entity_test::cachePrefab("Assets/Test/weapon_views.prefab",
                           R"({"name": "views", "components": [{"type": "WeaponShotOnce"}, {"type": "WeaponYunShiSmall"}]})");
  compose::BattleStart s;
  ASSERT_TRUE(compose::startBattle(s));
  auto w = GameManager::Inst->hero->addWeapon("views");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->gameObject);
  EXPECT_NE(w->gameObject->getComponent<WeaponShotOnce>(), nullptr);
  EXPECT_NE(w->gameObject->getComponent<WeaponYunShiSmall>(), nullptr);
  // The shot of the idle weapon does nothing.
  WeaponHealMon idle;
  idle.shot();
}

}  // namespace
