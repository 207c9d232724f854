// Quests: main quests and achievements, accepted automatically on the first frame, and the daily
// and weekly quests that mgrDailyQuest accepts. Accepting a quest registers its goals with mGoal;
// the goals' "GOAL_STATE_CHANGE" moves it to completed or failed, and claiming a completed quest
// (`commit`) grants its reward. Every state change is announced as "QUEST_STATE_CHANGE". The
// accepted quests and their states live in the save record under "quest_data". A stored quest
// whose row has left the configuration is kept as it is and left alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/data/ItemTables.h"
#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct GoalStateChangeEvent;

struct QUEST_TYPE {
  static constexpr int MAIN = 0;
  static constexpr int DAILY = 1;
  static constexpr int ACHIEVEMENT = 2;
  static constexpr int WEEK = 3;
};

enum class QUEST_STATE : int { NONE = 0, UPDATABLE = 1, FAIL = 2, COMMITABLE = 3, FINISHED = 4 };

// The second text of a quest's statistics event.
enum class QUEST_STATISTICS_STATE : int { FINISHED = 0, COMMIT = 1 };

struct QuestRecordItem {
  QUEST_STATE state = QUEST_STATE::NONE;
  bool first = true;  // false only for a quest accepted again after it was FINISHED
};
GAME_FIELDS(QuestRecordItem, state, first)

// Payload of "QUEST_STATE_CHANGE"; a new object per message.
struct QuestStateChangeEvent {
  QUEST_STATE state = QUEST_STATE::NONE;
  std::shared_ptr<db_d::quest_db> questDb;
  std::string uid;
};

class mQuest : public platform::Component, public IEventListener {
 public:
  using QuestRow = std::shared_ptr<db_d::quest_db>;

  static constexpr const char* kSaveKey = "quest_data";

  static inline platform::Ptr<mQuest> Inst;

  std::map<std::string, QuestRecordItem> m_data;
  // Quest type 0..3 -> its rows sorted by order.
  std::map<int, std::vector<QuestRow>> m_allQuestWithType;

  void start() override;
  bool isListenerValid() override { return alive(); }

  // ---- state of one quest (false for a quest that is not accepted)
  // None when the quest is not accepted.
  const QuestRecordItem* query(const std::string& questId) const;
  bool isAccept(const std::string& questId) const;
  bool isFinish(const std::string& questId) const;
  bool isUpdatable(const std::string& questId) const;
  bool isCommitable(const std::string& questId) const;

  // ---- changes
  // False for a quest without a row, or an accepted one unless coverBefore (which restarts it).
  bool accept(const std::string& questId, bool coverBefore);
  // Claims a quest: a running one is resolved first (done with bFree or all goals done, else it
  // fails); a committable one pays its reward (shown with "ONLY_SHOW") and becomes FINISHED.
  void commit(const std::string& questId, bool bFree);
  // Pays a reward pair (item id, count): shown with "ONLY_SHOW", then added. A pair that is not
  // two entries pays nothing; a count that is not a number above 0 logs one line naming `owner`
  // and pays nothing (no "+0" popup).
  static void grantReward(const std::vector<std::string>& pair, const std::string& owner);
  // Forgets an accepted quest and unregisters its goals ("QUEST_STATE_CHANGE" with NONE).
  void cancel(const std::string& questId);
  // Developer completion: commits every goal's value, so the ordinary goal path completes it.
  void finishQuest(const std::string& questId);

  // ---- lists
  // Accepted quests of the type and, unless gid is -1, of the group, in id order.
  std::vector<std::string> getQuestByType(int questType, int gid) const;
  std::vector<QuestRow> getQuestDbByType(int questType, int gid) const;
  // Every configured quest of the type and group (-1: any), accepted or not, in table order.
  static std::vector<std::string> getAllQuest(int questType, int gid);
  bool hasCommitQuest(int questType) const;
  // True also when no quest of the type is accepted.
  bool isAllFinish(int questType) const;

  // ---- goal values of a running quest (-1, -1 and 0 otherwise)
  int getCurValue(const std::string& questId, int goalIndex) const;
  int getDeltaValue(const std::string& questId, int goalIndex) const;
  float getProgress(const std::string& questId, int goalIndex) const;
  // The goal's configured value; 0 without a goal row.
  int getDbValue(const std::string& questId, int goalIndex) const;

  // ---- order of quest lists (negative: first before second)
  static int sort_db_by_order(const QuestRow& first, const QuestRow& second);
  // Committable first, then running, then not started and failed, finished last; equal states
  // and the rest by order. Both quests are expected to be accepted.
  int sort_quest_db_by_state(const QuestRow& first, const QuestRow& second) const;
  int sort_quest_db_by_state(const std::string& first, const std::string& second) const;

  void prepareData();
  void saveRecord();

  static void resetForTests();

 private:
  void loadRecord();
  void onMsgGoalStateChange(const GoalStateChangeEvent& e);
  void onMsgUserDailySwitchActive();
  // Resolves a running quest: COMMITABLE when done, else FAIL; its goals are unregistered.
  void onQuestFinish(const std::string& questId, bool isDone);
  void sendStateChange(QUEST_STATE state, const QuestRow& row);
  // The goal id at goalIndex of an accepted quest with a row; empty otherwise.
  std::string goalAt(const std::string& questId, int goalIndex) const;
  QUEST_STATE stateOf(const std::string& questId) const;
};
