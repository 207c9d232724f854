// Permanent levels and chosen evolutions of the dead-mode towers, by tower id, under
// "tower_level_data". Levels are bought with item "30" out of battle; in battle each bought level
// lowers the tower's build price and gives its skill, and the chosen evolution adds one more.
// Static; `init` runs once during start-up, every change saves at once.
#pragma once

#include <functional>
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
  // The currency of permanent tower levels.
  static constexpr const char* kPriceItemId = "30";

  using TowerData = mgrTowerRecords::TowerData;

  static inline std::map<std::string, TowerData> tower_level_data;

  // Reads the record; a missing or unreadable text keeps the empty map.
  static void init();
  static void saveData();

  // 0 without a record.
  static int getCurLevel(const std::string& towerId);
  // -1 without a record.
  static int getEvoIndex(const std::string& towerId);
  // Creates the record at level 0 when missing; saves.
  static void setEvoIndex(const std::string& towerId, int idx);
  // True without tower_up_db rows, and from one level below the row count on.
  static bool isMaxLevel(const std::string& towerId);
  // Buys the next level with the current level's price in item "30". False, charging nothing,
  // without that row or with too little of the item (then the not-enough alert shows).
  static bool lvup(const std::string& towerId);
  // The role's base price on the map (its column named by the map's heroCostExpKey) less the
  // cost of every bought level; never below 0.
  static int getTowerBuildPrice(const std::string& towerId, const std::string& mapId);
  // Calls back with the skill of every bought level that has one, in level order, then with the
  // chosen evolution's skill.
  static void initTowerUp(const std::string& towerId, const std::function<void(const std::string& skillId)>& callback);

  static void resetForTests();

 private:
  // The bought levels that have rows: a stored level past the rows is a configuration fault,
  // reported once per tower.
  static int levelWithinRows(const std::string& towerId);
};
