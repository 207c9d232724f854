#include "progression/quest/mGoal.h"

#include <fmt/format.h>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mGoal", [] { mGoal::resetForTests(); });
}

void mGoal::start() {
  Inst = platform::Ptr<mGoal>::from(this);
  loadRecord();
}

void mGoal::loadRecord() {
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) return;
  // An unreadable text keeps the empty table.
  auto tree = platform::codec::tryParseJson(text);
  if (!tree || !tree->is_object()) return;
  try {
    m_data = tree->get<Table>();
  } catch (const std::exception&) {
    m_data.clear();
  }
  goalListKeyMapCache.clear();
}

void mGoal::setEnable(bool value) {
  if (value && !enable_) flushRecord();
  enable_ = value;
}

void mGoal::flushRecord() { FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data))); }

void mGoal::saveRecord() {
  if (enable_) flushRecord();
}

mGoal::GoalList* mGoal::getGoalList(const std::string& actionId, const std::string& targetId,
                                    bool createIfNotExists) {
  const std::string target = targetId.empty() ? DEFAULT_TARGET_ID : targetId;
  auto action = m_data.find(actionId);
  if (action == m_data.end()) {
    if (!createIfNotExists) return nullptr;
    action = m_data.emplace(actionId, std::map<std::string, GoalList>{}).first;
    saveRecord();
  }
  auto list = action->second.find(target);
  if (list == action->second.end()) {
    if (!createIfNotExists) return nullptr;
    list = action->second.emplace(target, GoalList{}).first;
    saveRecord();
  }
  return &list->second;
}

void mGoal::register_(const std::string& goalId, const std::optional<GoalUserData>& userData) {
  auto row = db::get_goal_db_map().get(goalId);
  if (!row) return;
  GoalList* list = getGoalList(row->actionId, row->targetId, true);
  bool had = list->count(goalId) > 0;
  if (had) {
    if (!row->bReset) {
      platform::log::info(
          fmt::format("mGoal.registerGold: goal[{}] is registered and it will be not reset!!!", goalId));
      saveRecord();
      return;
    }
    platform::log::info(fmt::format("mGoal.registerGold: goal[{}] is registered and it will be reset!!!", goalId));
  }
  (*list)[goalId] = GoalRecordItem{userData, 0};
  if (!had) goalListKeyMapCache.erase(list);
  saveRecord();
}

void mGoal::unregister(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  if (!row || !row->bReset) return;
  GoalList* list = getGoalList(row->actionId, row->targetId, false);
  if (!list || !list->erase(goalId)) return;
  saveRecord();
  goalListKeyMapCache.erase(list);
}

void mGoal::resetForTests() {
  Inst.reset();
  m_data.clear();
  goalListKeyMapCache.clear();
  enable_ = true;
}
