// What the progression managers need of the parts that lie beside or above them: the statistics
// of the channel, the battle and the screens. The composition fills these hooks once those parts
// exist, tests install fakes. An unfilled statistics hook reports nothing; an unfilled battle or
// screen hook reads as "no battle" (empty ids, zeros, false), opens nothing, and logs once what is
// missing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/ItemInfo.h"

// The settings a battle is started with (written to the battle controller's class-wide state).
struct BattleStartInfo {
  std::string heroId;
  std::string weaponId;
  std::string mapId;
  bool isSuper = false;
  float coinAdd = 1;
  float moveSpeedAdd = 1;
  float monHpAdd = 1;
};

struct ProgressionSeams {
  // Statistics events ("coinChange" of an addition or a removal, the common event, and a step of
  // a purchase).
  struct Statistics {
    std::function<void(const std::string& itemId, int amount, const std::string& reason)> addItemAmount;
    std::function<void(const std::string& itemId, int amount, const std::string& reason)> subItemAmount;
    std::function<void(const std::string& id, const std::string& param1, const std::string& param2)> commonEvent;
    std::function<void(const std::string& id, const std::string& goodsId, const std::string& step)> buyAction;
  };
  // The running battle: the controller, its hero, wave spawner and clock.
  struct Battle {
    // The current (or last) battle map id, as the controller keeps it.
    std::function<std::string()> mapId;
    std::function<std::string()> heroId;
    std::function<std::string()> weaponId;
    // Skill ids the hero holds, in the hero's skill order.
    std::function<std::vector<std::string>()> heroSkillIds;
    // Revives the hero has left.
    std::function<int()> heroReviveCount;
    std::function<bool(const std::string& skillId)> heroContainsSkill;
    // The wave spawner's current wave index, 0-based.
    std::function<int()> waveIndex;
    // Seconds of battle time.
    std::function<float()> gameTime;
    // The dead-mode core building is at full hit points.
    std::function<bool()> deadBaseFullHp;
    // shopSkillCount of the shop tower's current level row; none without a shop tower.
    std::function<std::optional<int>()> shopTowerSkillCount;
    // Sets up the battle, builds its loading task and opens the battle screen behind the
    // loading screen.
    std::function<void(const BattleStartInfo&)> start;
  };
  // Screens opened from here.
  struct Screens {
    // The reward popup, with a grant to show (or to add on OK, unless "ONLY_SHOW").
    std::function<void(const ItemInfo&)> rewardPopup;
    // The unlock notice of a tower made buildable by a skill.
    std::function<void(const std::string& skillId)> unlockNotice;
    // The role recruit screen, as a single instance.
    std::function<void()> roleShop;
  };

  static inline Statistics statistics;
  static inline Battle battle;
  static inline Screens screens;

  // Calls used by the managers: the hook's answer, or the neutral value when it is unset.
  static void statisOnAddItemAmount(const std::string& itemId, int amount, const std::string& reason);
  static void statisOnSubItemAmount(const std::string& itemId, int amount, const std::string& reason);
  static void statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2);
  static void statisOnBuyAction(const std::string& id, const std::string& goodsId, const std::string& step);
  static std::string mapId();
  static std::string heroId();
  static std::string weaponId();
  static std::vector<std::string> heroSkillIds();
  static int heroReviveCount();
  static bool heroContainsSkill(const std::string& skillId);
  static int waveIndex();
  static float gameTime();
  static bool deadBaseFullHp();
  static std::optional<int> shopTowerSkillCount();
  static void startBattle(const BattleStartInfo& info);
  static void openRewardPopup(const ItemInfo& item);
  static void openUnlockNotice(const std::string& skillId);
  static void openRoleShop();

  static void resetForTests();
};
