/*
 * Builds a table of labelled actions, shows the labels as a list and runs the action of the
 * clicked row. Labels and actions are kept in the same order, so a row's index finds its action.
 * Actions that need the battle, its hero or its spawner look them up when clicked, not when the
 * table is built, so they act on the battle of that moment. The info text is filled on loading
 * with build times and configuration values; the statistics row swaps its content and holds the
 * panel open through a flag.
 */
#include "devtools/panels/DebugMain.h"

#include <exception>

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "channel/statistics/GameStatistics.h"
#include "combat/skill/mgrSkill.h"
#include "devtools/dialogs/EditorInput.h"
#include "devtools/dialogs/EditorList.h"
#include "devtools/panels/DebugBattle.h"
#include "devtools/panels/DebugItem.h"
#include "devtools/shortcuts/FpsGUI.h"
#include "devtools/shortcuts/mgrDebug.h"
#include "framework/app/Main.h"
#include "framework/data/FileRecord.h"
#include "framework/data/GConst.h"
#include "framework/data/vex_db.h"
#include "framework/res/AppConst.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/codec/Format.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"

namespace {
using DebugBattle::battle;
using DebugBattle::hero;
using DebugBattle::spawner;

// The boss list of "创建boss".
const std::vector<std::string> kBossIds = {"1026", "b_101", "b_102", "b_103", "b_104"};
constexpr int kBossListWidth = 500;
constexpr const char* kAddMonsterId = "tmon_1";
constexpr const char* kAddWeaponId = "183";

// Reads a configuration field through the pointer it holds, so the text shows the value at the
// time of the call. The pointer type must match the type tag: std::get throws on a mismatch, which
// fillVex catches for that field alone.
std::string valueText(const db::vex_db::Field& f) {
  using T = db::vex_db::FieldType;
  switch (f.type) {
    case T::Int: return std::to_string(*std::get<int*>(f.value));
    // fmt prints the shortest text that reads back as the same float, so 0.1f shows as 0.1, where
    // std::to_string would give 0.100000.
    case T::Float: return fmt::format("{}", *std::get<float*>(f.value));
    case T::String: return *std::get<std::string*>(f.value);
    case T::Bool: return *std::get<bool*>(f.value) ? "True" : "False";
    default: return platform::codec::dumpJson(f.toJson());
  }
}

// A chest of `count` blank skill records.
void openChest(const std::string& label, int count) {
  if (!battle(label)) return;
  // The chest screen is a hook that may be unset, so it is checked before any record is made.
  if (!mgrSkill::screens.openChest) {
    platform::log::warning(label + ": no chest screen to open");
    return;
  }
  mgrSkill::SkillList skills;
  for (int i = 0; i < count; ++i) skills.push_back(std::make_shared<SkillStruct::sSkill>());
  mgrSkill::screens.openChest(skills);
}

// Adds the extra waves to the index first and lets nextWave make the last step, so the row for 4
// waves passes 3 and the row for 9 passes 8. Without a spawner nothing changes.
void skipWaves(const std::string& label, int extra) {
  if (auto* s = spawner(label)) {
    s->curWaveIdx += extra;
    s->nextWave(true);
  }
}
}  // namespace

void DebugMain::Dispose() { DebugBase::Dispose(); }

void DebugMain::getExportNodeNames() {
  btnClose = ExportViewTool::bindButton(*this, "btnClose", [this] { close(false); });
  scrollInfo = ExportViewTool::bindRequired<platform::ui::GComponent>(*this, "scrollInfo");
  textScroll = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "textScroll");
  btnList = ExportViewTool::bindRequired<platform::ui::GList>(*this, "btnList");
  fpsText = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "fpsText");
}

void DebugMain::onLoaded() {
  // The table comes first because the labels are copied from it, and the row count is set after
  // the renderer that reads them.
  buildTable();
  labels_.clear();
  for (const auto& [label, action] : table_) labels_.push_back(label);
  btnList->itemRenderer = [this](int index, platform::ui::GObject* row) {
    if (index >= 0 && index < static_cast<int>(labels_.size())) row->setText(labels_[static_cast<size_t>(index)]);
  };
  btnList->onClickItem().add([this](platform::ui::EventContext& ctx) {
    if (auto* row = std::any_cast<platform::ui::GObject*>(&ctx.data)) clickRow(btnList->getChildIndex(*row));
  });
  btnList->setNumItems(static_cast<int>(labels_.size()));
  fillVex();
}

void DebugMain::clickRow(int index) {
  if (index < 0 || index >= static_cast<int>(table_.size())) return;
  // The action may close or replace screens: keep the panel alive through it.
  auto keep = self();
  // These are references into table_, so an action must not rebuild the table while it runs.
  const auto& [label, action] = table_[static_cast<size_t>(index)];
  try {
    action();
  } catch (const std::exception& e) {
    platform::log::errorf("developer row {} failed: {}", label, e.what());
  }
  // Reached after a failed action too. An action that clears autoClose keeps the panel open for
  // that click only, since the flag is set back right after.
  if (autoClose) close(false);
  autoClose = true;
}

void DebugMain::fillVex() {
  const BuildInfo& build = AppConst::GetBuildInfo();
  std::vector<std::string> lines;
  lines.push_back("资源编译时间:" + build.buildResTime + "    工程编译时间:" + build.buildProjectTime);
  lines.push_back("引擎版本:" + platform::Application::version());
  std::vector<const db::vex_db::Field*> fields;
  // Pointers let the sort leave the table's own order alone; they need fields() to hand out
  // storage that outlives this method.
  for (const auto& f : db::vex_db::fields()) fields.push_back(&f);
  std::sort(fields.begin(), fields.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
  for (const auto* f : fields) {
    const std::string name(f->name);
    // A field that cannot be read is logged and left out, and the rest still show.
    try {
      lines.push_back(name + ":" + valueText(*f));
    } catch (const std::exception& e) {
      platform::log::warning(platform::codec::formatText(kFieldError, name));
      platform::log::warning(e.what());
    }
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  textScroll->setText(text);
}

void DebugMain::fillStatistics() { textScroll->setText(GameStatistics::getStrInfo()); }

void DebugMain::add(std::string label, std::function<void()> action) {
  table_.emplace_back(std::move(label), std::move(action));
}

void DebugMain::buildTable() {
  table_.clear();
  add("删除存档", [] {
    FileRecord::deletAllData(false);
    mgrAlert::alertText(kDeleteDone);
  });
  add("fps", [] {
    platform::GameObject* entry = Main::Inst ? Main::Inst->gameObject() : platform::GameObject::find(Main::kEntryObjectName);
    if (!entry) {
      platform::log::warning("fps: no entry object");
      return;
    }
    // At most one overlay: a second click finds the component and adds nothing.
    if (!entry->getComponent<FpsGUI>()) entry->addComponent<FpsGUI>();
  });
  add("统计打点", [this] {
    autoClose = false;
    fillStatistics();
  });
  add("技能日志", [] { mgrSkill::debug_random_skill_info = !mgrSkill::debug_random_skill_info; });
  add("物品", [] { Director::openPanel<DebugItem>(); });
  add("宝箱1", [] { openChest("宝箱1", 1); });
  add("宝箱3", [] { openChest("宝箱3", 3); });
  add("宝箱5", [] { openChest("宝箱5", 5); });
  add("无限血量", [] {
    if (auto* h = hero("无限血量")) {
      // The maximum goes up first, so the current value does not pass it on the way. kInfiniteHp
      // is 2 to the power 31, which a float holds exactly.
      if (h->roleData) h->roleData->maxHp = kInfiniteHp;
      h->setCurHp(kInfiniteHp);
      h->o2ValueMax = kInfiniteHp;
      h->o2Value = kInfiniteHp;
    }
  });
  add("测试", [] { LobbySeams::openMapListByWait(kTestMapMode); });
  add("+10W经验", [] {
    if (auto* gm = battle("+10W经验")) {
      // 10W is ten times ten thousand, hence 100000. maxExp is set after the experience is added,
      // so it overwrites whatever addExp left there.
      gm->addExp(100000);
      GameManager::maxExp = 1000;
    }
  });
  add("塔防资源", [] { DebugBattle::addTowerResources("塔防资源"); });
  add("达人功能", [] {
    GConst::daren_mode = true;
    mgrAlert::alertGameDebug();
  });
  add("+100经验", [] {
    if (auto* gm = battle("+100经验")) gm->addExp(100);
  });
  add("所有升级", [] {
    // Outside a started game the click does nothing and logs no warning here.
    if (GameManager::isStart) mgrSkill::alertAllSkillPanel();
  });
  add("+经验升级", [] {
    if (auto* gm = battle("+经验升级")) gm->addExp(GameManager::maxExp);
  });
  add("升10级", [] {
    auto* h = hero("升10级");
    if (!h) return;
    for (int i = 0; i < 10; ++i) {
      // A draw that does not give exactly one skill is skipped together with its level, so ten
      // rounds can raise fewer than ten levels: two such draws leave eight.
      auto skills = mgrSkill::randomSkills(1, 0, false);
      if (skills.size() != 1) continue;
      // Both counters move together, so the gap between them stays as it was.
      GameManager::curExpLevel += 1;
      GameManager::lastExpLevel += 1;
      h->addSkill(skills[0]->id.value_or(""));
    }
  });
  add("完成所有成就", [] { DebugBattle::finishAllAchievements("完成所有成就"); });
  add("解锁角色地图", [] {
    mgrRole::unlockAllRole();
    mgrRole::unlockAllMap();
    mgrMap::debugSetBiXuSiTime(100);
  });
  add("创建boss", [] {
    // Checked here so that the list does not open without a battle, and again on the choice, since
    // the battle can end while the list is up.
    if (!spawner("创建boss")) return;
    EditorList::openList(
        kBossIds,
        [](int index) {
          if (auto* s = spawner("创建boss"); s && index >= 0 && index < static_cast<int>(kBossIds.size()))
            s->debug_AddOne(kBossIds[static_cast<size_t>(index)]);
        },
        kBossListWidth, nullptr);
  });
  add("无限复活", [] {
    if (auto* h = hero("无限复活")) h->reviveValue = 1000;
  });
  add("杀死所有怪", [] {
    if (auto* gm = battle("杀死所有怪")) gm->killAllVisibleMonster();
  });
  // The labels say 30 seconds; the skip is 60.
  add("加快30秒", [] { GameManager::debugMoreTime = 60; });
  // The skip is in seconds and is assigned, not added: 600 chosen after 300 stores 600, not 900.
  add("加快5分钟", [] { GameManager::debugMoreTime = 300; });
  add("加快10分钟", [] { GameManager::debugMoreTime = 600; });
  // The scale is absolute: 5 after 2 gives 5, not 10.
  add("1倍速", [] { platform::Time::setTimeScale(1); });
  add("2倍速", [] { platform::Time::setTimeScale(2); });
  add("5倍速", [] { platform::Time::setTimeScale(5); });
  add("+怪", [] {
    if (auto* s = spawner("+怪")) s->debug_AddOne(kAddMonsterId);
  });
  add("添加武器", [] {
    if (auto* h = hero("添加武器")) h->addWeapon(kAddWeaponId);
  });
  add("添加子弹", [] {
    if (auto* h = hero("添加子弹")) h->countValue += 1;
  });
  add("下一波", [] { DebugBattle::nextWaveWithExp("下一波"); });
  add("下4波", [] { skipWaves("下4波", 3); });
  add("下9波", [] { skipWaves("下9波", 8); });
  add("晚上下一波", [] { DebugBattle::nextNightWithExp("晚上下一波"); });
  add("满幸运值", [] {
    if (auto* h = hero("满幸运值")) h->luckValue = 10000;
  });
  add("添加技能", [] {
    // As with the boss list, the hero is looked up again when the text arrives.
    if (!hero("添加技能")) return;
    EditorInput::openInput(
        [](const std::string& text) {
          if (auto* h = hero("添加技能")) h->addSkill(text);
        },
        kSkillInputTitle);
  });
  add("提交目标", [] { mgrDebug::commitTestGoal(); });
  add("胜利", [] {
    if (auto* gm = battle("胜利")) gm->gameOver(true);
  });
}
