/*
 * Carries a quest from acceptance to claim. `accept` stores a record and registers the row's goals
 * with mGoal under the quest id; goal flips come back through the listener set up in `start`, and
 * `onQuestFinish` settles the quest as COMMITABLE or FAIL. `commit` then pays and leaves FINISHED,
 * settling a still running quest first. m_data is the state behind all of this: it is changed
 * before a quest's state change is announced, because messages go out at once and listeners may
 * call back in. Rows are looked up afresh in the tables, and a record without a row is skipped.
 */
#include "progression/quest/mQuest.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/codec/Format.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/inventory/mItem.h"
#include "progression/quest/mGoal.h"
#include "progression/seams/ProgressionSeams.h"

namespace {
const int kResetHook = platform::registerResetHook("mQuest", [] { mQuest::resetForTests(); });

// Says that quest {0} has no goals and the configuration table should be checked; formatText fills
// in the quest id.
constexpr const char* kNoGoalsError = "任务[{0}]目标为空，请检查配置表";
constexpr const char* kNotAcceptedWarning = "mQuest.finishQuest 未接此任务[{0}]";

// The number of the enum as text: FINISHED gives "0" and COMMIT gives "1".
std::string statisState(QUEST_STATISTICS_STATE s) { return std::to_string(static_cast<int>(s)); }
}  // namespace

void mQuest::start() {
  // Set before the accepts below, whose messages go out at once, so a listener can already reach
  // the quests through Inst.
  Inst = platform::Ptr<mQuest>::from(this);
  prepareData();
  loadRecord();
  // The goal table is loaded by now (mGoal starts first), so re-registering keeps counts.
  for (const auto& [id, row] : db::get_quest_db_map()) {
    // Daily and weekly quests are left to mgrDailyQuest, which decides which of them are due.
    if (row->type != QUEST_TYPE::MAIN && row->type != QUEST_TYPE::ACHIEVEMENT) continue;
    // A quest found in the save keeps its state, so a claimed one is not started over; a quest
    // newly added to the configuration is picked up at the next start.
    if (!m_data.count(id)) accept(id, false);
  }
  // The cast gives null for another payload type, and the second test covers an empty pointer;
  // both are ignored. The event is used only during this call, as it goes back to the pool after
  // the dispatch.
  QFEventDispatcher::RegisterEvent(MSG::GOAL_STATE_CHANGE, this, [this](const std::any& data) {
    if (auto e = std::any_cast<std::shared_ptr<GoalStateChangeEvent>>(&data); e && *e) onMsgGoalStateChange(**e);
  });
  QFEventDispatcher::RegisterEvent(MSG::DAILY_SWITCH_ACTIVE, this,
                                   [this](const std::any&) { onMsgUserDailySwitchActive(); });
}

void mQuest::prepareData() {
  m_allQuestWithType.clear();
  // Indexing creates the entry, so each type from 0 to 3 has a list even when the table holds no
  // row of it.
  for (int type = QUEST_TYPE::MAIN; type <= QUEST_TYPE::WEEK; ++type) m_allQuestWithType[type];
  for (const auto& [id, row] : db::get_quest_db_map()) m_allQuestWithType[row->type].push_back(row);
  // The stable sort keeps table order between rows with the same `order`.
  for (auto& [type, rows] : m_allQuestWithType)
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
}

void mQuest::loadRecord() {
  m_data.clear();
  FileRecord::readEntries(kSaveKey, m_data, "mQuest");
}

// Writes the whole map as one text, so a single call covers any number of changes made before it.
void mQuest::saveRecord() { FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data))); }

// ---- state of one quest ----------------------------------------------------------------------

const QuestRecordItem* mQuest::query(const std::string& questId) const {
  // The pointer refers to the entry in m_data itself: it stays good while other quests come and
  // go, but not after this quest is cancelled or the record is reloaded.
  auto it = m_data.find(questId);
  return it == m_data.end() ? nullptr : &it->second;
}

QUEST_STATE mQuest::stateOf(const std::string& questId) const {
  // NONE is also the answer for a quest without a record, so use isAccept to ask whether one
  // exists.
  const QuestRecordItem* record = query(questId);
  return record ? record->state : QUEST_STATE::NONE;
}

bool mQuest::isAccept(const std::string& questId) const { return query(questId) != nullptr; }
bool mQuest::isFinish(const std::string& questId) const {
  return isAccept(questId) && stateOf(questId) == QUEST_STATE::FINISHED;
}
bool mQuest::isUpdatable(const std::string& questId) const {
  return isAccept(questId) && stateOf(questId) == QUEST_STATE::UPDATABLE;
}
bool mQuest::isCommitable(const std::string& questId) const {
  return isAccept(questId) && stateOf(questId) == QUEST_STATE::COMMITABLE;
}

// ---- changes -----------------------------------------------------------------------------------

void mQuest::sendStateChange(QUEST_STATE state, const QuestRow& row) {
  // Listeners run before this returns and may call accept, commit or cancel, so callers must have
  // put the new state into m_data first.
  auto e = std::make_shared<QuestStateChangeEvent>();
  e->state = state;
  e->questDb = row;
  QFEventDispatcher::DispatchEventImm(MSG::QUEST_STATE_CHANGE, e);
}

bool mQuest::accept(const std::string& questId, bool coverBefore) {
  auto row = db::get_quest_db(questId);
  if (!row) return false;
  bool first = true;
  if (auto old = m_data.find(questId); old != m_data.end()) {
    if (!coverBefore) return false;
    // Takes resetting goals out so that register_ below starts them anew; goals that do not reset
    // keep their count through the restart.
    for (const auto& goal : row->goals) mGoal::unregister(goal);
    // Only logs: the quest is still accepted and becomes COMMITABLE below.
    if (row->goals.empty()) platform::log::error(platform::codec::formatText(kNoGoalsError, questId));
    // Restarting a FINISHED quest makes `first` false, and later restarts inherit that: FINISHED
    // gives false, and a restart while it is running again keeps false. A quest restarted before
    // it was ever finished keeps true.
    first = old->second.state == QUEST_STATE::FINISHED ? false : old->second.first;
  }
  // The quest id travels as the goal's owner data; onMsgGoalStateChange reads it back to find the
  // quest.
  for (const auto& goal : row->goals) mGoal::register_(goal, GoalUserData{GOAL_TYPE::QUEST, questId});

  // Without goals no goal message would ever arrive to complete the quest, so it can be claimed at
  // once.
  QuestRecordItem record{row->goals.empty() ? QUEST_STATE::COMMITABLE : QUEST_STATE::UPDATABLE, first};
  m_data[questId] = record;
  sendStateChange(record.state, row);
  // Saved after the dispatch, so changes that listeners made to m_data are written too.
  saveRecord();
  return true;
}

void mQuest::onMsgGoalStateChange(const GoalStateChangeEvent& e) {
  if (!e.userData || e.userData->type != GOAL_TYPE::QUEST) return;
  // Copied out of the pooled event, so the id does not depend on the event during the calls below.
  const std::string questId = e.userData->data;
  // Goals that do not reset keep counting after their quest is settled; their later flips stop
  // here.
  if (!isUpdatable(questId)) return;
  auto row = db::get_quest_db_map().get(questId);
  if (!row) return;
  // The quest changes only once all its goals share the new state.
  for (const auto& goal : row->goals)
    if (goal != e.goalId && mGoal::isDone(goal) != e.isDone) return;
  // With goals A and B, A becoming done changes nothing while B is undone; when B follows, the
  // quest becomes COMMITABLE. The undone direction fails it: a single "max" goal of value 3 is
  // done at 3 commits, flips at 4, and the quest goes to FAIL.
  onQuestFinish(questId, e.isDone);
}

void mQuest::onQuestFinish(const std::string& questId, bool isDone) {
  // Settles a quest only once per run: after the state is set below, a nested call for the same
  // quest returns here.
  if (!isUpdatable(questId)) return;
  auto row = db::get_quest_db_map().get(questId);
  if (!row) return;
  QUEST_STATE state = isDone ? QUEST_STATE::COMMITABLE : QUEST_STATE::FAIL;
  m_data[questId].state = state;
  if (isDone) {
    if (row->statistics > 0)
      ProgressionSeams::statisCommonEvent(std::to_string(row->statistics), statisState(QUEST_STATISTICS_STATE::FINISHED),
                                        "0");
    // Sent for quests of any type; mgrDailyQuest picks out the daily ones by this payload.
    QFEventDispatcher::DispatchEventImm(MSG::DAILY_QUEST_FINISHED, row->type);
  }
  // Done for a failed quest as well, so it no longer follows its goals and stays FAIL until it is
  // cancelled or accepted again with coverBefore.
  for (const auto& goal : row->goals) mGoal::unregister(goal);
  sendStateChange(state, row);
  saveRecord();
}

void mQuest::commit(const std::string& questId, bool bFree) {
  if (!isAccept(questId)) return;
  auto row = db::get_quest_db_map().get(questId);
  if (!row) return;
  if (isUpdatable(questId)) {
    // Claiming early has a price: without bFree, one undone goal makes `done` false and the quest
    // fails instead of running on.
    bool done = bFree || std::all_of(row->goals.begin(), row->goals.end(),
                                     [](const std::string& goal) { return mGoal::isDone(goal); });
    onQuestFinish(questId, done);
  }
  // Asked again because the quest may just have failed or been changed by a listener. It also
  // stops a FINISHED quest from paying twice.
  if (!isCommitable(questId)) return;

  grantReward(row->quest_reward, "quest " + questId);
  // A listener of the reward may have cancelled the quest meanwhile.
  auto record = m_data.find(questId);
  if (record == m_data.end()) return;
  // Written through the entry found after the reward, since m_data[questId] would bring a
  // cancelled quest back.
  record->second.state = QUEST_STATE::FINISHED;
  if (row->statistics > 0)
    ProgressionSeams::statisCommonEvent(std::to_string(row->statistics), statisState(QUEST_STATISTICS_STATE::COMMIT),
                                      "0");
  // Saved before the message, so the claim is already in the save record when listeners run.
  saveRecord();
  sendStateChange(QUEST_STATE::FINISHED, row);
}

void mQuest::grantReward(const std::vector<std::string>& pair, const std::string& owner) {
  if (pair.size() != 2) return;
  // Text that is not a number becomes 0 and is refused by the next test, so "abc" and "0" both end
  // in the log line, while "5" gives 5.
  int count = Tools::safeParseInt(pair[1], 0);
  if (count <= 0) {
    platform::log::errorf("{}: reward count \"{}\" of item {} is not a number above 0; nothing is given", owner,
                          pair[1], pair[0]);
    return;
  }
  ItemInfo reward{pair[0], count, showItemType::ONLY_SHOW};
  ProgressionSeams::openRewardPopup(reward);
  if (mItem::Inst) mItem::Inst->addItem(reward.itemId, reward.count, -1);
}

void mQuest::cancel(const std::string& questId) {
  if (!isAccept(questId)) return;
  auto row = db::get_quest_db_map().get(questId);
  if (!row) return;
  // Erased before the goals are released and the message is sent, so a listener asking isAccept
  // already gets false.
  m_data.erase(questId);
  for (const auto& goal : row->goals) mGoal::unregister(goal);
  sendStateChange(QUEST_STATE::NONE, row);
  saveRecord();
}

void mQuest::finishQuest(const std::string& questId) {
  if (!isAccept(questId)) {
    platform::log::warning(platform::codec::formatText(kNotAcceptedWarning, questId));
    return;
  }
  QUEST_STATE state = stateOf(questId);
  // Nothing is left to complete in these states; COMMITABLE only waits for the claim.
  if (state == QUEST_STATE::COMMITABLE || state == QUEST_STATE::FINISHED) return;
  auto row = db::get_quest_db_map().get(questId);
  if (!row) return;
  // A copy: completing the quest unregisters its goals while this walks them.
  const std::vector<std::string> goals = row->goals;
  for (const auto& goal : goals) {
    auto goalRow = db::get_goal_db_map().get(goal);
    // RESET replaces the count with the goal's own value, which satisfies both kinds: for value
    // 10, "min" needs 10 >= 10 and "max" needs 10 <= 10. The commit addresses an action and a
    // target, so goals of other quests counted there get the same number.
    if (goalRow) mGoal::commit(goalRow->actionId, goalRow->value, goalRow->targetId, GOAL_COMMIT_MODE::RESET);
  }
}

void mQuest::onMsgUserDailySwitchActive() {
  // Restarts every configured daily quest, whatever its state and whether or not it was accepted
  // before.
  for (const auto& row : m_allQuestWithType[QUEST_TYPE::DAILY]) accept(row->id, true);
}

// ---- lists ---------------------------------------------------------------------------------------

std::vector<mQuest::QuestRow> mQuest::getQuestDbByType(int questType, int gid) const {
  std::vector<QuestRow> out;
  // Walks the accepted quests in the text order of their ids, so "10" comes before "2"; callers
  // that need display order must sort the result.
  for (const auto& [id, record] : m_data) {
    auto row = db::get_quest_db_map().get(id);
    if (row && row->type == questType && (gid == -1 || row->gid == gid)) out.push_back(row);
  }
  return out;
}

std::vector<std::string> mQuest::getQuestByType(int questType, int gid) const {
  std::vector<std::string> out;
  for (const auto& row : getQuestDbByType(questType, gid)) out.push_back(row->id);
  return out;
}

std::vector<std::string> mQuest::getAllQuest(int questType, int gid) {
  std::vector<std::string> out;
  for (const auto& [id, row] : db::get_quest_db_map())
    if (row->type == questType && (gid == -1 || row->gid == gid)) out.push_back(id);
  return out;
}

bool mQuest::hasCommitQuest(int questType) const {
  for (const auto& row : getQuestDbByType(questType, -1))
    if (isCommitable(row->id)) return true;
  return false;
}

// FINISHED means claimed, so a completed quest whose reward is still waiting makes this false, as
// does a failed one.
bool mQuest::isAllFinish(int questType) const {
  for (const auto& row : getQuestDbByType(questType, -1))
    if (!isFinish(row->id)) return false;
  return true;
}

// ---- goal values -----------------------------------------------------------------------------------

std::string mQuest::goalAt(const std::string& questId, int goalIndex) const {
  if (!isAccept(questId)) return "";
  auto row = db::get_quest_db_map().get(questId);
  if (!row || goalIndex < 0 || goalIndex >= static_cast<int>(row->goals.size())) return "";
  return row->goals[static_cast<size_t>(goalIndex)];
}

int mQuest::getCurValue(const std::string& questId, int goalIndex) const {
  std::string goal = goalAt(questId, goalIndex);
  // Limited to running quests because settling releases the goals; -1 keeps "no value" apart from
  // a real count of 0.
  return !goal.empty() && isUpdatable(questId) ? mGoal::getCurValue(goal) : -1;
}

int mQuest::getDeltaValue(const std::string& questId, int goalIndex) const {
  std::string goal = goalAt(questId, goalIndex);
  return !goal.empty() && isUpdatable(questId) ? mGoal::getDeltaValue(goal) : -1;
}

float mQuest::getProgress(const std::string& questId, int goalIndex) const {
  std::string goal = goalAt(questId, goalIndex);
  // A completed quest therefore reads 0 here, not 1; check the state before drawing its progress.
  return !goal.empty() && isUpdatable(questId) ? mGoal::getProgress(goal) : 0.0f;
}

int mQuest::getDbValue(const std::string& questId, int goalIndex) const {
  std::string goal = goalAt(questId, goalIndex);
  // Needs no running quest, since the value comes from the goal's row and not from its count.
  return goal.empty() ? 0 : mGoal::getDbValue(goal);
}

// ---- order -------------------------------------------------------------------------------------------

int mQuest::sort_db_by_order(const QuestRow& first, const QuestRow& second) { return first->order - second->order; }

// A three-way result, so a standard sort has to test it with `< 0`. FAIL against UPDATABLE passes
// the tests on `a` and gives 1, putting the running quest first.
int mQuest::sort_quest_db_by_state(const QuestRow& first, const QuestRow& second) const {
  const QUEST_STATE a = stateOf(first->id);
  const QUEST_STATE b = stateOf(second->id);
  // The first rule that applies decides.
  if (a == b) return sort_db_by_order(first, second);
  if (a == QUEST_STATE::COMMITABLE) return -1;
  if (b == QUEST_STATE::COMMITABLE) return 1;
  if (a == QUEST_STATE::UPDATABLE) return -1;
  if (a == QUEST_STATE::FINISHED) return 1;
  // Here `a` is FAIL or NONE, so only the state of `b` can still decide; FAIL against NONE falls
  // through to the order.
  if (b == QUEST_STATE::UPDATABLE) return 1;
  if (b == QUEST_STATE::FINISHED) return -1;
  return sort_db_by_order(first, second);
}

int mQuest::sort_quest_db_by_state(const std::string& first, const std::string& second) const {
  auto a = db::get_quest_db(first);
  auto b = db::get_quest_db(second);
  if (!a || !b) return 0;
  return sort_quest_db_by_state(a, b);
}

// Only the static pointer needs clearing, since the quest maps belong to the component object.
void mQuest::resetForTests() { Inst.reset(); }
