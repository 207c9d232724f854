// What the battle asks of the parts built above it, in one place: the combat content (the skill
// manager, run-time skills, status effects, power towers, the boat), the battle screens (revive,
// game over, damage numbers, the confuse-click screen's clock) and the channel (ad points, stage
// statistics). The composition fills these hooks; tests fake them.
//
// An unfilled hook does nothing, or answers 0, false, -1 or none, and counts the call (calls(),
// lastCall()), so a test sees what the battle asked for before the part exists. Counting never
// allocates, so unfilled hooks are safe on per-frame paths.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace SkillStruct {
struct sSkill;
}
namespace db_d {
struct exp_db;
}
namespace platform {
class GameObject;
}
class EntityBuff;
class EntityWater;
class EntityBuilding;
class EntityRole;
class EntitySkill;
class Hero;

// The six status effects of a role.
enum class BuffKind { Fire, Ele, Cold, Frozen, Small, Oil };

struct BattleSeams {
  enum class Call : int {
    SkillResetGameState,
    SkillGetExpValue,
    SkillGetExpDb,
    SkillGetSkill,
    SkillUseSkill,
    SkillListInGame,
    SkillAlertSkillPanel,
    SkillAlertBox,
    SkillDropBox,
    SkillRandomShopSkills,
    SkillAlertSkillShopPanel,
    CreateSkill,
    SkillAddToRole,
    SkillWeaponAdd,
    CreateBuff,
    ClearPowerTowers,
    BoatOffHero,
    OpenGameOver,
    OpenRevive,
    PlayDamageNumber,
    SetConfuseClickStartTime,
    GetActive,
    StageStart,
    StageEnd,
    FloatTime,
    ResetBattleValues,
    TowerDeadBase,
    TowerShopExp,
    TowerShopPosition,
    TowerShopInPickDistance,
    CreateWater,
    LevelUpOpen,
    ConfuseClickTryAlert,
    ShopOrBuildOpening,
    OpenUnlockNotice,
    OpenBuildingRepair,
    OpenBuildingUpgrade,
    OpenBuildMenu,
    Count
  };

  struct Skills {
    // mgrSkill.resetGameState: the map's skills and experience table (after mapId is set).
    std::function<void()> resetGameState;
    // The experience needed to leave `level`; -1 past the table.
    std::function<float(int level)> getExpValue;
    std::function<std::shared_ptr<db_d::exp_db>(int level)> getExpDb;
    // The catalogue's definition, or null for an unknown id.
    std::function<std::shared_ptr<SkillStruct::sSkill>(const std::string& id)> getSkill;
    // Records once that a skill group was taken.
    std::function<void(int group)> useSkill;
    // The skills usable on the current map.
    std::function<std::vector<std::shared_ptr<SkillStruct::sSkill>>()> skillListInGame;
    // mgrSkill.alertSkillPanel: the level-up offer of `skillCount` skills (-1: by luck).
    std::function<void(int skillCount)> alertSkillPanel;
    // mgrSkill.alertBox: the chest offer of an EntityDropType chest kind.
    std::function<void(int box)> alertBox;
    // mgrSkill.dropBox: the chest kind a monster drops; unfilled: Box1.
    std::function<int()> dropBox;
    // mgrSkill.randomShopSkills: a new offer of the in-battle shop.
    std::function<void()> randomShopSkills;
    // mgrSkill.alertSkillShopPanel: the in-battle shop.
    std::function<void()> alertSkillShopPanel;
    // The run-time skill of a definition; unfilled: a plain EntitySkill that applies nothing.
    std::function<std::shared_ptr<EntitySkill>(const std::string& id, std::shared_ptr<SkillStruct::sSkill> data)>
        createSkill;
  };
  struct Combat {
    // A status effect of the kind for `role`, shown on `view` (may be null); unfilled: the plain
    // effect of that kind (its ticks, no effect of its own).
    std::function<std::shared_ptr<EntityBuff>(BuffKind kind, platform::GameObject* view, EntityRole& role)> createBuff;
    // TowerPower.towerList is emptied.
    std::function<void()> clearPowerTowers;
    // TowerBoat.offHero of the battle's boat, when it is one.
    std::function<void(Hero& hero)> boatOffHero;
    // TrapFloat.floatTime: seconds a lifted monster floats; unfilled: 0.5.
    std::function<float()> floatTime;
    // The combat content's battle-wide values (TrapFloat.floatTime) back to their defaults, when a
    // battle object is made.
    std::function<void()> resetBattleValues;
    // TowerShop.Inst: the shop level's shopExp while the battle has a shop; unfilled: none.
    std::function<std::optional<float>()> towerShopExp;
    // TowerShop.Inst's position while the battle has a shop; unfilled: none (pickups fly to the hero).
    std::function<std::optional<platform::Vector2>()> towerShopPosition;
    // TowerShop.inPickDistance: a gem lying there flies to the shop; unfilled: false.
    std::function<bool(platform::Vector2 pos)> towerShopInPickDistance;
    // The potion of a water id (kinds "1" to "5"); unfilled: the battle's plain potion of that kind.
    std::function<std::shared_ptr<EntityWater>(const std::string& waterId)> createWater;
    // TowerDeadBase.Inst: the dead mode's core building, or null; path movers head for it.
    std::function<EntityBuilding*()> towerDeadBase;
  };
  struct Screens {
    // Panel_gameover with the outcome.
    std::function<void(bool success)> openGameOver;
    // Panel_fuhuo, a single instance.
    std::function<void()> openRevive;
    // CustomDamageNum.playItem.
    std::function<void(const std::string& text, platform::Vector3 worldPos, platform::Color color)> playDamageNumber;
    // Panel_guanxingdianji.startGameTime = unscaled time.
    std::function<void(float time)> setConfuseClickStartTime;
    // Panel_shengji is open; unfilled: false.
    std::function<bool()> levelUpOpen;
    // Panel_guanxingdianji.tryAlert.
    std::function<void()> confuseClickTryAlert;
    // Panel_shop or Panel_jianzao is opening; unfilled: false.
    std::function<bool()> shopOrBuildOpening;
    // Panel_gongxijiesuo, without context: the tower-defence shop unlocked.
    std::function<void()> openUnlockNotice;
    // Panel_jianzhuxiufu, a single instance, for the dead building.
    std::function<void(EntityBuilding& building)> openBuildingRepair;
    // Panel_jianzhushengji, a single instance, for the living building.
    std::function<void(EntityBuilding& building)> openBuildingUpgrade;
    // Panel_jianzao, a single instance, for the build spot or vehicle base.
    std::function<void(EntityBuilding& building)> openBuildMenu;
  };
  struct Channel {
    // mgrAdv.getActive.
    std::function<bool(const std::string& adName)> getActive;
    std::function<void(const std::string& stage, const std::string& reason)> stageStart;
    std::function<void(const std::string& stage, bool isPass, const std::string& reason)> stageEnd;
  };

  static inline Skills skills;
  static inline Combat combat;
  static inline Screens screens;
  static inline Channel channel;

  // ---- the calls the battle makes: the hook's answer, or the neutral one when unset ----
  static void skillResetGameState();
  static float getExpValue(int level);
  static std::shared_ptr<db_d::exp_db> getExpDb(int level);
  static std::shared_ptr<SkillStruct::sSkill> getSkill(const std::string& id);
  static void useSkill(int group);
  static std::vector<std::shared_ptr<SkillStruct::sSkill>> skillListInGame();
  static void alertSkillPanel(int skillCount);
  static void alertBox(int box);
  static int dropBox();
  static void randomShopSkills();
  static void alertSkillShopPanel();
  static std::shared_ptr<EntitySkill> createSkill(const std::string& id, std::shared_ptr<SkillStruct::sSkill> data);
  static std::shared_ptr<EntityBuff> createBuff(BuffKind kind, platform::GameObject* view, EntityRole& role);
  static void clearPowerTowers();
  static void boatOffHero(Hero& hero);
  static float floatTime();
  static void resetBattleValues();
  static std::optional<float> towerShopExp();
  static std::optional<platform::Vector2> towerShopPosition();
  static bool towerShopInPickDistance(platform::Vector2 pos);
  static std::shared_ptr<EntityWater> createWater(const std::string& waterId);
  static bool levelUpOpen();
  static void confuseClickTryAlert();
  static bool shopOrBuildOpening();
  static void openUnlockNotice();
  static void openBuildingRepair(EntityBuilding& building);
  static void openBuildingUpgrade(EntityBuilding& building);
  static void openBuildMenu(EntityBuilding& building);
  static EntityBuilding* towerDeadBase();
  static void openGameOver(bool success);
  static void openRevive();
  static void playDamageNumber(const std::string& text, platform::Vector3 worldPos, platform::Color color);
  static void setConfuseClickStartTime(float time);
  static bool getActive(const std::string& adName);
  static void stageStart(const std::string& stage, const std::string& reason);
  static void stageEnd(const std::string& stage, bool isPass, const std::string& reason);

  // Calls that reached an unfilled hook (also counted by the plain skills and effects).
  static int calls(Call c) { return counts_[static_cast<size_t>(c)]; }
  // Order of the latest unfilled call of that kind (0: never); later calls have larger numbers.
  static int lastCall(Call c) { return order_[static_cast<size_t>(c)]; }
  static void count(Call c);

  static void resetForTests();

 private:
  static inline std::array<int, static_cast<size_t>(Call::Count)> counts_{};
  static inline std::array<int, static_cast<size_t>(Call::Count)> order_{};
  static inline int sequence_ = 0;
};
