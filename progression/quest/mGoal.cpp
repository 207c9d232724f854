/*
 * Counts progress toward goals and reports when a goal becomes done or stops being done. Goals are
 * grouped by action and target, so a commit finds the goals it concerns without scanning the whole
 * table. `register_` creates a goal's record, `commit` changes its count and dispatches events,
 * and the getters compare the count with the goal's row. Changes are saved through `saveRecord`,
 * which writes only while saving is enabled. Cached id lists are keyed by the address of a goal
 * list and must be dropped whenever its set of ids changes.
 */
#include "progression/quest/mGoal.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/codec/Format.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mGoal", [] { mGoal::resetForTests(); });

constexpr const char* kUnknownTypeError = "can't find goal type {0}";
constexpr const char* kEmptyEntryWarning = "can't find goal entry by entryId {0}";
constexpr const char* kWho = "mGoal";
}  // namespace

void mGoal::start() {
  Inst = platform::Ptr<mGoal>::from(this);
  loadRecord();
}

void mGoal::loadRecord() {
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) return;
  // An unreadable text keeps the empty table; an unreadable goal loses only itself.
  auto tree = platform::codec::tryParseJson(text);
  if (!tree || !tree->is_object()) {
    FileRecord::reportUnreadable(kWho, kSaveKey, "", tree ? "expected an object" : "the text is not JSON");
    return;
  }
  // Built aside and moved in at the end, so the early return above leaves the current table as it
  // was.
  Table table;
  for (const auto& [action, targets] : tree->items()) {
    if (!targets.is_object()) {
      FileRecord::reportUnreadable(kWho, kSaveKey, action, "expected an object");
      continue;
    }
    for (const auto& [target, goals] : targets.items()) {
      GoalList list;
      bool whole = false;
      for (const auto& p : platform::codec::readEntriesChecked(goals, list)) {
        // A problem without an entry name concerns the whole list, which is then left out.
        // Otherwise only the named goal is lost and the rest of the list is kept.
        whole = whole || p.entry.empty();
        // Joins the parts of the path: action a, target b and entry c give a][b][c.
        FileRecord::reportUnreadable(kWho, kSaveKey, action + "][" + target + (p.entry.empty() ? "" : "][" + p.entry),
                                     p.reason);
      }
      if (!whole) table[action][target] = std::move(list);
    }
  }
  m_data = std::move(table);
  // The old lists are gone, and a new list could get the address of an old one and so pick up its
  // ids.
  goalListKeyMapCache.clear();
}

void mGoal::setEnable(bool value) {
  // Catches up on changes made while saving was off. It writes directly because enable_ is still
  // false here and `saveRecord` would do nothing.
  if (value && !enable_) flushRecord();
  enable_ = value;
}

void mGoal::flushRecord() { FileRecord::setData(kSaveKey, platform::codec::toJsonText(m_data)); }

void mGoal::saveRecord() {
  if (enable_) flushRecord();
}

// Returns a pointer into the live table, which also serves as the cache key. Adding other targets
// does not move the list, since a std::map keeps its elements in place. Without the create flag, a
// missing action or target gives null and changes nothing.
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
    // Such a goal keeps both its count and its earlier user data; the new user data is not taken
    // over.
    if (!row->bReset) {
      platform::log::info(
          fmt::format("mGoal.registerGold: goal[{}] is registered and it will be not reset!!!", goalId));
      saveRecord();
      return;
    }
    platform::log::info(fmt::format("mGoal.registerGold: goal[{}] is registered and it will be reset!!!", goalId));
  }
  (*list)[goalId] = GoalRecordItem{userData, 0};
  // A snapshot holds only ids, so putting a known goal back to 0 does not outdate it, while a new
  // id does.
  if (!had) goalListKeyMapCache.erase(list);
  saveRecord();
}

void mGoal::unregister(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  // A goal whose row has no bReset stays in the record with its count, so registering it later
  // continues from there.
  if (!row || !row->bReset) return;
  GoalList* list = getGoalList(row->actionId, row->targetId, false);
  if (!list || !list->erase(goalId)) return;
  saveRecord();
  goalListKeyMapCache.erase(list);
}

mGoal::Snapshot mGoal::snapshotOf(const GoalList* list) {
  // The lookup creates an empty slot for a new list, which is filled once and then reused. Callers
  // share ownership of the ids, so their snapshot survives when a listener's change drops the
  // cache entry.
  auto& cached = goalListKeyMapCache[list];
  if (!cached) {
    auto ids = std::make_shared<std::vector<std::string>>();
    ids->reserve(list->size());
    for (const auto& [id, record] : *list) ids->push_back(id);
    cached = std::move(ids);
  }
  return cached;
}

void mGoal::commit(const std::string& actionId, int count, const std::string& targetId, GOAL_COMMIT_MODE mode) {
  const std::string target = targetId.empty() ? DEFAULT_TARGET_ID : targetId;
  // A named target also counts toward the action's goals without a target.
  if (target != DEFAULT_TARGET_ID) commitList(actionId, count, DEFAULT_TARGET_ID, mode);
  // An empty or default target runs only this commit, so it is not counted twice.
  commitList(actionId, count, target, mode);
}

void mGoal::commitList(const std::string& actionId, int count, const std::string& target, GOAL_COMMIT_MODE mode) {
  GoalList* list = getGoalList(actionId, target, false);
  if (!list) return;
  // Walk a snapshot, not the live list: a "GOAL_STATE_CHANGE" listener may end a quest and
  // unregister goals of this very list; those are skipped below.
  Snapshot ids = snapshotOf(list);
  for (const auto& goalId : *ids) {
    // Looked up again for each id, because a listener called for an earlier goal may have removed
    // this one.
    auto entry = list->find(goalId);
    if (entry == list->end() || !entry->second) continue;
    auto row = db::get_goal_db_map().get(goalId);
    if (!row) continue;
    GoalRecordItem& record = *entry->second;
    // Taken before the count changes, since the event below depends on comparing the two states.
    bool before = _isDone(record.commits, row->value, row->type);
    switch (mode) {
      case GOAL_COMMIT_MODE::ADD:
        // Counts stop at the top of the range instead of wrapping.
        record.commits = static_cast<int>(std::clamp<int64_t>(int64_t{record.commits} + count, INT32_MIN, INT32_MAX));
        break;
      case GOAL_COMMIT_MODE::RESET:
        record.commits = count;
        break;
      // Keeps the best value so far: with 7 stored, a commit of 5 changes nothing and one of 9
      // stores 9.
      case GOAL_COMMIT_MODE::BIGGER:
        record.commits = std::max(record.commits, count);
        break;
    }
    // A goal without user data is still counted and saved, but sends no events.
    if (record.userData) {
      // Copied first: the listeners below may remove this very record.
      const GoalUserData owner = *record.userData;
      bool after = _isDone(record.commits, row->value, row->type);
      // Sent only when the state flips. For a "min" goal of 10, going from 8 to 11 sends isDone
      // true, and a further commit sends only the amount event. A "max" goal flips to false once
      // its count exceeds the value.
      if (after != before) {
        // The event comes from a pool and may carry old values, so each field used here is set. It
        // goes back right after the dispatch, so a listener must not keep it.
        auto e = Pool::Inst().getByKey<GoalStateChangeEvent>(GoalStateChangeEvent::kPoolKey);
        e->isDone = after;
        e->userData = owner;
        e->goalId = goalId;
        QFEventDispatcher::DispatchEventImm(MSG::GOAL_STATE_CHANGE, e);
        Pool::Inst().putByKey(GoalStateChangeEvent::kPoolKey, e);
      }
      QFEventDispatcher::DispatchEventImm(MSG::GOAL_COMMIT_AMOUNT, owner);
    }
    saveRecord();
  }
}

// "min" needs at least the value and "max" allows at most the value; a count equal to it is done
// for both.
bool mGoal::_isDone(int commits, int value, const std::string& type) {
  if (type == "min") return commits >= value;
  if (type == "max") return value >= commits;
  platform::log::error(platform::codec::formatText(kUnknownTypeError, type));
  return false;
}

bool mGoal::isDone(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  // An unregistered goal counts as 0, so a "max" goal with a value of 0 or more reads as done even
  // then.
  return row && _isDone(getCurValue(goalId), row->value, row->type);
}

int mGoal::getCurValue(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  if (!row) return 0;
  const GoalList* list = getGoalList(row->actionId, row->targetId, false);
  if (!list) return 0;
  auto entry = list->find(goalId);
  if (entry == list->end()) return 0;
  if (!entry->second) {
    platform::log::warning(platform::codec::formatText(kEmptyEntryWarning, goalId));
    return 0;
  }
  return entry->second->commits;
}

int mGoal::getDbValue(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  return row ? row->value : 0;
}

// What is left to reach the value: 6 for 4 of 10. It turns negative beyond it, -3 for 13 of 10.
int mGoal::getDeltaValue(const std::string& goalId) { return getDbValue(goalId) - getCurValue(goalId); }

float mGoal::getProgress(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  // A value of 0 would divide by zero, so such a goal shows no progress. Otherwise 4 of 10 gives
  // 0.4, and 13 of 10 is held at 1.
  if (!row || row->value <= 0) return 0;
  return std::clamp(static_cast<float>(getCurValue(goalId)) / static_cast<float>(row->value), 0.0f, 1.0f);
}

bool mGoal::exists(const std::string& goalId) {
  auto row = db::get_goal_db_map().get(goalId);
  if (!row) return false;
  const GoalList* list = getGoalList(row->actionId, row->targetId, false);
  return list && list->count(goalId) > 0;
}

void mGoal::resetForTests() {
  Inst.reset();
  m_data.clear();
  goalListKeyMapCache.clear();
  // Set directly, because `setEnable` could write the emptied table over the saved record.
  enable_ = true;
}
