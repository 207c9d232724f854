// The weapon and bullet kinds tables as the battle wiring registers them, and the shipped weapons
// with their views.
#include <gtest/gtest.h>

#include <typeinfo>

#include <fmt/format.h>

#include "battle/entity/EntityWeapon.h"
#include "combat/weapon/WeaponKinds.h"
#include "platform/scene/Layers.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

// Bullet rows "k0" to "k29", one per class id, on the plain fixture's rows.
std::string kindsCfg() {
  auto doc = platform::codec::parseJson(bullet_test::kCfg);
  for (int c = 0; c < GameManager::kBulletSlots; ++c)
    doc["bullet_db"][fmt::format("k{}", c)] = {{"id", fmt::format("k{}", c)}, {"classId", c}, {"lifeTime", 1}};
  return platform::codec::dumpJson(doc);
}

class WeaponKinds : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override { return kindsCfg(); }
};

TEST_F(WeaponKinds, EveryEntryOfBothTablesIsRegistered) {
  ASSERT_EQ(GameManager::weaponCreateFuns.size(), static_cast<size_t>(::WeaponKinds::kWeaponKindCount));
  for (int c = 0; c < ::WeaponKinds::kWeaponKindCount; ++c)
    EXPECT_TRUE(GameManager::weaponCreateFuns[static_cast<size_t>(c)]) << "weapon " << c;
  ASSERT_EQ(GameManager::bltCreateFuns.size(), static_cast<size_t>(GameManager::kBulletSlots));
  for (int c = 0; c < GameManager::kBulletSlots; ++c)
    EXPECT_EQ(static_cast<bool>(GameManager::bltCreateFuns[static_cast<size_t>(c)]), c <= ::WeaponKinds::kLastBulletKind)
        << "bullet slot " << c;
}

TEST_F(WeaponKinds, BulletKindsWithoutTheirClassYetBuildThePlainBulletWithoutAnError) {
  for (int c = ::WeaponKinds::kFirstBulletKind; c <= ::WeaponKinds::kLastBulletKind; ++c) {
    logs.clear();
    auto b = bullet(fmt::format("k{}", c));
    EXPECT_EQ(typeid(*b), typeid(EntityBullet)) << c;
    EXPECT_EQ(logs.count("未知子弹class Id"), 0) << c;
  }
}

TEST_F(WeaponKinds, EveryWeaponClassIdAndOneOutOfRangeTakeTheirEntry) {
  for (int c : {0, 1, 15, 23, 24, 99, -1}) {
    auto w = GameManager::createWeapon(c, "w");
    ASSERT_NE(w, nullptr) << c;
    EXPECT_EQ(typeid(*w), typeid(EntityWeapon)) << c;
  }
}

using ShippedWeapons = testing_support::BattleTest;

TEST_F(ShippedWeapons, TheHeroAndMonsterWeaponsFireBallsOnTheirLayers) {
  install();
  cache<platform::PrefabAsset>({"Assets/Game/weapon/weapon_1.prefab", "Assets/Game/weapon/weapon_monster_1.prefab",
                                "Assets/Game/bullet/bullet_1.prefab", "Assets/Game/bullet/bullet_monster_1.prefab"});
  GameManager::setMapId("1");
  GameManager::create();
  struct Case {
    const char* weapon;
    const char* bullet;
    const char* layer;
  };
  for (const Case& k : {Case{"1", "1", "HeroBullet"}, Case{"101", "101", "MonsterBullet"}}) {
    auto owner = PoolManager::Inst().get<EntityRole>("test", "1");
    owner->shooterData.reset();
    auto w = owner->addWeapon(k.weapon);
    ASSERT_NE(w, nullptr) << k.weapon;
    EXPECT_TRUE(w->gameObject) << k.weapon;
    EXPECT_EQ(w->bulletTemplateData.bulletId, k.bullet) << k.weapon;
    auto b = GameManager::Inst->createBullet(k.bullet, *w, w->bulletTemplateData, owner.get(), 1);
    ASSERT_TRUE(b->gameObject) << k.bullet;
    EXPECT_EQ(b->gameObject->layer(), platform::Layers::nameToLayer(k.layer)) << k.bullet;
    EXPECT_FALSE(b->collider2d.empty()) << k.bullet;
  }
}

}  // namespace
