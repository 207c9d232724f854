// What the game remembers about maps outside a battle: finish animations seen, the climbing-tower
// run and best record, dead-mode stars and daily play counts, each under its own save key. At
// start-up `init` also merges the tower-defence level and wave tables into the general ones, so
// spawning reads one table each. All static.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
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
  int64_t lastTime = 0;
  std::map<std::string, int> playCount;
};
GAME_FIELDS(MapDailyPlayCount, lastTime, playCount)

class mgrMap {
 public:
  static constexpr const char* kFinishAnimKey = "finish_anim_state";
  static constexpr const char* kPaTaKey = "pata_data";
  static constexpr const char* kBestKey = "best_data";
  static constexpr const char* kBiXuSiKey = "bixusi_data";
  static constexpr const char* kPlayCountKey = "play_count_data";

  static inline std::map<std::string, int> finish_anim_state;
  static inline std::optional<PaTaData> pata_data;
  static inline PaTaBestData bestData;
  static inline BiXuSiData bixusi_data;
  static inline MapDailyPlayCount play_count_data;
  static inline std::vector<std::string> selectTowerIds;

  // Loads the five records (absent or unreadable: initial values), then merges level_tower_db
  // into level_db and monster_wave2_db into monster_wave_db under the same ids. An id that the
  // target table already holds is a fault of the game data: that table gets nothing and it throws
  // std::runtime_error, which fails the start-up step.
  static void init();

  static void resetForTests();

 private:
  static void loadRecords();
  static void mergeTables();
};
