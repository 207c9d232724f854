// Permanent levels and chosen evolutions of the dead-mode towers, by tower id, under
// "tower_level_data". Static; `init` runs once during start-up.
#pragma once

#include <map>
#include <string>

#include "platform/codec/Fields.h"

namespace mgrTowerRecords {
struct TowerData {
  int level = 0;
  int evoIndex = -1;  // no evolution chosen
};
GAME_FIELDS(TowerData, level, evoIndex)
}  // namespace mgrTowerRecords

class mgrTower {
 public:
  static constexpr const char* kSaveKey = "tower_level_data";

  using TowerData = mgrTowerRecords::TowerData;

  static inline std::map<std::string, TowerData> tower_level_data;

  // Reads the record; a missing or unreadable text keeps the empty map.
  static void init();

  static void resetForTests();
};
