/*
 * Keeps a level and an evolution index per tower and turns them into a build price and a list of
 * skills. `lvup` and `setEvoIndex` change the record and save it at once. `getTowerBuildPrice` and
 * `initTowerUp` only read it, and both limit the level through `levelWithinRows`, so a stored
 * level beyond the table never indexes past its rows. `init` has to run before the getters can see
 * saved progress.
 */
#include "progression/maps/mgrTower.h"

#include <algorithm>
#include <set>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/inventory/mItem.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrTower", [] { mgrTower::resetForTests(); });

constexpr const char* kLevelPastRowsError = "mgrTower: tower [{0}] has level {1} but tower_up_db holds {2} rows";
constexpr const char* kNoEvolutionError = "mgrTower: tower [{0}] has no evolution {1} in tower_evo_db";

// Towers whose stored level was reported past their rows.
std::set<std::string>& reportedLevels() {
  // Created on the first call, so it does not depend on the order of static initialisation.
  static std::set<std::string> r;
  return r;
}

int rowCount(const std::string& towerId) {
  auto rows = db::get_tower_up_db_map().get(towerId);
  return rows ? rows->size() : 0;
}
}  // namespace

void mgrTower::init() {
  (void)kResetHook;
  // Read into a local map first, so a failed read leaves tower_level_data untouched.
  if (std::map<std::string, TowerData> stored; FileRecord::readEntries(kSaveKey, stored, "mgrTower"))
    tower_level_data = std::move(stored);
}

void mgrTower::saveData() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(tower_level_data)));
}

int mgrTower::getCurLevel(const std::string& towerId) {
  auto it = tower_level_data.find(towerId);
  return it == tower_level_data.end() ? 0 : it->second.level;
}

int mgrTower::getEvoIndex(const std::string& towerId) {
  auto it = tower_level_data.find(towerId);
  return it == tower_level_data.end() ? -1 : it->second.evoIndex;
}

void mgrTower::setEvoIndex(const std::string& towerId, int idx) {
  // A new record starts at level 0 (and evolution -1, replaced here).
  tower_level_data[towerId].evoIndex = idx;
  saveData();
}

bool mgrTower::isMaxLevel(const std::string& towerId) {
  const int rows = rowCount(towerId);
  return rows == 0 || getCurLevel(towerId) >= rows - 1;
}

bool mgrTower::lvup(const std::string& towerId) {
  // The accessor logs a missing row.
  auto row = db::get_tower_up_db(towerId, getCurLevel(towerId));
  // Checked before paying, so nothing is taken when there is no level to buy.
  if (!row) return false;
  // The level rises only after the payment succeeded. Without an item manager the purchase ends
  // like one with too little currency.
  if (!mItem::Inst || !mItem::Inst->subItem(kPriceItemId, row->price, -1)) {
    mgrAlert::alertNoEnough(kPriceItemId);
    return false;
  }
  tower_level_data[towerId].level += 1;
  saveData();
  return true;
}

int mgrTower::levelWithinRows(const std::string& towerId) {
  const int level = getCurLevel(towerId);
  const int rows = rowCount(towerId);
  // `insert` reports true only the first time a tower is added, which limits the log to one line
  // per tower although prices may be asked for often.
  if (level > rows && reportedLevels().insert(towerId).second)
    platform::log::error(platform::codec::formatText(kLevelPastRowsError, towerId, level, rows));
  // With 5 rows, a stored level of 7 counts as 5.
  return std::clamp(level, 0, rows);
}

int mgrTower::getTowerBuildPrice(const std::string& towerId, const std::string& mapId) {
  int price = 0;
  auto role = db::get_role_db(towerId);
  auto map = db::get_map_db(mapId);
  if (role && map) price = Tools::getIntField(*role, map->heroCostExpKey);
  if (auto rows = db::get_tower_up_db_map().get(towerId)) {
    const int level = levelWithinRows(towerId);
    // Every bought level lowers the price: a base of 100 with costs 10 and 15 gives 75 at level 2.
    // The sum may drop below 0 here and is raised to 0 at the end.
    for (int i = 0; i < level; ++i) price -= rows->get(i)->cost;
  }
  return std::max(0, price);
}

void mgrTower::initTowerUp(const std::string& towerId, const std::function<void(const std::string& skillId)>& callback) {
  if (auto rows = db::get_tower_up_db_map().get(towerId)) {
    const int level = levelWithinRows(towerId);
    for (int i = 0; i < level; ++i)
      if (const auto& skill = rows->get(i)->skillId; !skill.empty()) callback(skill);
  }
  // The evolution does not depend on the level or on upgrade rows, so it is handled even for a
  // tower that has none.
  const int evoIndex = getEvoIndex(towerId);
  if (evoIndex < 0) return;
  auto evo = db::get_tower_evo_db_map().get(towerId);
  if (!evo || evoIndex >= static_cast<int>(evo->evolutions.size())) {
    platform::log::error(platform::codec::formatText(kNoEvolutionError, towerId, evoIndex));
    return;
  }
  callback(evo->evolutions[static_cast<size_t>(evoIndex)]);
}

void mgrTower::resetForTests() {
  tower_level_data.clear();
  // Forgetting the reported towers lets the same fault be logged again after a reset.
  reportedLevels().clear();
}
