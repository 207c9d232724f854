// Role, weapon, bullet and upgrade tables: what fights, and what can be improved in a battle or for
// good.
// Members are the JSON members of the configuration document, in document order; a member
// missing from a row keeps 0, false or empty.
#pragma once

#include <string>

#include "framework/data/DbBase.h"
#include "platform/codec/Fields.h"

namespace db_d {

// Keyed by role id: heroes (type -1), monsters (0), loot objects (1) and buildings (2).
struct role_db : DbBase {
  std::string id;
  std::string listId;
  int order = 0;
  int type = 0;
  int gid = 0;
  int gid2 = 0;
  int classId = 0;
  std::string name;
  std::string desc;
  std::string icon;
  int price = 0;
  bool bAdvTry = false;
  int costExp = 0;
  int costExp1 = 0;
  int costExp3 = 0;
  bool hide = false;
  bool bSuper = false;
  bool locked = false;
  std::string skillId;
  int hp = 0;
  float hpRateWithHero = 0;
  float speed = 0;
  std::string prefab;
  float atk = 0;
  float atkDelta = 0;
  float pickRange = 0;
  float deadTime = 0;
  std::string deadEffect;
  int lifeTime = 0;
  float exp = 0;
  float expRate = 0;
  bool bDropExp = false;
  float anti = 0;
  int coin = 0;
  int coinWeight = 0;
  int hpWeight = 0;
  int pickupWeight = 0;
  int fireWeaponWeight = 0;
  int dropSkillRate = 0;
  std::string dropSkillId;
  bool bDropBox = false;
  bool bKill = false;
  bool bInvisible = false;
  bool bImmunity = false;
  int hurtImm = 0;
  int weakType = 0;
  bool bChuanCiShield = false;
  bool bGameOver = false;
  Ints hpList;
  Floats atkList;
  std::string preSkillId;
  Strings includeMap;
  int includeMapMode = 0;
  Strings monsterWave;
  int towerDir = 0;
  int repelGroup = 0;
  int floatGroup = 0;
  std::string unlockMapId;
};
GAME_FIELDS(role_db, id, listId, order, type, gid, gid2, classId, name, desc, icon, price, bAdvTry,
            costExp, costExp1, costExp3, hide, bSuper, locked, skillId, hp, hpRateWithHero, speed,
            prefab, atk, atkDelta, pickRange, deadTime, deadEffect, lifeTime, exp, expRate,
            bDropExp, anti, coin, coinWeight, hpWeight, pickupWeight, fireWeaponWeight,
            dropSkillRate, dropSkillId, bDropBox, bKill, bInvisible, bImmunity, hurtImm, weakType,
            bChuanCiShield, bGameOver, hpList, atkList, preSkillId, includeMap, includeMapMode,
            monsterWave, towerDir, repelGroup, floatGroup, unlockMapId)

// Keyed by weapon id; a weapon's shooter values are copied from here.
struct weapon_db : DbBase {
  std::string id;
  std::string name;
  std::string desc;
  std::string icon;
  int gid = 0;
  int order = 0;
  std::string bulletId;
  int damageType = 0;
  int classId = 0;
  int bulletCount = 0;
  int bulletMaxCount = 0;
  float shotDelta = 0;
  int shotDir = 0;
  float shotDeltaDeg = 0;
  float shotDeltaTime = 0;
  std::string skillId;
  bool active = false;
  bool bChuanCi = false;
  bool bIgnoreCd = false;
  std::string prefab;
  int skillGroup = 0;
  float shootRage = 0;
};
GAME_FIELDS(weapon_db, id, name, desc, icon, gid, order, bulletId, damageType, classId,
            bulletCount, bulletMaxCount, shotDelta, shotDir, shotDeltaDeg, shotDeltaTime, skillId,
            active, bChuanCi, bIgnoreCd, prefab, skillGroup, shootRage)

// Keyed by bullet id; copied into the bullet data when a bullet is fired.
struct bullet_db : DbBase {
  std::string id;
  int type = 0;
  int classId = 0;
  float speed = 0;
  std::string startSound;
  float lifeTime = 0;
  int lifeCount = 0;
  float atk = 0;
  bool bTrack = false;
  bool bThrough = false;
  bool bStayOnRole = false;
  bool bKeepDir = false;
  float repelForce = 0;
  float rndBornRadius = 0;
  float param1 = 0;
  std::string linkBulletId;
  std::string boomBulletId;
  std::string fenLieBulletId;
  std::string nextBulletId;
  float nextBulletTime = 0;
  float atkDeltaTime = 0;
  bool bIgnoreTime = false;
  bool bOutScreen = false;
  int sortingOrder = 0;
  std::string prefab;
};
GAME_FIELDS(bullet_db, id, type, classId, speed, startSound, lifeTime, lifeCount, atk, bTrack,
            bThrough, bStayOnRole, bKeepDir, repelForce, rndBornRadius, param1, linkBulletId,
            boomBulletId, fenLieBulletId, nextBulletId, nextBulletTime, atkDeltaTime, bIgnoreTime,
            bOutScreen, sortingOrder, prefab)

// Rows per building role id; row n is level n + 1 of an in-battle building.
struct building_up_db : DbBase {
  std::string id;
  int idx = 0;
  int hp = 0;
  int costExp = 0;
  Strings costItem1;
  Strings costItem2;
  std::string skillId;
  float radius = 0;
  float param = 0;
  float shopPrice = 0;
  int shopSkillCount = 0;
  float shopExp = 0;
  int fixCost = 0;
  std::string normalAnim;
  std::string damagedAnim;
  std::string deadAnim;
};
GAME_FIELDS(building_up_db, id, idx, hp, costExp, costItem1, costItem2, skillId, radius, param,
            shopPrice, shopSkillCount, shopExp, fixCost, normalAnim, damagedAnim, deadAnim)

// Rows per tower role id; row n is permanent tower level n + 1.
struct tower_up_db : DbBase {
  std::string id;
  int idx = 0;
  std::string desc;
  int price = 0;
  int cost = 0;
  std::string skillId;
};
GAME_FIELDS(tower_up_db, id, idx, desc, price, cost, skillId)

// Keyed by tower role id.
struct tower_evo_db : DbBase {
  std::string id;
  std::string questId;
  Strings evolutions;
};
GAME_FIELDS(tower_evo_db, id, questId, evolutions)

// Keyed by potion id.
struct water_db : DbBase {
  std::string id;
  std::string name;
  std::string desc;
  std::string icon;
  int price = 0;
  int time = 0;
  float param = 0;
};
GAME_FIELDS(water_db, id, name, desc, icon, price, time, param)

// Keyed by skill id; shop prices, one column per price curve.
struct skill_db : DbBase {
  std::string id;
  int price0 = 0;
  int price1 = 0;
  int price2 = 0;
};
GAME_FIELDS(skill_db, id, price0, price1, price2)

// Keyed by id; the super skill sets.
struct super_group_db : DbBase {
  std::string id;
  int group1 = 0;
  int group2 = 0;
  int finalGroup = 0;
  Strings includeMap;
  std::string finalIcon;
  std::string finalName;
};
GAME_FIELDS(super_group_db, id, group1, group2, finalGroup, includeMap, finalIcon, finalName)

// Rows per weapon id; row n is weapon level n + 1.
struct weapon_up_db : DbBase {
  std::string id;
  int cost = 0;
  int level = 0;
  float atk = 0;
  float shotDelta = 0;
  float size = 0;
};
GAME_FIELDS(weapon_up_db, id, cost, level, atk, shotDelta, size)

// Rows per permanent upgrade id; row n is level n + 1.
struct up_db : DbBase {
  std::string id;
  int idx = 0;
  int type = 0;
  float value = 0;
  float tfValue = 0;
  int price = 0;
  int sapphire = 0;
  int statistics = 0;
  std::string icon;
};
GAME_FIELDS(up_db, id, idx, type, value, tfValue, price, sapphire, statistics, icon)

}  // namespace db_d
