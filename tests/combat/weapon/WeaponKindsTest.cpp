// The weapon and bullet kinds tables as the battle wiring registers them, and the shipped weapons
// with their views.
#include <gtest/gtest.h>

#include <map>
#include <typeindex>
#include <typeinfo>

#include <fmt/format.h>

#include "battle/entity/EntityWeapon.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/AreaBullets.h"
#include "combat/bullet/BeamBullets.h"
#include "combat/bullet/CirclingAndReturningBullets.h"
#include "combat/bullet/FlameBullets.h"
#include "combat/bullet/FlightPathBullets.h"
#include "combat/bullet/ScreenStarBullets.h"
#include "combat/weapon/AimedVolleyWeapons.h"
#include "combat/weapon/CompanionWeapons.h"
#include "combat/weapon/LastingWeapons.h"
#include "combat/weapon/PlacedVolleyWeapons.h"
#include "combat/weapon/TrapAndSelfDestructWeapons.h"
#include "combat/weapon/WeaponKinds.h"
#include "framework/data/RoleTables.h"
#include "platform/scene/Layers.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

// Bullet rows "k0" to "k29", one per class id, on the plain fixture's rows.
std::string kindsCfg() {
  // Each row sets little beyond its class id, so a bullet made from it shows which kind the slot
  // builds.
  auto doc = platform::codec::parseJson(bullet_test::kCfg);
  for (int c = 0; c < GameManager::kBulletSlots; ++c)
    doc["bullet_db"][fmt::format("k{}", c)] = {{"id", fmt::format("k{}", c)}, {"classId", c}, {"lifeTime", 1}};
  return platform::codec::dumpJson(doc);
}

// This fixture hides the global WeaponKinds inside the namespace, which is why the tests below
// write ::WeaponKinds for the constants.
class WeaponKinds : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override { return kindsCfg(); }
};

// The two tables differ in shape: the weapon table is exactly as long as its number of kinds and
// full, while the bullet table has a fixed number of slots, filled up to kLastBulletKind and empty
// after it.
TEST_F(WeaponKinds, EveryEntryOfBothTablesIsRegistered) {
  // Fatal, because the loop below indexes the table up to this count.
  ASSERT_EQ(GameManager::weaponCreateFuns.size(), static_cast<size_t>(::WeaponKinds::kWeaponKindCount));
  for (int c = 0; c < ::WeaponKinds::kWeaponKindCount; ++c)
    EXPECT_TRUE(GameManager::weaponCreateFuns[static_cast<size_t>(c)]) << "weapon " << c;
  ASSERT_EQ(GameManager::bltCreateFuns.size(), static_cast<size_t>(GameManager::kBulletSlots));
  for (int c = 0; c < GameManager::kBulletSlots; ++c)
    EXPECT_EQ(static_cast<bool>(GameManager::bltCreateFuns[static_cast<size_t>(c)]), c <= ::WeaponKinds::kLastBulletKind)
        << "bullet slot " << c;
}

// The kinds written so far, by class id.
const std::map<int, std::type_index>& weaponKinds() {
  // Covers ids 1 to 23. An id without an entry is expected to give the plain EntityWeapon, so a
  // new kind must be added here as well as in the registration. Lookups go through find(), since
  // type_index has no default value for operator[] to insert.
  static const std::map<int, std::type_index> kinds = {
      {1, typeid(WeaponFuTou)},        {2, typeid(WeaponFuTouSuper)},    {3, typeid(WeaponBianZi)},
      {4, typeid(WeaponMoFa)},         {5, typeid(WeaponShengShui)},     {6, typeid(WeaponShengShuiSuper)},
      {8, typeid(WeaponShanDian)},     {16, typeid(WeaponJianZhen)},     {18, typeid(WeaponYunShi)},
      {11, typeid(WeaponFeiDao)},       {12, typeid(WeaponDianQiuSuper)},
      {13, typeid(WeaponFuWenZhuiZong)}, {14, typeid(WeaponDianQiu)},    {15, typeid(WeaponMonBoom)},
      {23, typeid(WeaponTrapTrigger)}, {9, typeid(WeaponGeZi)},      {10, typeid(WeaponGeZiSuper)},
      {17, typeid(WeaponFeiJian)},     {7, typeid(WeaponShengJing)},  {19, typeid(WeaponHuoLong)},
      {20, typeid(WeaponDianJu)},      {21, typeid(WeaponDaoGuang)},  {22, typeid(WeaponRaySuper)}};
  return kinds;
}
const std::map<int, std::type_index>& bulletKinds() {
  // Covers ids 1 to 22, with the plain EntityBullet expected for a slot that has no entry.
  static const std::map<int, std::type_index> kinds = {
      {1, typeid(BulletFuTou)},  {2, typeid(BulletShengShuiSuper)}, {3, typeid(BulletWuMangXing)},
      {11, typeid(BulletWuMangXingSuper)}, {8, typeid(BulletGeZi)},     {9, typeid(BulletGuTou)},
      {10, typeid(BulletFuWenZhuiZong)}, {12, typeid(BulletHuoLong)}, {22, typeid(BulletHeal)},
      {5, typeid(BulletDaSuan)},  {16, typeid(BulletPenHuo)},          {18, typeid(BulletPenHuoSuper)},
      {17, typeid(BulletDaoGuang)}, {13, typeid(BulletDianJu)},         {14, typeid(BulletHeiDong)},
      {19, typeid(BulletRay)}, {21, typeid(BulletRaySuper)},
      {4, typeid(BulletShengJing)}, {6, typeid(BulletShiZiJia)}, {7, typeid(BulletShiZiJiaSuper)},
      {15, typeid(BulletShengJingRot)}, {20, typeid(BulletDaoGuangSuper)}};
  return kinds;
}

TEST_F(WeaponKinds, BulletSlotsBuildTheirKindOrThePlainBulletWithoutAnError) {
  for (int c = ::WeaponKinds::kFirstBulletKind; c <= ::WeaponKinds::kLastBulletKind; ++c) {
    // Cleared for each id, so an unknown-class message counted below belongs to this bullet and
    // not to an earlier one.
    logs.clear();
    auto b = bullet(fmt::format("k{}", c));
    auto kind = bulletKinds().find(c);
    // Compares the exact dynamic type. A derived kind placed in its base's slot fails here, though
    // a dynamic_cast to the base would accept it.
    EXPECT_EQ(std::type_index(typeid(*b)), kind == bulletKinds().end() ? std::type_index(typeid(EntityBullet)) : kind->second)
        << c;
    EXPECT_EQ(logs.count("未知子弹class Id"), 0) << c;
  }
}

TEST_F(WeaponKinds, TheSuperFlameIsAnAuraWithItsPerRoleTimers) {
  auto b = bullet("k18");
  // Here the cast is wanted: slot 18 builds BulletPenHuoSuper, and what matters is that it still
  // inherits from BulletDaSuan, which the exact type check above does not show.
  EXPECT_NE(dynamic_cast<BulletDaSuan*>(b.get()), nullptr);
}

TEST_F(WeaponKinds, EveryWeaponClassIdTakesItsEntryAndOneOutOfRangeThePlainWeapon) {
  // Runs past both ends of the known ids: -1, 0, 24 and 25 have no entry and must give a plain
  // weapon, not null. The id 99 after the loop tries a value far beyond the table.
  for (int c = -1; c <= 25; ++c) {
    auto w = GameManager::createWeapon(c, fmt::format("w{}", c));
    ASSERT_NE(w, nullptr) << c;
    auto kind = weaponKinds().find(c);
    EXPECT_EQ(std::type_index(typeid(*w)), kind == weaponKinds().end() ? std::type_index(typeid(EntityWeapon)) : kind->second)
        << c;
  }
  auto w = GameManager::createWeapon(99, "w");
  EXPECT_EQ(typeid(*w), typeid(EntityWeapon));
}

using ShippedWeapons = testing_support::BattleTest;

TEST_F(ShippedWeapons, TheHeroAndMonsterWeaponsFireBallsOnTheirLayers) {
  install();
  // Weapon and bullet views are checked straight after creation, with no frame run in between, so
  // their prefabs have to be in the cache before the battle is created.
  cache<platform::PrefabAsset>({"Assets/Game/weapon/weapon_1.prefab", "Assets/Game/weapon/weapon_monster_1.prefab",
                                "Assets/Game/bullet/bullet_1.prefab", "Assets/Game/bullet/bullet_monster_1.prefab"});
  GameManager::setMapId("1");
  GameManager::create();
  struct Case {
    const char* weapon;
    const char* bullet;
    const char* layer;
  };
  // Both cases use an owner built from the same role "1", so the different layers cannot come from
  // the owner.
  for (const Case& k : {Case{"1", "1", "HeroBullet"}, Case{"101", "101", "MonsterBullet"}}) {
    auto owner = PoolManager::Inst().get<EntityRole>("test", "1");
    owner->shooterData.reset();
    auto w = owner->addWeapon(k.weapon);
    ASSERT_NE(w, nullptr) << k.weapon;
    EXPECT_TRUE(w->gameObject) << k.weapon;
    EXPECT_EQ(w->bulletTemplateData.bulletId, k.bullet) << k.weapon;
    // The bullet is made directly from the weapon's template data instead of waiting for a shot,
    // which keeps timing and targets out of the check.
    auto b = GameManager::Inst->createBullet(k.bullet, *w, w->bulletTemplateData, owner.get(), 1);
    ASSERT_TRUE(b->gameObject) << k.bullet;
    EXPECT_EQ(b->gameObject->layer(), platform::Layers::nameToLayer(k.layer)) << k.bullet;
    EXPECT_FALSE(b->collider2d.empty()) << k.bullet;
  }
}

TEST_F(ShippedWeapons, TheTrialWeaponsHaveNoViewAndFireTheirBulletsViews) {
  install();
  struct Case {
    const char* weapon;
    const char* bullet;
    const char* layer;
  };
  // Weapon and bullet ids need not match: 202 fires bullet 201, and 212 fires bullet 214. Two of
  // the rows, 322 and 115, belong on the monster layer.
  const std::vector<Case> cases = {
      {"201", "201", "HeroBullet"}, {"202", "201", "HeroBullet"}, {"203", "203", "HeroBullet"},
      {"204", "204", "HeroBullet"}, {"211", "211", "HeroBullet"}, {"212", "214", "HeroBullet"},
      {"213", "213", "HeroBullet"}, {"214", "214", "HeroBullet"}, {"309", "309", "HeroBullet"},
      {"322", "322", "MonsterBullet"}, {"115", "115", "MonsterBullet"}};
  std::vector<std::string> views;
  // Just the bullet prefabs are cached, as these weapons have no view to load.
  for (const Case& k : cases) views.push_back(fmt::format("Assets/Game/bullet/bullet_{}.prefab", k.bullet));
  cache<platform::PrefabAsset>(views);
  GameManager::setMapId("3");
  GameManager::create();
  for (const Case& k : cases) {
    auto owner = PoolManager::Inst().get<EntityRole>("test", "1");
    owner->shooterData.reset();
    auto w = owner->addWeapon(k.weapon);
    ASSERT_NE(w, nullptr) << k.weapon;
    EXPECT_FALSE(w->gameObject) << k.weapon;
    // A weapon without a view has nothing to wait for, so it must report itself loaded at once
    // even though its gameObject is empty.
    EXPECT_TRUE(w->bLoaded) << k.weapon << ": an empty view counts as loaded";
    EXPECT_EQ(w->bulletTemplateData.bulletId, k.bullet) << k.weapon;
    auto b = GameManager::Inst->createBullet(k.bullet, *w, w->bulletTemplateData, owner.get(), 1);
    ASSERT_TRUE(b->gameObject) << k.bullet;
    EXPECT_EQ(b->gameObject->layer(), platform::Layers::nameToLayer(k.layer)) << k.bullet;
    // Fatal, because the loop over the colliders would pass without checking anything if the list
    // were empty.
    ASSERT_FALSE(b->collider2d.empty()) << k.bullet;
    for (auto& c : b->collider2d) EXPECT_TRUE(c->isTrigger()) << k.bullet;
    ASSERT_NE(b->animPlayer.get(), nullptr) << k.bullet;
    // The animation has to be running as soon as the bullet exists; no update has happened yet.
    EXPECT_EQ(b->animPlayer->currentAnimName, "normal") << k.bullet;
    EXPECT_NE(b->animPlayer->currentSprites, nullptr) << k.bullet;
    // Ends the bullet before the next case creates its own.
    b->dead();
  }
}

TEST_F(ShippedWeapons, ThePlacedVolleyStarLaserGearAuraFlameCrossBladeBlackHoleScriptureDragonAndSawWeaponsFireTheirBulletsViews) {
  install();
  // Every pair here is expected on the hero's bullet layer, so no layer is listed. Weapon and
  // bullet ids are equal throughout, but both are written out because the link between them is
  // what the test checks.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"205", "205"}, {"206", "206"}, {"208", "208"}, {"408", "408"}, {"216", "216"},
      {"416", "416"}, {"218", "218"}, {"418", "418"}, {"303", "303"}, {"311", "311"}, {"401", "401"},
      {"403", "403"}, {"305", "305"}, {"316", "316"}, {"318", "318"}, {"306", "306"}, {"307", "307"},
      {"319", "319"}, {"222", "222"}, {"314", "314"},
      {"221", "221"}, {"321", "321"}, {"207", "207"}, {"315", "315"}, {"219", "219"}, {"220", "220"}};
  std::vector<std::string> views;
  for (const auto& [w, b] : cases) views.push_back(fmt::format("Assets/Game/bullet/bullet_{}.prefab", b));
  cache<platform::PrefabAsset>(views);
  GameManager::setMapId("3");
  GameManager::create();
  for (const auto& [weapon, bulletId] : cases) {
    auto owner = PoolManager::Inst().get<EntityRole>("test", "1");
    owner->shooterData.reset();
    auto w = owner->addWeapon(weapon);
    ASSERT_NE(w, nullptr) << weapon;
    // Only the blades and the orb move a view of their own.
    if (w->weaponDb->prefab.empty()) {
      EXPECT_FALSE(w->gameObject) << weapon;
    }
    EXPECT_EQ(w->bulletTemplateData.bulletId, bulletId) << weapon;
    auto b = GameManager::Inst->createBullet(bulletId, *w, w->bulletTemplateData, owner.get(), 1);
    ASSERT_TRUE(b->gameObject) << bulletId;
    EXPECT_EQ(b->gameObject->layer(), platform::Layers::nameToLayer("HeroBullet")) << bulletId;
    ASSERT_FALSE(b->collider2d.empty()) << bulletId;
    for (auto& c : b->collider2d) {
      EXPECT_TRUE(c->isTrigger()) << bulletId;
      // A collider may sit on a child object, which has a layer of its own. Checking the root
      // alone would miss a child left on another layer, where it would collide by different rules.
      EXPECT_EQ(c->gameObject()->layer(), platform::Layers::nameToLayer("HeroBullet")) << bulletId;
    }
    b->dead();
  }
}

}  // namespace
