// What the game remembers about maps outside a battle: finish animations seen, the climbing-tower
// run and best record, dead-mode stars and daily play counts, each under its own save key and
// written whole after every change. At start-up `init` also merges the tower-defence level and
// wave tables into the general ones, so spawning reads one table each. It also answers the map
// questions of the map screens and the battle (map lists, the super gate, buildable towers, recipe
// offers, card rewards) and keeps the per-battle caches. All static.
//
// Sections: records | start-up | play counts and lists | battle caches | climbing tower | dead mode
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/codec/Fields.h"

// Map modes, the values of map_db.mode.
struct MapMode {
  static constexpr int Normal = 0;
  static constexpr int TaFang = 1;
  static constexpr int PaTa = 2;
  static constexpr int Dead = 3;
};

// A climbing-tower run that can be continued.
struct PaTaData {
  std::string heroId;
  std::string weaponId;
  std::vector<std::string> skills;
  int reviveCount = 0;
  int curWave = 0;
  float gameTime = 0;
};
GAME_FIELDS(PaTaData, heroId, weaponId, skills, reviveCount, curWave, gameTime)

struct PaTaBestData {
  int wave = 0;
  int gameTime = 0;
};
GAME_FIELDS(PaTaBestData, wave, gameTime)

// Dead-mode progress: the highest level order finished and three star flags per order.
struct BiXuSiData {
  int index = -1;
  std::vector<std::vector<int>> stars;
};
GAME_FIELDS(BiXuSiData, index, stars)

struct MapDailyPlayCount {
  int64_t lastTime = 0;  // Tools::nowSecond of the last refresh
  std::map<std::string, int> playCount;  // plays left today per tracked map
};
GAME_FIELDS(MapDailyPlayCount, lastTime, playCount)

enum class MapItemUnlockItemType : int { role = 1, skill = 2 };

// One reward shown on a map card (not stored).
struct MapItemUnlockData {
  std::string id;
  MapItemUnlockItemType type = MapItemUnlockItemType::role;
  bool operator==(const MapItemUnlockData&) const = default;
};

class mgrMap {
 public:
  using Stars = std::array<int, 3>;

  static constexpr const char* kFinishAnimKey = "finish_anim_state";
  static constexpr const char* kPaTaKey = "pata_data";
  static constexpr const char* kBestKey = "best_data";
  static constexpr const char* kBiXuSiKey = "bixusi_data";
  static constexpr const char* kPlayCountKey = "play_count_data";
  // The climbing-tower mode always plays this map.
  static constexpr const char* kPaTaMapId = "100";

  // ---- records
  static inline std::map<std::string, int> finish_anim_state;
  static inline std::optional<PaTaData> pata_data;
  static inline PaTaBestData bestData;
  static inline BiXuSiData bixusi_data;
  static inline MapDailyPlayCount play_count_data;
  // The towers picked on the tower-select screen; kept in memory across battles, never saved.
  static inline std::vector<std::string> selectTowerIds;
  // Per battle: skill ids whose tower-unlock notice was shown, and build-tower lists by group.
  static inline std::set<std::string> tower_jie_suo_state_cache;
  static inline std::map<int, std::vector<std::string>> bdIdCache;

  // ---- start-up
  // Loads the five records (absent or unreadable: initial values), then merges level_tower_db
  // into level_db and monster_wave2_db into monster_wave_db under the same ids. An id that the
  // target table already holds is a fault of the game data: that table gets nothing and it throws
  // std::runtime_error, which fails the start-up step.
  static void init();

  // ---- play counts and lists
  // Gives every tracked map (playCount above 0) its full count when it has none or the last
  // refresh was on another day; then stamps now and saves.
  static void initPlayCount();
  // Plays left today; 0 for a map without an entry.
  static int getMapPlayCount(const std::string& mapId);
  // One play fewer for a tracked map (never below 0), then saves; others are ignored.
  static void consumeMapPlayCount(const std::string& mapId);
  // Maps of the mode that vex_db.hide_map does not hide, by order.
  static std::vector<std::string> getMapList(int mode);
  // True when the map's super variant is open (no gate quest, or it is completed); otherwise
  // shows "完成{0}后解锁" with the quest's name and answers false.
  static bool checkSuperModeState(const std::string& mapId);
  // Marks the map's finish animation as seen, once, and saves.
  static void playFninshAnim(const std::string& mapId);
  static bool isFinishAnimPlayed(const std::string& mapId);
  // Rewards shown on a map card: the role, then the skills of the quest named by the map's
  // `unlock`; empty when any of these is missing.
  static std::vector<MapItemUnlockData> getMapItemUnlockRewardData(const std::string& mapId);

  // ---- battle caches (the current battle map comes from the battle)
  // Buildable towers of the group for the map, by order. Cached per group alone: the first
  // request of a group fixes its list until resetGameState.
  static std::vector<std::string> getAllBuildTower(const std::string& mapId, int gid);
  // Opens the unlock notice when the skill is the first group-1 tower's unlock skill on the
  // current map, once per skill and battle.
  static void tryAlertTowerUnlockTip(const std::string& skillId);
  // super_group_db ids offered on the current battle map, in table order.
  static std::vector<std::string> getMiJiIds();
  // Per battle: clears bdIdCache and tower_jie_suo_state_cache.
  static void resetGameState();

  // ---- climbing tower
  // Starts a climbing-tower battle on map "100" with the hero and weapon.
  static void startPaTaGame(const std::string& heroId, const std::string& weaponId);
  // Snapshots the running climbing-tower battle into pata_data (time to 2 decimals) and saves.
  static void savePaTaData();
  // More waves always win; at equal waves a shorter time. Stores whole seconds and saves.
  static void trySaveBestData();

  // ---- dead mode (level index = the map's order)
  // The three star flags of the level; zeros past the stored list. A stored entry that is not
  // three flags reads as three, missing ones 0.
  static Stars getBiXuSiStar(int index);
  static int getBiXuSiStarCount(int index);
  // Records the won dead-mode battle of the current map: the flags earned for the first time now.
  // A level more than one past the stored list stores nothing.
  static Stars finishBiXuSi();
  // Developer tool: opens the dead-mode levels up to that order.
  static void debugSetBiXuSiTime(int index);

  static void resetForTests();

 private:
  static void loadRecords();
  static void mergeTables();
  template <class T>
  static void save(const char* key, const T& record);
};
