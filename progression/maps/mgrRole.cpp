/*
 * Holds the role, map and upgrade state in static maps and answers questions from them together
 * with the db tables. `start` loads the maps, adds in-memory defaults and then subscribes to quest
 * and item events, whose handlers go through the same unlock methods that direct callers use. Each
 * of those methods changes its map first and then saves that map whole. The queries give a meaning
 * to a missing entry: not owned, not locked, or level 0. The recruit offer and the cost key live
 * in memory only.
 */
#include "progression/maps/mgrRole.h"

#include <algorithm>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Frame.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mQuest.h"
#include "progression/seams/ProgressionSeams.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrRole", [] { mgrRole::resetForTests(); });

// Item type that unlocks and grants the role it names.
constexpr int kUnlockItemType = 5;

// The map starts out empty, so a key from which nothing is read gives an empty map and `start`
// then works from defaults alone.
template <class Map>
Map loadMap(const char* key) {
  Map map;
  FileRecord::readEntries(key, map, "mgrRole");
  return map;
}

// Replaces the whole text under the key. Defaults that `start` put in memory are therefore written
// too, along with the first change to the same map.
template <class Map>
void saveMap(const char* key, const Map& map) {
  FileRecord::setData(key, platform::codec::dumpJson(platform::Json(map)));
}

// The rows of an upgrade, one per level; empty for an unknown id.
const db_d::up_db_id_arr* upRows(const std::string& upId) { return db::get_up_db_map().get(upId).get(); }

int rowCount(const std::string& upId) {
  const auto* rows = upRows(upId);
  return rows ? rows->size() : 0;
}
}  // namespace

void mgrRole::start() {
  roleGetState = loadMap<std::map<std::string, bool>>(kRoleGetKey);
  upUnlockState = loadMap<std::map<std::string, int>>(kUpUnlockKey);
  roleLockState = loadMap<std::map<std::string, bool>>(kRoleLockKey);
  mapLockState = loadMap<std::map<std::string, bool>>(kMapLockKey);

  // Ownership is settled before the lock, because the lock test asks `isRoleGetted`. A free role
  // with the locked flag and no entries becomes owned first and so is not locked. A role without a
  // skillId gets no default here, which is why `isTowerGetted` also looks at the price.
  for (const auto& [id, row] : db::get_role_db_map()) {
    if (row->skillId.empty()) continue;
    if (!roleGetState.count(id) && row->price == 0) roleGetState[id] = true;
    // The locked flag never locks an owned role; an existing entry (also false) is kept.
    if (row->locked && !isRoleGetted(id) && !roleLockState.count(id)) roleLockState[id] = true;
  }
  // Only a missing entry is filled in. An unlocked role or map has a stored false, and `count`
  // finds that, so a restart does not lock it again. Ownership is not looked at here.
  for (const auto& [id, row] : db::get_quest_db_map()) {
    if (!row->roleId.empty() && !roleLockState.count(row->roleId)) roleLockState[row->roleId] = true;
    if (!row->mapId.empty() && !mapLockState.count(row->mapId)) mapLockState[row->mapId] = true;
  }
  // Subscribed last: a change handled before this point would be overwritten by the loads above.
  QFEventDispatcher::RegisterEvent(MSG::QUEST_STATE_CHANGE, this, onQuestStateChange);
  QFEventDispatcher::RegisterEvent(MSG::ITEM_CHANGE, this, onItemChange);
}

void mgrRole::onQuestStateChange(const std::any& data) {
  // The pointer form of `any_cast` gives null for another payload type instead of throwing, so a
  // foreign event is dropped by the next line.
  auto e = std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(&data);
  if (!e || !*e || !(*e)->questDb || (*e)->state != QUEST_STATE::COMMITABLE) return;
  // Each time the quest enters the state: it can be accepted again.
  const auto& quest = *(*e)->questDb;
  if (!quest.roleId.empty()) unlockRole(quest.roleId);
  if (!quest.mapId.empty()) unlockMap(quest.mapId);
  if (quest.coinCount > 0 && mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, quest.coinCount, -1);
}

void mgrRole::onItemChange(const std::any& data) {
  auto e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&data);
  if (!e || !*e || !(*e)->itemDb) return;
  const auto& item = *(*e)->itemDb;
  // Passing true keeps `getRole` from sending the statistics event. A repeated event for the same
  // item only writes the same values again.
  if (item.type == kUnlockItemType && !item.unlcokRoleId.empty()) getRole(item.unlcokRoleId, true);
}

// ---- state ---------------------------------------------------------------------------------------

bool mgrRole::isRoleGetted(const std::string& roleId) {
  auto it = roleGetState.find(roleId);
  return it != roleGetState.end() && it->second;
}

// The default is the reverse of `isRoleGetted`: an id without an entry counts as unlocked. Only
// ids locked by the record or by the defaults of `start` are held back.
bool mgrRole::isRoleUnlock(const std::string& roleId) {
  auto it = roleLockState.find(roleId);
  return it == roleLockState.end() || !it->second;
}

bool mgrRole::isMapUnlock(const std::string& mapId) {
  auto it = mapLockState.find(mapId);
  return it == mapLockState.end() || !it->second;
}

// ---- unlocks ----------------------------------------------------------------------------------------

void mgrRole::getRole(const std::string& roleId, bool useCdkey) {
  roleGetState[roleId] = true;
  // Saves roleLockState itself, which leaves only roleGetState to save here. It also leaves an
  // explicit false entry, so the defaults of `start` cannot lock the role at the next launch.
  unlockRole(roleId);
  saveMap(kRoleGetKey, roleGetState);
  if (!useCdkey) ProgressionSeams::statisCommonEvent(kGetRoleStatistics, roleId, "0");
}

void mgrRole::unlockRole(const std::string& roleId) {
  roleLockState[roleId] = false;
  saveMap(kRoleLockKey, roleLockState);
}

void mgrRole::unlockMap(const std::string& mapId) {
  mapLockState[mapId] = false;
  saveMap(kMapLockKey, mapLockState);
}

void mgrRole::unlockAllRole() {
  // Ids without a lock entry already count as unlocked, so changing the existing entries is
  // enough.
  for (auto& [id, locked] : roleLockState) locked = false;
  for (auto& [id, owned] : roleGetState) owned = true;
  saveMap(kRoleGetKey, roleGetState);
  saveMap(kRoleLockKey, roleLockState);
}

void mgrRole::unlockAllMap() {
  for (auto& [id, locked] : mapLockState) locked = false;
  // Saved at once like every other change, so a restart keeps the maps open.
  saveMap(kMapLockKey, mapLockState);
}

// ---- heroes and recruits ----------------------------------------------------------------------------

std::vector<std::string> mgrRole::getAllRole(const std::string& mapId) {
  auto map = db::get_map_db(mapId);
  // An unknown map gets mode 0, which drops the heroes bound to a particular mode.
  const int mode = map ? map->mode : 0;
  std::vector<std::string> ids;
  for (const auto& [id, row] : db::get_role_db_map()) {
    if (!isRoleUnlock(id) || row->hide || ObjExtentions::Contains(db::vex_db::hide_role, id) || row->type != -1) continue;
    // Zero means no mode limit. A hero with includeMapMode 2 passes only on a map whose mode is 2;
    // in the same way an empty includeMap below means no map limit.
    if (row->includeMapMode != 0 && row->includeMapMode != mode) continue;
    if (row->includeMap.empty() || ObjExtentions::Contains(row->includeMap, mapId)) ids.push_back(id);
  }
  // Heroes of equal order keep their table order. The ids come from this same table, so the
  // lookups in the comparison find their rows.
  std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) {
    return db::get_role_db_map().get(a)->order < db::get_role_db_map().get(b)->order;
  });
  return ids;
}

void mgrRole::randomZhaoMuRole() {
  std::vector<std::string> candidates = getAllRole(ProgressionSeams::mapId());
  // Shuffled before the cut, so that the cut picks a random subset; the sort further down only
  // puts the chosen heroes in display order.
  Tools::shuffle(candidates);
  int size = db::game_cnf::shop_item_count + ProgressionSeams::shopTowerSkillCount().value_or(0);
  // The range below must not run past the candidates. A count of 4 with a bonus of 1 and only 3
  // candidates offers 3, and a negative sum offers none.
  size = std::clamp(size, 0, static_cast<int>(candidates.size()));
  std::vector<std::string> offer(candidates.begin(), candidates.begin() + size);
  std::stable_sort(offer.begin(), offer.end(), [](const auto& a, const auto& b) {
    return db::get_role_db_map().get(a)->order < db::get_role_db_map().get(b)->order;
  });
  // An empty offer is stored as well and counts as drawn, so `getZhaoMuRole` does not draw again
  // for it.
  zhaomuRoleList = std::move(offer);
}

const std::vector<std::string>& mgrRole::getZhaoMuRole() {
  // The draw sets the optional on every path, which the dereference below relies on.
  if (!zhaomuRoleList) randomZhaoMuRole();
  return *zhaomuRoleList;
}

void mgrRole::alertRoleShopPanel() {
  if (!zhaomuRoleList) randomZhaoMuRole();
  ProgressionSeams::openRoleShop();
}

void mgrRole::resetGameState() {
  auto map = db::get_map_db(ProgressionSeams::mapId());
  curRoleCostExpKey = map ? map->heroCostExpKey : "";
}

// ---- permanent upgrades -----------------------------------------------------------------------------

int mgrRole::getUpLevel(const std::string& upId) {
  auto it = upUnlockState.find(upId);
  return it == upUnlockState.end() ? 0 : it->second;
}

int mgrRole::getUpMaxLevel(const std::string& upId) { return rowCount(upId); }

// The bought level is also the index of the next row to buy: with 2 levels bought, the price is
// that of row 2, the third one. Without such a row the price is 0.
int mgrRole::getUpPrice(const std::string& upId) {
  const auto* rows = upRows(upId);
  int level = getUpLevel(upId);
  auto row = rows ? rows->get(level) : nullptr;
  return row ? row->price : 0;
}

float mgrRole::getTotalValue(const std::string& upId) {
  float total = 0;
  if (const auto* rows = upRows(upId))
    for (const auto& row : *rows) total += row->value;
  return total;
}

float mgrRole::getCurValue(const std::string& upId, bool useTfValue) {
  const auto* rows = upRows(upId);
  if (!rows) return 0;
  // Keeps the loop within the rows. With values 5, 10 and 20, level 2 gives 15 and a stored level
  // of 7 gives 35.
  const int bought = std::min(getUpLevel(upId), rows->size());
  float total = 0;
  for (int i = 0; i < bought; ++i) {
    const auto& row = *rows->get(i);
    total += useTfValue ? row.tfValue : row.value;
  }
  return total;
}

void mgrRole::lvup(const std::string& upId) {
  const int level = getUpLevel(upId);
  // An unknown id has a maximum of 0 and returns here, so the row list used below is not null.
  if (level >= getUpMaxLevel(upId)) return;
  auto first = upRows(upId)->get(0);
  // The event id is taken from the first row whatever the level, and the level sent is the new
  // one: going from 2 to 3 sends "3".
  if (first && first->statistics > 0)
    ProgressionSeams::statisCommonEvent(std::to_string(first->statistics), std::to_string(level + 1), "0");
  upUnlockState[upId] = level + 1;
  saveMap(kUpUnlockKey, upUnlockState);
}

void mgrRole::foreachUp(const std::function<void(int propIndex, float value)>& fun, bool useTfValue) {
  // A copy: a callback may buy or reset upgrades.
  const auto levels = upUnlockState;
  // The level comes from the copy, but `getCurValue` reads the live map, so a purchase made by an
  // earlier callback already counts in the value passed on.
  for (const auto& [upId, level] : levels) {
    const auto* rows = upRows(upId);
    if (!rows || rows->empty() || level <= 0) continue;
    // Level n was bought with row n - 1. With 3 rows, a stored level of 5 uses index 2.
    auto row = rows->get(std::min(level, rows->size()) - 1);
    fun(row->type, getCurValue(upId, useTfValue));
  }
}

// ---- towers and weapons -------------------------------------------------------------------------------

bool mgrRole::isTowerSkillUnlock(const std::string& preSkillId) {
  return preSkillId.empty() || ProgressionSeams::heroContainsSkill(preSkillId);
}

bool mgrRole::isTowerUnlock(const std::string& towerId) {
  auto tower = db::get_role_db(towerId);
  if (!tower) return false;
  if (tower->unlockMapId.empty()) return true;
  auto map = db::get_map_db(tower->unlockMapId);
  // An unlock map that is not in the table keeps the tower locked. For a map of order 3 the tower
  // opens at index 3, not at 2.
  return map && mgrMap::bixusi_data.index >= map->order;
}

bool mgrRole::isTowerGetted(const std::string& roleId) {
  // An entry decides even when it is false; the price is looked at only when there is none.
  if (auto it = roleGetState.find(roleId); it != roleGetState.end()) return it->second;
  auto tower = db::get_role_db(roleId);
  return tower && tower->price == 0;
}

// Changes ownership only. Unlike `getRole`, it leaves the lock state alone and sends no
// statistics.
void mgrRole::getTower(const std::string& roleId) {
  roleGetState[roleId] = true;
  saveMap(kRoleGetKey, roleGetState);
}

std::vector<std::string> mgrRole::getPaTaWeapons() {
  std::vector<std::string> ids;
  for (const auto& [id, row] : db::get_weapon_db_map())
    if (row->gid == 1) ids.push_back(id);
  return ids;
}

std::vector<std::string> mgrRole::getPaTaQiangHuaWeapons() {
  std::vector<std::string> ids;
  // Only weapons the weapon table knows: an upgrade list of an unknown id has nothing to show.
  for (const auto& [id, rows] : db::get_weapon_up_db_map())
    if (db::get_weapon_db_map().get(id)) ids.push_back(id);
  // The filter above kept only ids with a weapon row, so the comparison can use the lookups
  // without a null check.
  std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) {
    return db::get_weapon_db_map().get(a)->order < db::get_weapon_db_map().get(b)->order;
  });
  return ids;
}

void mgrRole::resetForTests() {
  // Clears the memory only; the saved records stay as they are.
  roleGetState.clear();
  roleLockState.clear();
  mapLockState.clear();
  upUnlockState.clear();
  curRoleCostExpKey.clear();
  zhaomuRoleList.reset();
}
