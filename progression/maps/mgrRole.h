// The player's lasting role and map state: owned roles, locked heroes and maps, and bought levels
// of the permanent upgrades, each under its own save key. All state is static; the component is
// added during start-up and loads on its first frame.
#pragma once

#include <map>
#include <string>

#include "platform/scene/Component.h"

class mgrRole : public platform::Component {
 public:
  static constexpr const char* kRoleGetKey = "role_get_state";
  static constexpr const char* kUpUnlockKey = "up_unlock_state";
  static constexpr const char* kRoleLockKey = "role_lock_state";
  static constexpr const char* kMapLockKey = "map_lock_state";

  static inline std::map<std::string, bool> roleGetState;   // true = owned
  static inline std::map<std::string, bool> roleLockState;  // true = locked
  static inline std::map<std::string, bool> mapLockState;   // true = locked
  static inline std::map<std::string, int> upUnlockState;   // bought levels

  // Loads the four keys, then fills the defaults of ids without an entry (owned free roles,
  // locked flagged heroes, heroes and maps named by quests). The defaults are not written back:
  // they are rebuilt at every launch.
  void start() override;

  static bool isRoleGetted(const std::string& roleId);
  static bool isRoleUnlock(const std::string& roleId);
  static bool isMapUnlock(const std::string& mapId);

  static void resetForTests();
};
