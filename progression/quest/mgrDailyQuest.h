// Daily and weekly quest sets: which set of daily_quest_db is current and the bookkeeping of the
// all-done reward, kept in the save record under "daily_data". A daily set (up to five quests,
// all accepted) follows the next by `order` on each new calendar day; a weekly set (up to three,
// the player takes one at a time) is drawn at random on each new week or after a refresh. The
// quests themselves are mQuest's; the sets change only inside dateJudge and randomWeekList.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/data/ItemTables.h"
#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct DailyRecode {
  int64_t lastWeekTime = 0;
  std::string lastWeekId;
  int64_t lastDailyTime = 0;
  std::string lastDailyId;
  bool canGetAllReward = false;
  int finishCount = 0;
  bool canRandom = true;  // the weekly set may be refreshed once
};
GAME_FIELDS(DailyRecode, lastWeekTime, lastWeekId, lastDailyTime, lastDailyId, canGetAllReward, finishCount,
            canRandom)

class mgrDailyQuest : public platform::Component, public IEventListener {
 public:
  using SetRow = std::shared_ptr<db_d::daily_quest_db>;

  static constexpr const char* kSaveKey = "daily_data";
  static constexpr const char* kNewDayLog = "不是同一天！！！！！！！！！！！！！！！！！！！！！！！！！！";
  static constexpr const char* kNewWeekLog = "不是同一周！！！！！！！！！！！！！！！！！！！！！！！！！！！！！";

  static inline platform::Ptr<mgrDailyQuest> Inst;
  static inline DailyRecode dailyRecode;
  static inline std::vector<std::string> dailyList;
  static inline std::vector<std::string> weekList;

  // The current daily set's reward pairs (item id, count); empty for none.
  std::vector<std::string> allReward1;
  std::vector<std::string> allReward2;
  // Results of the last check.
  bool bIsOneDay = true;
  bool bIsOneWeek = true;

  void start() override;
  bool isListenerValid() override { return alive(); }

  // The day and week check, each time the quest screen opens. The ids name the sets taken on
  // first use; when either has no row nothing is taken and nothing saved.
  void dateJudge(const std::string& dailyId, const std::string& weekId);

  // ---- steps of the check
  // Rebuilds dailyList from the current daily set and accepts those not accepted yet.
  void registerDaily();
  // Rebuilds weekList from the current weekly set; accepts nothing.
  void getWeekList();
  // Cancels the quests of a set (nothing for a missing row).
  void dailyQueseCancel(const std::string& dailyQuestId);
  // The daily set after the current one by order, the last followed by the first. Saves.
  void resetDailyId();
  // A random weekly set other than the current one; nothing when there is none.
  void resetWeekId();
  // Reads the all-done rewards of the current daily set.
  void dailyAllReward();

  // ---- the screen's buttons
  // The weekly set's refresh after its advert: once until the next week.
  void randomWeekList();
  // Takes a weekly quest; a running (UPDATABLE) one is cancelled first, a completed one stays.
  void registerWeek(const std::string& questId);
  void unRegisterWeek();
  // Grants both reward pairs once the whole daily set is done; nothing otherwise.
  void takeAllReward();

  // ---- readers
  // Accepted, not yet claimed daily quests, in list order.
  std::vector<std::string> getUnfinishedDaily() const;
  // The running weekly quest.
  std::optional<std::string> getCurWeekQuestId() const;
  static int sort_db_by_order(const SetRow& first, const SetRow& second);

  void loadRecord();
  void saveRecord();

  static void resetForTests();

 private:
  void onDailyQuestFinished(const std::any& data);
  // The rows of one quest type (daily or weekly) in table order.
  static std::vector<SetRow> setsOfType(int questType);
  // questId1 .. questId<count> of the set, empty entries skipped; none without a row.
  static std::vector<std::string> questIds(const std::string& setId, int count);
};
