// The player's lasting role and map state: owned roles, locked heroes and maps, and bought levels
// of the permanent upgrades, each under its own save key and written whole after every change.
// It also answers the role questions of the battle and the lobby: the selectable heroes, the
// recruit offer, tower checks, climbing-tower weapons and the upgrade values. Unlocks come from
// quests turning committable (which also pay their coins), unlock items and purchases. All state is
// static; the component is added during start-up and loads on its first frame.
//
// Sections: state | unlocks | heroes and recruits | upgrades | towers and weapons
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "platform/scene/Component.h"

class mgrRole : public platform::Component, public IEventListener {
 public:
  static constexpr const char* kRoleGetKey = "role_get_state";
  static constexpr const char* kUpUnlockKey = "up_unlock_state";
  static constexpr const char* kRoleLockKey = "role_lock_state";
  static constexpr const char* kMapLockKey = "map_lock_state";
  // Statistics event of a role granted other than by a gift code.
  static constexpr const char* kGetRoleStatistics = "10021";

  // ---- state
  static inline std::map<std::string, bool> roleGetState;   // true = owned
  static inline std::map<std::string, bool> roleLockState;  // true = locked
  static inline std::map<std::string, bool> mapLockState;   // true = locked
  static inline std::map<std::string, int> upUnlockState;   // bought levels
  // Per battle, not saved: the battle map's heroCostExpKey and the recruit offer (none until drawn).
  static inline std::string curRoleCostExpKey;
  static inline std::optional<std::vector<std::string>> zhaomuRoleList;

  // Loads the four keys, fills the defaults of ids without an entry (owned free roles, locked
  // flagged heroes, heroes and maps named by quests), then listens to "QUEST_STATE_CHANGE" and
  // "ITEM_CHANGE". The defaults are not written back: they are rebuilt at every launch.
  void start() override;
  bool isListenerValid() override { return alive(); }

  static bool isRoleGetted(const std::string& roleId);
  static bool isRoleUnlock(const std::string& roleId);
  static bool isMapUnlock(const std::string& mapId);

  // ---- unlocks (each saves its map at once)
  // Owns and unlocks the role; sends statistics "10021" unless it came from a gift code.
  static void getRole(const std::string& roleId, bool useCdkey);
  static void unlockRole(const std::string& roleId);
  static void unlockMap(const std::string& mapId);
  // Clears the stored role locks and owns every role with an entry: a priced role never bought
  // has no entry and stays unowned.
  static void unlockAllRole();
  static void unlockAllMap();

  // ---- heroes and recruits
  // The heroes selectable on a map: unlocked, shown, of the map's mode and map, by order.
  static std::vector<std::string> getAllRole(const std::string& mapId);
  // Draws a new recruit offer from the heroes of the battle map.
  static void randomZhaoMuRole();
  // The offer, drawn first when there is none.
  static const std::vector<std::string>& getZhaoMuRole();
  // Opens the recruit screen (single instance), drawing an offer first when there is none.
  static void alertRoleShopPanel();
  // Per battle: takes the battle map's hero price column.
  static void resetGameState();

  // ---- permanent upgrades
  static int getUpLevel(const std::string& upId);
  // The number of up_db rows of the upgrade.
  static int getUpMaxLevel(const std::string& upId);
  // Price of the next level; 0 at the maximum.
  static int getUpPrice(const std::string& upId);
  static float getTotalValue(const std::string& upId);
  // Sum over the bought levels; a level past the rows counts the rows there are.
  static float getCurValue(const std::string& upId, bool useTfValue);
  // One level more (charges nothing: the caller pays); nothing at the maximum.
  static void lvup(const std::string& upId);
  // Hands every bought upgrade to `fun` as (property index of its last bought row, value). A level
  // past the rows counts as the last row; an upgrade without rows is skipped.
  static void foreachUp(const std::function<void(int propIndex, float value)>& fun, bool useTfValue);

  // ---- towers and weapons
  // True for an empty id, else whether the battle's hero holds the skill.
  static bool isTowerSkillUnlock(const std::string& preSkillId);
  // True without an unlock map, else once the dead mode reached that map's order.
  static bool isTowerUnlock(const std::string& towerId);
  // The owned entry when there is one, else whether the tower is free.
  static bool isTowerGetted(const std::string& roleId);
  static void getTower(const std::string& roleId);
  // weapon_db ids of group 1, in table order.
  static std::vector<std::string> getPaTaWeapons();
  // Weapons with weapon_up_db rows, by weapon_db order.
  static std::vector<std::string> getPaTaQiangHuaWeapons();

  static void resetForTests();

 private:
  static void onQuestStateChange(const std::any& data);
  static void onItemChange(const std::any& data);
};
