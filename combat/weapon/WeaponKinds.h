// The weapon kinds table (weapon_db.classId, 24 entries) and the bullet kinds table
// (bullet_db.classId, 30 slots) as the battle's factories read them. Each entry is registered into
// GameManager's creator tables by an explicit call from the battle wiring, here and nowhere else.
// Until a kind's own class is written, its entry makes the plain class (EntityWeapon,
// EntityBullet); bullet slots 23 to 29 stay empty, and bullet slot 0 (the plain bullet) is
// registered with the bullets.
#pragma once

#include <array>
#include <string_view>

namespace WeaponKinds {

inline constexpr int kWeaponKindCount = 24;
// Bullet slots with a kind: 1 to 22 (0 is the plain bullet's own registration).
inline constexpr int kFirstBulletKind = 1;
inline constexpr int kLastBulletKind = 22;

// The class each weapon entry stands for, by class id.
inline constexpr std::array<std::string_view, kWeaponKindCount> kWeaponClasses = {
    "EntityWeapon",         "WeaponFuTou",     "WeaponFuTouSuper",    "WeaponBianZi",     "WeaponMoFa",
    "WeaponShengShui",      "WeaponShengShuiSuper", "WeaponShengJing", "WeaponShanDian",   "WeaponGeZi",
    "WeaponGeZiSuper",      "WeaponFeiDao",    "WeaponDianQiuSuper",  "WeaponFuWenZhuiZong", "WeaponDianQiu",
    "WeaponMonBoom",        "WeaponJianZhen",  "WeaponFeiJian",       "WeaponYunShi",     "WeaponHuoLong",
    "WeaponDianJu",         "WeaponDaoGuang",  "WeaponRaySuper",      "WeaponTrapTrigger"};

// The class each bullet slot 0 to 22 stands for, by class id.
inline constexpr std::array<std::string_view, kLastBulletKind + 1> kBulletClasses = {
    "EntityBullet",         "BulletFuTou",       "BulletShengShuiSuper", "BulletWuMangXing",  "BulletShengJing",
    "BulletDaSuan",         "BulletShiZiJia",    "BulletShiZiJiaSuper",  "BulletGeZi",        "BulletGuTou",
    "BulletFuWenZhuiZong",  "BulletWuMangXingSuper", "BulletHuoLong",    "BulletDianJu",      "BulletHeiDong",
    "BulletShengJingRot",   "BulletPenHuo",      "BulletDaoGuang",       "BulletPenHuoSuper", "BulletRay",
    "BulletDaoGuangSuper",  "BulletRaySuper",    "BulletHeal"};

// Every weapon entry, 0 to 23, in table order.
void registerWeaponKinds();
// Bullet slots 1 to 22.
void registerBulletKinds();

}  // namespace WeaponKinds
