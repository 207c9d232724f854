/*
 * Offers the developer a list of cheats that depends on the map mode, and runs the one chosen.
 * table joins the common rows with one mode's rows; open pauses the battle, shows the labels in an
 * EditorList and maps the returned position back to the action. The pause taken under
 * PauseFlag::debug is released on both ways out, choice and cancel.
 */
#include "devtools/panels/DebugCheatList.h"

#include <memory>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "combat/skill/mgrSkill.h"
#include "devtools/dialogs/EditorList.h"
#include "devtools/panels/DebugBattle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progression/inventory/mItem.h"

namespace {
using DebugBattle::battle;

// Adds to the inventory, not to the battle's items, so it needs mItem but no running battle.
void addItem(const std::string& label, const char* id, int count) {
  if (!mItem::Inst) {
    platform::log::warning(label + ": no inventory");
    return;
  }
  mItem::Inst->addItem(id, count, -1);
}

// Does nothing before a battle has started, and unlike the battle lookups it gives no warning.
void levelUpOffer() {
  if (GameManager::isStart) mgrSkill::alertSkillPanel(-1);
}

void allSkills() {
  if (GameManager::isStart) mgrSkill::alertAllSkillPanel();
}

void addCommon(DebugCheatList::Table& t) {
  t.emplace_back("1倍速", [] { platform::Time::setTimeScale(1); });
  t.emplace_back("2倍速", [] { platform::Time::setTimeScale(2); });
  t.emplace_back("5倍速", [] { platform::Time::setTimeScale(5); });
  t.emplace_back("自动拾取", [] {
    // The label is repeated in the action because a warning has to name the row it came from.
    if (auto* gm = battle("自动拾取")) gm->pickupAllItem();
  });
  t.emplace_back("无限复活", [] {
    // The limit is static and is set even without a battle; the hero's own value is changed only
    // when there is a hero.
    GameManager::maxRevieveCount = 10000;
    if (GameManager::Inst && GameManager::Inst->hero) GameManager::Inst->hero->reviveValue = 10000;
  });
  t.emplace_back("完成所有成就", [] { DebugBattle::finishAllAchievements("完成所有成就"); });
  t.emplace_back("增加强化石", [] { addItem("增加强化石", DebugCheatList::kStoneId, 100000); });
  t.emplace_back("增加镰刀币", [] { addItem("增加镰刀币", DebugCheatList::kSickleCoinId, 10000); });
}

void addTowerDefence(DebugCheatList::Table& t) {
  t.emplace_back("白天下一波", [] { DebugBattle::nextWaveWithExp("白天下一波"); });
  t.emplace_back("晚上下一波", [] { DebugBattle::nextNightWithExp("晚上下一波"); });
  t.emplace_back("增加经验", [] {
    if (auto* gm = battle("增加经验")) gm->addExp(100000);
  });
  t.emplace_back("增加塔资源", [] { DebugBattle::addTowerResources("增加塔资源"); });
}

void addClimbingTower(DebugCheatList::Table& t) {
  t.emplace_back("升级", levelUpOffer);
  t.emplace_back("所有升级", allSkills);
  // The climbing tower has no shop tower: its experience leaves the shop out.
  t.emplace_back("下一波", [] { DebugBattle::nextWaveWithExp("下一波", false); });
}

// The time rows assign debugMoreTime instead of adding to it, so choosing 300 and then 600 leaves
// 600, not 900.
void addOtherMaps(DebugCheatList::Table& t) {
  t.emplace_back("升级", levelUpOffer);
  t.emplace_back("所有升级", allSkills);
  // The label says 30 seconds; the skip is 60.
  t.emplace_back("加快30秒", [] { GameManager::debugMoreTime = 60; });
  t.emplace_back("加快5分钟", [] { GameManager::debugMoreTime = 300; });
  t.emplace_back("加快10分钟", [] { GameManager::debugMoreTime = 600; });
}
}  // namespace

DebugCheatList::Table DebugCheatList::table() {
  Table t;
  addCommon(t);
  // The tests are in order, so tower defence wins if both mode flags are set, and with neither set
  // the time rows appear.
  if (GameManager::isTaFangMode) addTowerDefence(t);
  else if (GameManager::isPaTaMode) addClimbingTower(t);
  else addOtherMaps(t);
  return t;
}

void DebugCheatList::open() {
  GameManager::pause(PauseFlag::debug);
  // The table is built once and shared with the callback, so the positions still match the labels
  // if the mode changes while the list is open, and the actions outlive this call.
  auto rows = std::make_shared<Table>(table());
  std::vector<std::string> labels;
  for (const auto& [label, action] : *rows) labels.push_back(label);
  EditorList::openList(
      labels,
      [rows](int index) {
        // The action runs while the debug pause is still held; a position outside the table runs
        // nothing but still resumes.
        if (index >= 0 && index < static_cast<int>(rows->size())) (*rows)[static_cast<size_t>(index)].second();
        GameManager::resume(PauseFlag::debug);
      },
      kItemWidth, [] { GameManager::resume(PauseFlag::debug); });
}
