// The skill manager: the skill catalogue read from the skill document, the persistent skill locks
// and used groups, the experience table per hero level and the shop prices. A component added
// during start-up; everything is loaded once on its first frame and kept static for the process.
// The document must still be in the resource cache then (the splash task preloads it).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/skill/SkillStruct.h"
#include "framework/data/MapTables.h"
#include "platform/scene/Component.h"

class mgrSkill : public platform::Component {
 public:
  static constexpr const char* kSkillDataPath = "Assets/Game/cfg/skill_data.json";
  static constexpr const char* kLockKey = "skill_lock_state";
  static constexpr const char* kUseKey = "skill_use_state";

  static inline std::vector<std::shared_ptr<SkillStruct::sSkill>> skillList;
  static inline std::map<std::string, bool> skillLockState;  // true = never offered
  static inline std::vector<int> skillUseState;              // groups ever taken
  static inline std::map<std::string, std::map<std::string, int>> skill_price_data;
  static inline int maxLevel = 0;
  // Row of each level; index 0 holds nothing.
  static inline std::vector<std::shared_ptr<db_d::exp_db>> expList;
  // Per column "value0", "value1", ...: the values of levels 1, 2, 3 ... at indices 0, 1, 2 ...
  static inline std::map<std::string, std::vector<float>> expValues;
  // The battle's: the catalogue skills of its map, and the experience column of its map.
  static inline std::vector<std::shared_ptr<SkillStruct::sSkill>> skillListInGame;
  static inline std::map<std::string, int> skillWeightModify;
  static inline std::string curExpKey;

  void start() override;

  // The definition with that id, or null (warned) for an unknown id.
  static std::shared_ptr<SkillStruct::sSkill> getSkill(const std::string& id);
  // Per battle, once the battle's map is set: the map's skills and experience column.
  static void resetGameState();
  // The experience needed to rise from `level` to `level` + 1; -1 at or past the last level, and
  // -1 (logged) when the map's column does not exist.
  static float getExpValue(int level);
  // The row of that level; null at or past the last level.
  static std::shared_ptr<db_d::exp_db> getExpDb(int level);
  // Records once, and saves, that a skill group was taken.
  static void useSkill(int group);

  static void resetForTests();

 private:
  static void loadCatalogue();
  static void initExpValues();
  static void initPrices();
};
