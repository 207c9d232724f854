/*
 * Chooses the current daily and weekly quest sets, has mQuest run their quests, and hands out a
 * bonus for a finished day. `dateJudge` is the entry: it compares the stored times with now, moves
 * to another set when the day or week has changed, and then rebuilds the quest lists and bonus
 * pairs from the set ids in dailyRecode. That record is what gets saved; the lists are derived
 * from it and must be rebuilt whenever an id changes. Daily quests are accepted by the check
 * itself, weekly ones only through `registerWeek`. Completed dailies come back as a message and
 * are counted towards the bonus that `takeAllReward` pays.
 */
#include "progression/quest/mgrDailyQuest.h"

#include <algorithm>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/inventory/mItem.h"
#include "progression/quest/mQuest.h"
#include "progression/seams/ProgressionSeams.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrDailyQuest", [] { mgrDailyQuest::resetForTests(); });

// Limits on how many of a set row's eight quest columns are read.
constexpr int kDailyQuestCount = 5;
constexpr int kWeekQuestCount = 3;

// Null while no mQuest exists; callers then skip their quest work.
mQuest* quests() { return mQuest::Inst ? mQuest::Inst.get() : nullptr; }

// A pair (item id, count) when the list has exactly two entries; empty otherwise.
std::vector<std::string> rewardPair(const std::vector<std::string>& list) {
  // An empty pair is harmless later: grantReward pays nothing for a list that does not have two
  // entries.
  return list.size() == 2 ? list : std::vector<std::string>{};
}
}  // namespace

void mgrDailyQuest::start() {
  (void)kResetHook;
  Inst = platform::Ptr<mgrDailyQuest>::from(this);
  loadRecord();
  // Registered after the record is loaded, so a finished quest adds to the stored count.
  QFEventDispatcher::RegisterEvent(MSG::DAILY_QUEST_FINISHED, this,
                                   [this](const std::any& data) { onDailyQuestFinished(data); });
}

void mgrDailyQuest::loadRecord() {
  // An empty or unreadable text keeps the fresh record.
  DailyRecode stored;
  // Read into a local first, so a failed read cannot leave dailyRecode half filled.
  if (FileRecord::readEntries(kSaveKey, stored, "mgrDailyQuest")) dailyRecode = stored;
}

void mgrDailyQuest::saveRecord() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(dailyRecode)));
}

// ---- the check ------------------------------------------------------------------------------------

void mgrDailyQuest::dateJudge(const std::string& dailyId, const std::string& weekId) {
  const int64_t now = Tools::nowSecond();
  auto& r = dailyRecode;
  // No set chosen yet: the caller's ids become the starting sets.
  if (r.lastDailyId.empty() || r.lastWeekId.empty()) {
    r.lastWeekTime = r.lastDailyTime = now;
    // Both ids need a row. Otherwise they stay empty, and the next check comes through this branch
    // again.
    if (!db::get_daily_quest_db_map().get(dailyId) || !db::get_daily_quest_db_map().get(weekId)) return;
    r.lastDailyId = dailyId;
    r.lastWeekId = weekId;
    r.canGetAllReward = false;
    r.finishCount = 0;
    // Also here, so a reward collected before the next check still grants its items.
    dailyAllReward();
    registerDaily();
    getWeekList();
    saveRecord();
    return;
  }

  bIsOneDay = Tools::isOneDay(now, r.lastDailyTime);
  bIsOneWeek = Tools::isSameWeek(now, r.lastWeekTime);
  if (!bIsOneDay) {
    platform::log::info(kNewDayLog);
    // Must come before resetDailyId, because the quests to cancel are found through the old set
    // id.
    dailyQueseCancel(r.lastDailyId);
    r.lastDailyTime = now;
    // A bonus that was not taken before the day changed lapses here.
    r.canGetAllReward = false;
    r.finishCount = 0;
    resetDailyId();
    // Needed even though resetDailyId saves: that method returns without saving when the current
    // set has no row, and the new time must still be kept.
    saveRecord();
  }
  if (!bIsOneWeek) {
    platform::log::info(kNewWeekLog);
    dailyQueseCancel(r.lastWeekId);
    r.lastWeekTime = now;
    // Each new week allows a reroll again; randomWeekList uses it up.
    r.canRandom = true;
    resetWeekId();
    saveRecord();
  }
  // Runs on an unchanged day too, since after a restart the lists and bonus pairs are empty and
  // only the ids come from the save.
  dailyAllReward();
  registerDaily();
  getWeekList();
}

std::vector<mgrDailyQuest::SetRow> mgrDailyQuest::setsOfType(int questType) {
  std::vector<SetRow> out;
  for (const auto& [id, row] : db::get_daily_quest_db_map())
    if (row->quest_type == questType) out.push_back(row);
  return out;
}

std::vector<std::string> mgrDailyQuest::questIds(const std::string& setId, int count) {
  std::vector<std::string> out;
  auto row = db::get_daily_quest_db_map().get(setId);
  if (!row) return out;
  for (const std::string* id : {&row->questId1, &row->questId2, &row->questId3, &row->questId4, &row->questId5,
                                &row->questId6, &row->questId7, &row->questId8}) {
    // Counts columns, not ids found: with count 3 and columns "a", "", "c", "d" the result is "a",
    // "c". The list can thus be shorter than count.
    if (count-- == 0) break;
    if (!id->empty()) out.push_back(*id);
  }
  return out;
}

void mgrDailyQuest::registerDaily() {
  dailyList = questIds(dailyRecode.lastDailyId, kDailyQuestCount);
  // A quest that is already accepted is left alone, so repeated checks on one day keep its
  // progress or its FINISHED state.
  if (auto* q = quests())
    for (const auto& id : dailyList)
      if (!q->isAccept(id)) q->accept(id, true);
}

void mgrDailyQuest::getWeekList() { weekList = questIds(dailyRecode.lastWeekId, kWeekQuestCount); }

void mgrDailyQuest::dailyQueseCancel(const std::string& dailyQuestId) {
  // Serves weekly sets as well: the daily limit of 5 covers their 3 columns, and cancel ignores
  // ids that are not accepted.
  if (auto* q = quests())
    for (const auto& id : questIds(dailyQuestId, kDailyQuestCount)) q->cancel(id);
}

void mgrDailyQuest::resetDailyId() {
  auto rows = setsOfType(QUEST_TYPE::DAILY);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SetRow& a, const SetRow& b) { return sort_db_by_order(a, b) < 0; });
  auto current = std::find_if(rows.begin(), rows.end(),
                              [](const SetRow& row) { return row->idx == dailyRecode.lastDailyId; });
  // The stored set is no longer among the daily rows, so there is no position to step from and the
  // id stays.
  if (current == rows.end()) return;
  // One step in order, wrapping at the end: with sets A, B, C, C is followed by A. It is a single
  // step however many days have passed.
  auto next = std::next(current) == rows.end() ? rows.begin() : std::next(current);
  dailyRecode.lastDailyId = (*next)->idx;
  saveRecord();
}

void mgrDailyQuest::resetWeekId() {
  auto rows = setsOfType(QUEST_TYPE::WEEK);
  Tools::shuffle(rows);
  for (const auto& row : rows) {
    // Taking the first other set of a shuffled list gives a random set that differs from the
    // current one; if there is no other, the id stays.
    if (row->idx == dailyRecode.lastWeekId) continue;
    dailyRecode.lastWeekId = row->idx;
    saveRecord();
    return;
  }
}

void mgrDailyQuest::dailyAllReward() {
  // Cleared first, so a set without a row cannot keep the pairs of the previous one.
  allReward1.clear();
  allReward2.clear();
  if (auto row = db::get_daily_quest_db_map().get(dailyRecode.lastDailyId)) {
    allReward1 = rewardPair(row->all_quest_reward1);
    allReward2 = rewardPair(row->all_quest_reward2);
  }
}

// ---- the screen's buttons --------------------------------------------------------------------------

void mgrDailyQuest::randomWeekList() {
  // Set before resetWeekId, so the save made there already includes it.
  dailyRecode.canRandom = false;
  resetWeekId();
  getWeekList();
}

void mgrDailyQuest::registerWeek(const std::string& questId) {
  auto* q = quests();
  // Refuses a quest accepted in any state, so a claimed weekly quest cannot be started again until
  // its record is cancelled.
  if (!q || q->isAccept(questId)) return;
  // Drops the running weekly quest first, which keeps one of the list running at a time.
  unRegisterWeek();
  q->accept(questId, true);
}

void mgrDailyQuest::unRegisterWeek() {
  auto* q = quests();
  if (!q) return;
  // Only running quests are dropped; a completed one keeps its record, so its reward can still be
  // claimed.
  for (const auto& id : weekList)
    if (q->isUpdatable(id)) q->cancel(id);
}

void mgrDailyQuest::onDailyQuestFinished(const std::any& data) {
  // -1 matches no quest type, so an unreadable payload is dropped by the test below.
  int type = -1;
  if (auto* i = std::any_cast<int>(&data))
    type = *i;
  else if (auto* s = std::any_cast<std::string>(&data))
    type = Tools::safeParseInt(*s, -1);
  if (type != QUEST_TYPE::DAILY) return;
  dailyRecode.finishCount += 1;
  // With five quests in the list, the fifth message brings the count to 5 and unlocks the bonus.
  // The count rises at completion, not when the quest's own reward is claimed.
  if (dailyRecode.finishCount >= static_cast<int>(dailyList.size())) {
    dailyRecode.canGetAllReward = true;
    QFEventDispatcher::DispatchEventImm(MSG::DAILY_CAN_GET_ALL_REWARD);
  }
  saveRecord();
}

void mgrDailyQuest::takeAllReward() {
  if (!dailyRecode.canGetAllReward) return;
  // Cleared before anything is paid, so a call made from within the grants stops at the guard
  // above and cannot pay again.
  dailyRecode.canGetAllReward = false;
  for (const auto* pair : {&allReward1, &allReward2}) mQuest::grantReward(*pair, "daily quest set " + dailyRecode.lastDailyId);
  saveRecord();
  // The same message announces both the unlocking and the taking of the bonus, so a listener has
  // to read canGetAllReward to tell which.
  QFEventDispatcher::DispatchEventImm(MSG::DAILY_CAN_GET_ALL_REWARD);
}

// ---- readers -----------------------------------------------------------------------------------------

std::vector<std::string> mgrDailyQuest::getUnfinishedDaily() const {
  std::vector<std::string> out;
  if (auto* q = quests())
    for (const auto& id : dailyList)
      if (q->isAccept(id) && !q->isFinish(id)) out.push_back(id);
  return out;
}

std::optional<std::string> mgrDailyQuest::getCurWeekQuestId() const {
  if (auto* q = quests())
    for (const auto& id : weekList)
      if (q->isUpdatable(id)) return id;
  return std::nullopt;
}

int mgrDailyQuest::sort_db_by_order(const SetRow& first, const SetRow& second) { return first->order - second->order; }

void mgrDailyQuest::resetForTests() {
  Inst.reset();
  // These members are static and outlive the component, so they have to be put back by hand.
  dailyRecode = DailyRecode{};
  dailyList.clear();
  weekList.clear();
}
