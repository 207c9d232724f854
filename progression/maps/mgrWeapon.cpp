/*
 * Stores one level per weapon and maps it to a row of the upgrade table. Levels count from 1 and
 * rows from 0, and `getWeaponUpDb` does the conversion. `lvup` stops at the row count and charges
 * nothing itself.
 */
#include "progression/maps/mgrWeapon.h"

#include <algorithm>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrWeapon", [] { mgrWeapon::resetForTests(); });

int rowCount(const std::string& weaponId) {
  auto rows = db::get_weapon_up_db_map().get(weaponId);
  return rows ? rows->size() : 0;
}
}  // namespace

void mgrWeapon::init() {
  (void)kResetHook;
  // Cleared first, so levels of an earlier load cannot remain when nothing is read.
  weapon_level_data.clear();
  FileRecord::readEntries(kSaveKey, weapon_level_data, "mgrWeapon");
}

int mgrWeapon::getWeaponLevel(const std::string& weaponId) {
  auto it = weapon_level_data.find(weaponId);
  return it == weapon_level_data.end() ? 1 : it->second;
}

bool mgrWeapon::isMaxLevel(const std::string& weaponId) {
  const int rows = rowCount(weaponId);
  return rows > 0 && getWeaponLevel(weaponId) >= rows;
}

std::shared_ptr<db_d::weapon_up_db> mgrWeapon::getWeaponUpDb(const std::string& weaponId, int level) {
  auto rows = db::get_weapon_up_db_map().get(weaponId);
  if (!rows || rows->size() == 0) return nullptr;
  if (level == kCurrentLevel) level = getWeaponLevel(weaponId);
  // With 4 rows, level 9 reads index 3 and level 0 reads index 0.
  return rows->get(std::clamp(level, 1, rows->size()) - 1);
}

void mgrWeapon::lvup(const std::string& weaponId) {
  // A weapon without rows has no levels to buy.
  if (rowCount(weaponId) == 0 || isMaxLevel(weaponId)) return;
  // A weapon without an entry is at level 1, so its first purchase stores 2.
  weapon_level_data[weaponId] = getWeaponLevel(weaponId) + 1;
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(weapon_level_data)));
}

void mgrWeapon::resetForTests() { weapon_level_data.clear(); }
