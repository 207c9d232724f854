#include "progression/maps/mgrRole.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrRole", [] { mgrRole::resetForTests(); });

template <class Map>
Map loadMap(const char* key) {
  return Tools::safeParseJson<Map>(FileRecord::getData(key).value_or(""));
}
}  // namespace

void mgrRole::start() {
  roleGetState = loadMap<std::map<std::string, bool>>(kRoleGetKey);
  upUnlockState = loadMap<std::map<std::string, int>>(kUpUnlockKey);
  roleLockState = loadMap<std::map<std::string, bool>>(kRoleLockKey);
  mapLockState = loadMap<std::map<std::string, bool>>(kMapLockKey);

  for (const auto& [id, row] : db::get_role_db_map()) {
    if (row->skillId.empty()) continue;
    if (!roleGetState.count(id) && row->price == 0) roleGetState[id] = true;
    // The locked flag never locks an owned role; an existing entry (also false) is kept.
    if (row->locked && !isRoleGetted(id) && !roleLockState.count(id)) roleLockState[id] = true;
  }
  for (const auto& [id, row] : db::get_quest_db_map()) {
    if (!row->roleId.empty() && !roleLockState.count(row->roleId)) roleLockState[row->roleId] = true;
    if (!row->mapId.empty() && !mapLockState.count(row->mapId)) mapLockState[row->mapId] = true;
  }
}

bool mgrRole::isRoleGetted(const std::string& roleId) {
  auto it = roleGetState.find(roleId);
  return it != roleGetState.end() && it->second;
}

bool mgrRole::isRoleUnlock(const std::string& roleId) {
  auto it = roleLockState.find(roleId);
  return it == roleLockState.end() || !it->second;
}

bool mgrRole::isMapUnlock(const std::string& mapId) {
  auto it = mapLockState.find(mapId);
  return it == mapLockState.end() || !it->second;
}

void mgrRole::resetForTests() {
  roleGetState.clear();
  roleLockState.clear();
  mapLockState.clear();
  upUnlockState.clear();
}
