/*
 * Turns a weapon row and its permanent level into the shot data, bullet template and base attacks
 * that the shooter code fires with. init() finds the row by the pool key and calls resetWeapon();
 * unuse() calls it again so that a reused weapon starts from the row. The weapon's row and shot
 * data must exist before resetWeapon(), which otherwise does nothing.
 */
#include "battle/entity/EntityWeapon.h"

#include "battle/entity/DamageTag.h"
#include "battle/entity/EntityRole.h"
#include "framework/data/db.h"
#include "progression/maps/mgrWeapon.h"

namespace {
// The level row's weapon: the current stored level.
constexpr int kCurrentLevel = -1;
}  // namespace

void EntityWeapon::init() {
  EntityShooter::init();
  weaponId = poolKey.value_or("");
  shooterData = std::make_shared<DataWeapon>();
  weaponDb = db::get_weapon_db(weaponId);
  if (weaponDb && weaponDb->shootRage > 0) shooterData->shotRadius = weaponDb->shootRage;
  resetWeapon();
  LoadView(weaponDb ? weaponDb->prefab : "");
}

void EntityWeapon::reuse() {
  EntityShooter::reuse();
  isDead = false;
}

void EntityWeapon::unuse() {
  EntityShooter::unuse();
  setParent(nullptr);
  isDead = true;
  // Must come before resetWeapon(), which adds the permanent level's damage factor: cleared
  // afterwards, that factor would be lost, and not cleared at all, the old one would remain beside
  // it.
  damageCalculator.optList.clear();
  bulletDamageCache.clear();
  resetWeapon();
}

void EntityWeapon::dispose() { EntityShooter::dispose(); }

void EntityWeapon::OnEntityLoaded() {
  EntityShooter::OnEntityLoaded();
  // The parent may have been set before there was a view, so it is set once more now that the view
  // can be attached.
  if (EntityRole* role = parent()) setParent(role);
}

void EntityWeapon::resetWeapon() {
  if (!weaponDb || !shooterData) return;
  const db_d::weapon_db& row = *weaponDb;
  DataShooter& d = *shooterData;
  d.bIgnoreCd = row.bIgnoreCd;
  d.bulletCount = row.bulletCount;
  d.bulletMaxCount = row.bulletMaxCount;
  d.shotDelta = row.shotDelta;
  d.shotDir = static_cast<WeaponShotDir>(row.shotDir);
  d.shotDeltaDeg = row.shotDeltaDeg;
  d.shotDeltaTime = row.shotDeltaTime;
  isShotEnable = row.active;
  damageTag = row.bChuanCi ? DamageTag::ChuanCi : 0;
  // A row without a bullet keeps its shot data but gets no template, base attack or level bonus,
  // the interval factor included.
  if (row.bulletId.empty()) return;

  bulletTemplateData.resetFromDb(row.bulletId);
  // Damage type 0 (none) reads as normal.
  bulletTemplateData.damageType =
      row.damageType == 0 ? SkillStruct::DamageType::普通 : static_cast<SkillStruct::DamageType>(row.damageType);
  resetBulletBaseAtk(row.bulletId);

  auto level = mgrWeapon::getWeaponUpDb(weaponId, kCurrentLevel);
  if (!level) return;
  bulletTemplateData.bulletScale *= level->size;
  damageCalculator.addFun(SkillStruct::ParamFun::乘, SkillStruct::DamageType::所有伤害, level->atk);
  // shotDelta was copied from the row above, so repeated resets do not compound: a row interval of
  // 2 with a level factor of 0.9 gives 1.8 each time.
  if (!d.bIgnoreCd) d.shotDelta *= level->shotDelta;
}

void EntityWeapon::resetBulletBaseAtk(const std::string& bulletId) {
  std::unordered_set<std::string> visited;
  resetBulletBaseAtk(bulletId, visited);
}

void EntityWeapon::resetBulletBaseAtk(const std::string& bulletId, std::unordered_set<std::string>& visited) {
  std::string id = bulletId;
  // Splits are followed by the loop, next and boom bullets by recursion, all sharing one visited
  // set. If A leads to B and B back to A, both get their attack and the second visit to A ends the
  // walk.
  while (!id.empty() && visited.insert(id).second) {
    auto row = db::get_bullet_db(id);
    if (!row) return;
    bulletBaseAtk[id] = row->atk;
    resetBulletBaseAtk(row->nextBulletId, visited);
    resetBulletBaseAtk(row->boomBulletId, visited);
    id = row->fenLieBulletId;
  }
}

void EntityWeapon::onWeaponUp() { ++currentUpFlag; }
