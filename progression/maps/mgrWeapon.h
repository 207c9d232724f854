// Permanent weapon levels bought in the lobby, by weapon id, under "weapon_level_data". A weapon
// without an entry is at level 1. Static; `init` runs once during start-up.
#pragma once

#include <map>
#include <string>

class mgrWeapon {
 public:
  static constexpr const char* kSaveKey = "weapon_level_data";

  static inline std::map<std::string, int> weapon_level_data;

  // Reads the record; an empty or unreadable text leaves the map empty.
  static void init();

  static void resetForTests();
};
