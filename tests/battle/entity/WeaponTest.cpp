// Weapons: the row's shot data and bullet template, cadence, bullets per shot, the permanent
// level's effects, upgrade generations, missing rows; base attacks along bullet chains, and
// bullets that outlive their weapon.
#include <gtest/gtest.h>

#include <typeinfo>

#include "battle/entity/DamageTag.h"
#include "battle/entity/EntityWeapon.h"
#include "progression/maps/mgrWeapon.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;
using SkillStruct::DamageType;

// Weapons: "w24" (2 bullets, at most 4, along the facing), "wl" (level rows, shotDelta 2),
// "wic" (level rows, bIgnoreCd), "w99" (class 99), "wnb" (no bullet, level rows), "wcy" (cyclic
// bullet), "wch" / "wca" / "wcm" (bullet chains). Bullet "ch1" spawns "ch2" (next), "ch3"
// (boom) and "ch4" (split, which spawns "ch5" next); "ca" and "cb" spawn each other; "cm" names
// a boom bullet without a row.
const char* kWeaponCfg = R"({
  "map_db": {"1": {"id": "1", "mode": 0, "maxMonsCount": 300, "statistics": [1]}},
  "role_db": {
    "r1": {"id": "r1", "type": -1, "hp": 100},
    "m1": {"id": "m1", "type": 0, "hp": 1000, "prefab": "Assets/Test/monster.prefab"}
  },
  "bullet_db": {
    "b":   {"id": "b", "speed": 4, "lifeTime": 10, "lifeCount": 1, "atk": 10, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "cyc": {"id": "cyc", "speed": 0, "lifeTime": 10, "lifeCount": 999, "atk": 10, "atkDeltaTime": 0.5, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "ch1": {"id": "ch1", "atk": 1, "nextBulletId": "ch2", "boomBulletId": "ch3", "fenLieBulletId": "ch4"},
    "ch2": {"id": "ch2", "atk": 2},
    "ch3": {"id": "ch3", "atk": 3},
    "ch4": {"id": "ch4", "atk": 4, "nextBulletId": "ch5"},
    "ch5": {"id": "ch5", "atk": 5},
    "ca":  {"id": "ca", "atk": 6, "nextBulletId": "cb"},
    "cb":  {"id": "cb", "atk": 7, "fenLieBulletId": "ca"},
    "cm":  {"id": "cm", "atk": 8, "boomBulletId": "missing"}
  },
  "weapon_db": {
    "w24": {"id": "w24", "bulletId": "b", "bulletCount": 2, "bulletMaxCount": 4, "shotDelta": 1, "shotDir": 1, "active": true},
    "wl":  {"id": "wl", "bulletId": "b", "bulletCount": 1, "bulletMaxCount": 1, "shotDelta": 2, "shotDir": 1, "active": true},
    "wic": {"id": "wic", "bulletId": "b", "bulletCount": 1, "bulletMaxCount": 1, "shotDelta": 1, "shotDir": 1, "active": true, "bIgnoreCd": true},
    "w99": {"id": "w99", "classId": 99, "bulletId": "b", "active": true},
    "wnb": {"id": "wnb", "bulletId": "", "active": true, "bChuanCi": true, "shotDelta": 3, "bulletCount": 2},
    "wcy": {"id": "wcy", "bulletId": "cyc", "bulletCount": 1, "bulletMaxCount": 1, "shotDelta": 1, "shotDir": 1},
    "wch": {"id": "wch", "bulletId": "ch1"},
    "wca": {"id": "wca", "bulletId": "ca"},
    "wcm": {"id": "wcm", "bulletId": "cm"},
    "wdt": {"id": "wdt", "bulletId": "b", "damageType": 0},
    "wv":  {"id": "wv", "bulletId": "b", "prefab": "Assets/Game/weapon/weapon_1.prefab"}
  },
  "weapon_up_db": {
    "wl":  [{"id": "wl", "level": 1, "atk": 1.5, "shotDelta": 0.8, "size": 1.2}],
    "wic": [{"id": "wic", "level": 1, "atk": 1.5, "shotDelta": 0.8, "size": 1.2}],
    "wnb": [{"id": "wnb", "level": 1, "atk": 1.5, "shotDelta": 0.8, "size": 1.2}]
  },
  "exp_db": {"1": {"level": "1", "value0": 10}}
})";

// Fixture for weapons: a battle on the rows above, where hero->addWeapon() builds a weapon from
// its row and the tests then look at its shot data, its damage or the bullets in the battle's
// list. The rows are shared, so changing one, such as the attack 10 of "b", moves the expected
// values of several tests.
class WeaponTest : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override { return kWeaponCfg; }
  // The bullets of the battle's list with the id.
  size_t countOf(const std::string& id) const { return bulletsOf(id).size(); }
};

using WeaponBase = WeaponTest;

TEST_F(WeaponBase, BulletsPerShotAreTheCountValuePlusTheRowsCountUpToItsMaximum) {
  // 3 from the role plus 2 from the row would be 5, and the row's maximum of 4 cuts it.
  hero->countValue = 3;
  auto w = hero->addWeapon("w24");
  ASSERT_NE(w, nullptr);
  w->Update(kDt);
  EXPECT_EQ(countOf("b"), 4u);
  EXPECT_EQ(w->totalShotCount, 1) << "a new weapon fires on its first update";
}

TEST_F(WeaponBase, TheLevelRowMultipliesDamageForEveryTypeTheIntervalAndTheBulletSize) {
  hero->cdValue = 0.5f;
  auto w = hero->addWeapon("wl");
  // The level's 1.5 has to reach the listed damage types alike: 10 * 1.5 = 15.
  for (auto t : {DamageType::普通, DamageType::电流, DamageType::寒冷, DamageType::火焰, DamageType::冻结, DamageType::穿刺})
    EXPECT_FLOAT_EQ(w->damageCalculator.getDamage(t, 10), 15) << static_cast<int>(t);
  EXPECT_FLOAT_EQ(w->getBulletDamage("b"), 15);
  // Level factor, row interval and the role's cooldown multiply: 0.8 * 2 * 0.5 = 0.8 s.
  EXPECT_FLOAT_EQ(w->getShotDelta(), 0.8f * 2 * 0.5f);

  std::vector<int> shotFrames;
  // 100 frames have room for three shots: one at once, then one about every 48 frames, near 49 and
  // 97.
  for (int frame = 1; frame <= 100; ++frame) {
    const int before = w->totalShotCount;
    w->Update(kDt);
    if (w->totalShotCount != before) shotFrames.push_back(frame);
  }
  ASSERT_EQ(shotFrames.size(), 3u);
  EXPECT_EQ(shotFrames[0], 1);
  // One frame of tolerance, because summed float steps may cross the interval a frame early or
  // late.
  EXPECT_NEAR(shotFrames[1] - shotFrames[0], 48, 1) << "every 0.8 s";
  // The level's size reaches the bullet through the template when it is created.
  EXPECT_FLOAT_EQ(bulletsOf("b")[0]->bornScale(), 1.2f);
}

TEST_F(WeaponBase, IgnoringCooldownKeepsTheRowsIntervalWhateverTheRoleAndTheLevel) {
  hero->cdValue = 0.5f;
  auto w = hero->addWeapon("wic");
  // Neither the role's 0.5 nor the level's 0.8 touches the interval, which stays at the row's 1.
  EXPECT_FLOAT_EQ(w->getShotDelta(), 1);
  EXPECT_FLOAT_EQ(w->bulletTemplateData.bulletScale, 1.2f) << "the other level effects stay";
}

TEST_F(WeaponBase, AnUnknownClassIdBuildsThePlainWeapon) {
  auto w = hero->addWeapon("w99");
  ASSERT_NE(w, nullptr);
  // Comparing typeid demands exactly EntityWeapon; a derived class would fail, though a cast to
  // the base would accept it.
  EXPECT_EQ(typeid(*w), typeid(EntityWeapon));
  EXPECT_EQ(w->getId(), "w99");
  EXPECT_EQ(w->poolId, PoolId::Weapon);
}

TEST_F(WeaponBase, AWeaponWithoutBulletStopsItsResetAfterTheFlags) {
  // The row has a level entry but no bullet id. Enabling and the damage tag come before the reset
  // stops, while the template, the base attacks and the level effects come after and stay unset.
  auto w = hero->addWeapon("wnb");
  EXPECT_TRUE(w->isShotEnable);
  EXPECT_EQ(w->damageTag, DamageTag::ChuanCi);
  // With the level applied this would be 3 * 0.8 = 2.4.
  EXPECT_FLOAT_EQ(w->shooterData->shotDelta, 3) << "no level effect";
  EXPECT_EQ(w->shooterData->bulletCount, 2);
  EXPECT_TRUE(w->bulletTemplateData.bulletId.empty());
  EXPECT_TRUE(w->bulletBaseAtk.empty());
  EXPECT_TRUE(w->damageCalculator.optList.empty());
}

TEST_F(WeaponBase, DamageTypeZeroReadsAsNormal) {
  auto w = hero->addWeapon("wdt");
  // The row gives 0 explicitly, and it must not reach the template as a type of its own.
  EXPECT_EQ(w->bulletTemplateData.damageType, DamageType::普通);
}

TEST_F(WeaponBase, AfterAnUpgradeCyclicBulletsEndAtTheirNextCycleStepAndOthersFlyOn) {
  auto w = hero->addWeapon("wcy");
  // Both bullets belong to the same weapon and see the same upgrade, so the difference in how they
  // end comes from the bullets themselves.
  auto area = gm->createBullet("cyc", *w, w->bulletTemplateData, hero.get(), 1);
  // The weapon's template was made for "cyc", so this bullet is told to take its data from its own
  // row.
  auto ball = gm->createBullet("b", *w, w->bulletTemplateData, hero.get(), static_cast<int>(BulletDataResetMode::FromDb));
  ball->resetDirection({1, 0});
  step();
  // Shows that the cyclic bullet outlives a step by itself, so its end further down is due to the
  // upgrade.
  ASSERT_FALSE(area->isDead);
  // The upgrade alone removes nothing; the cyclic bullet ends when it is stepped afterwards.
  w->onWeaponUp();
  step();
  EXPECT_TRUE(area->isDead);
  EXPECT_FALSE(ball->isDead);
}

TEST_F(WeaponBase, AMissingRowLogsItAndTheRoleGetsNoWeapon) {
  EXPECT_EQ(hero->addWeapon("nope"), nullptr);
  // The failed weapon must not leave an empty entry in the list either.
  EXPECT_TRUE(hero->weaponList.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "can't find data in weapon_db by id [nope]"));
}

TEST_F(WeaponBase, AWeaponViewSitsUnderItsRoleAtItsBornPosition) {
  // With the prefab cached beforehand the view is there as soon as addWeapon() returns, which the
  // assertion on the transform needs.
  cache<platform::PrefabAsset>({"Assets/Game/weapon/weapon_1.prefab"});
  auto owner = monster({3, 4});
  auto w = owner->addWeapon("wv");
  ASSERT_TRUE(w->transform());
  EXPECT_EQ(w->parent(), owner.get());
  EXPECT_EQ(w->transform()->parent(), owner->transform());
  // The born position is relative to the owner: (3, 4) plus (0.5, 0) gives (3.5, 4) in the world.
  w->setBornPosition({0.5f, 0});
  EXPECT_NEAR(w->position().x, 3.5f, 1e-5);
  EXPECT_NEAR(w->position().y, 4, 1e-5);
}

using WeaponChains = WeaponTest;

TEST_F(WeaponChains, EveryBulletAChainCanSpawnGetsItsBaseAttack) {
  auto w = hero->addWeapon("wch");
  // The walk follows the next, boom and split links and goes on below them, which is how "ch5" is
  // reached through "ch4". The maps are compared whole, so an extra id fails as well as a missing
  // one.
  const std::unordered_map<std::string, float> expected = {{"ch1", 1}, {"ch2", 2}, {"ch3", 3}, {"ch4", 4}, {"ch5", 5}};
  EXPECT_EQ(w->bulletBaseAtk, expected);
}

TEST_F(WeaponChains, AChainThatComesBackEndsAndAMissingRowEndsItAfterItsLine) {
  auto loop = hero->addWeapon("wca");
  // "ca" leads to "cb" and back to "ca". The walk has to stop at an id it has already met, or it
  // would never end.
  const std::unordered_map<std::string, float> both = {{"ca", 6}, {"cb", 7}};
  EXPECT_EQ(loop->bulletBaseAtk, both);
  auto missing = hero->addWeapon("wcm");
  // "cm" keeps its own attack although its boom bullet has no row, and the missing id gets no
  // entry, just the logged error.
  const std::unordered_map<std::string, float> first = {{"cm", 8}};
  EXPECT_EQ(missing->bulletBaseAtk, first);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "can't find data in bullet_db by id [missing]"));
}

TEST_F(WeaponChains, ABulletOfADisposedWeaponStillHitsWithThatWeaponsDamage) {
  auto target = monster({2, 0});
  auto w = hero->addWeapon("wl");
  // The bullet is created before the weapon is removed, so it carries a link to a weapon the role
  // no longer has.
  auto shot = gm->createBullet("b", *w, w->bulletTemplateData, hero.get(), 1);
  hero->removeWeapon("wl");
  EXPECT_TRUE(w->isDisposed);
  // Drops the test's own reference, so that it cannot be what keeps the weapon alive for the
  // checks below.
  w.reset();
  ASSERT_NE(shot->shooter(), nullptr) << "the bullet holds its weapon";
  // Disposal must not count as an upgrade, or the bullet would look like one from an older
  // generation.
  EXPECT_EQ(shot->shooterUpFlag, shot->shooter()->currentUpFlag);
  // The contact is reported by hand, so the hit does not depend on flight or physics.
  shot->onContactEnter(target->collider2d.get());
  // 10 * 1.5 = 15 shows that the level factor in the weapon's calculator is still in use after
  // disposal.
  EXPECT_FLOAT_EQ(target->getMaxHp() - target->curHp(), 15) << "the weapon's damage, not the role's 10";
}

}  // namespace
