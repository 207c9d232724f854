// The skill manager: the skill catalogue read from the skill document, the persistent skill locks
// and used groups, the experience table per hero level and the shop prices, and the random skill
// offers of the level-up screen, the chests and the in-battle shop. A component added during
// start-up; everything is loaded once on its first frame and kept static for the process. The
// document must still be in the resource cache then (the splash task preloads it).
//
// The screens the offers open lie above combat (or come later): they are reached through
// mgrSkill::screens, which the composition fills and tests fake.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/MapTables.h"
#include "platform/scene/Component.h"

namespace db_d {
struct water_db;
}
class EntitySkill;
class EntityWeapon;

class mgrSkill : public platform::Component, public IEventListener {
 public:
  using SkillPtr = std::shared_ptr<SkillStruct::sSkill>;
  using SkillList = std::vector<SkillPtr>;

  static constexpr const char* kSkillDataPath = "Assets/Game/cfg/skill_data.json";
  static constexpr const char* kLockKey = "skill_lock_state";
  static constexpr const char* kUseKey = "skill_use_state";
  // Ids the program itself names: the chest screen's entry that opens the super choice, and the
  // skill the battle screen's ad offer grants.
  static constexpr const char* kSuperSelectId = "super_select";
  static constexpr const char* kAdItemId = "item_9_1";
  // Weapons a hero carries, and item groups it holds, before no new one is offered.
  static constexpr int kMaxWeapons = 6;
  static constexpr int kMaxItemGroups = 6;
  static constexpr int kNoPrice = 9999;
  static constexpr int kDeveloperListWidth = 250;

  // What the offers open; each unfilled hook opens nothing and logs a warning.
  struct Screens {
    // Panel_shengji with the offered skill ids.
    std::function<void(const std::vector<std::string>& skillIds)> openLevelUp;
    // Panel_baoxiang with the chest's skills (possibly none).
    std::function<void(const SkillList& skills)> openChest;
    // Panel_shop, a single instance.
    std::function<void()> openShop;
    // shopSkillCount of the current level row of the battle's shop tower (TowerShop.Inst); 0
    // without a shop tower or without a row. Unfilled: 0, without a warning.
    std::function<int()> shopTowerSkillCount;
    // EditorList.openList: the texts, the item width, the chosen index, the cancel.
    std::function<void(const std::vector<std::string>& texts, int itemWidth, std::function<void(int)> onSelect,
                       std::function<void()> onCancel)>
        openDeveloperList;
  };
  static inline Screens screens;

  static inline SkillList skillList;
  static inline std::map<std::string, bool> skillLockState;  // true = never offered
  static inline std::vector<int> skillUseState;              // groups ever taken
  static inline std::map<std::string, std::map<std::string, int>> skill_price_data;
  static inline int maxLevel = 0;
  // Row of each level; index 0 holds nothing.
  static inline std::vector<std::shared_ptr<db_d::exp_db>> expList;
  // Per column "value0", "value1", ...: the values of levels 1, 2, 3 ... at indices 0, 1, 2 ...
  static inline std::map<std::string, std::vector<float>> expValues;
  // The battle's: the catalogue skills of its map, its weight changes and its experience column.
  static inline SkillList skillListInGame;
  static inline std::map<std::string, int> skillWeightModify;
  static inline std::string curExpKey;
  // Diagnostic lines of the draw (the developer panel toggles it).
  static inline bool debug_random_skill_info = false;
  // The shop's current offer and the potion rows it sells; none until first made.
  static inline std::optional<SkillList> shopSkillList;
  static inline std::optional<std::vector<std::shared_ptr<db_d::water_db>>> shopWaterList;

  void start() override;
  bool isListenerValid() override { return alive(); }

  // ---- lookups ----
  // The definition with that id, or null (warned) for an unknown id.
  static SkillPtr getSkill(const std::string& id);
  // The first catalogue skill of the group, or null.
  static SkillPtr getOne(int group);
  // Catalogue skills of the group that are not repeatable.
  static int getMaxLevel(int group);
  // The price in the battle map's price column; kNoPrice without one.
  static int getSkillPrice(const std::string& id);
  static bool isUsedSkillGroup(int group);

  // ---- the battle ----
  // Per battle, once the battle's map is set: the map's skills, no weight changes, the map's
  // experience column.
  static void resetGameState();
  static void addModify(const std::string& id, int weightChange);
  // The weight with this battle's changes, never below 0.
  static int getSkillWeight(const SkillStruct::sSkill& skill);
  // The experience needed to rise from `level` to `level` + 1; -1 at or past the last level, and
  // -1 (logged) when the map's column does not exist.
  static float getExpValue(int level);
  // The row of that level; null at or past the last level.
  static std::shared_ptr<db_d::exp_db> getExpDb(int level);
  // Records once, and saves, that a skill group was taken.
  static void useSkill(int group);

  // ---- offers ----
  // Up to `count` skills the battle's hero may take now; `superCount` supers come first, each
  // with the offerable supers of its group (so more than `count` may come back). A chest
  // (`isBox`) prefers upgrades of owned groups; a level-up does by chance.
  static SkillList randomSkills(int count, int superCount, bool isBox);
  // The level-up offer of `skillCount` skills (-1: 3, or 4 by luck).
  static void alertSkillPanel(int skillCount);
  // The chest offer of a box kind (EntityDropType Box1, Box2 or Box3).
  static void alertBox(int box);
  // The chest kind a monster drops, by the hero's luck (an EntityDropType value).
  static int dropBox();
  static void randomShopSkills();
  static void alertSkillShopPanel();
  // Developer tools: every skill offerable now, in a list that grants the chosen one.
  static void alertAllSkillPanel();

  // ---- records ----
  static void unlockSkill(const std::string& id);
  static void saveData();
  static void saveSkillUseData();

  // ---- id tests ----
  static bool Contains(const std::vector<std::string>& list, const std::vector<std::string>& ids);
  // Some skill's (weapon's) id is one of `ids`.
  static bool Contains(const std::vector<std::shared_ptr<EntitySkill>>& list, const std::vector<std::string>& ids);
  static bool Contains(const std::vector<std::shared_ptr<EntityWeapon>>& list, const std::vector<std::string>& ids);
  // Every one of `ids` is some skill's id.
  static bool ContainsAll(const std::vector<std::shared_ptr<EntitySkill>>& list, const std::vector<std::string>& ids);

  static void resetForTests();

 private:
  static void loadCatalogue();
  static void initExpValues();
  static void initPrices();
  static void onMsgQuestStateChange(const std::any& data);
};
