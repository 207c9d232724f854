// Permanent weapon levels bought in the lobby, by weapon id, under "weapon_level_data" (a JSON
// object, e.g. {"183": 3}). A weapon without an entry is at level 1; row k of its weapon_up_db
// rows is level k + 1, and the number of rows is its highest level. Static; `init` runs once
// during start-up, every level-up saves the whole map.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace db_d {
struct weapon_up_db;
}

class mgrWeapon {
 public:
  static constexpr const char* kSaveKey = "weapon_level_data";
  // getWeaponUpDb's level for the weapon's current one.
  static constexpr int kCurrentLevel = -1;

  static inline std::map<std::string, int> weapon_level_data;

  // Reads the record; an empty or unreadable text leaves the map empty.
  static void init();
  // The stored level, or 1.
  static int getWeaponLevel(const std::string& weaponId);
  // False for a weapon without rows; else the level has reached the number of rows.
  static bool isMaxLevel(const std::string& weaponId);
  // The row of `level` (kCurrentLevel: the stored one); null for a weapon without rows. A level
  // below 1 reads the first row and one past the rows the last, so a shortened table is never
  // read past its end.
  static std::shared_ptr<db_d::weapon_up_db> getWeaponUpDb(const std::string& weaponId, int level);
  // One level up and the map saved; nothing changes at the highest level or for a weapon
  // without rows.
  static void lvup(const std::string& weaponId);

  static void resetForTests();
};
