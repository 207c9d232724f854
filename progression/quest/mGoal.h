// Goal counters: per action and target, the goals registered by the quests that own them, with
// their counts. The whole table lives in the save record under "s_goal_data". A component added
// after mAutoIncreaseItem and before mQuest, which registers its quests' goals on its first frame.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

enum class GOAL_TYPE : int { QUEST = 0, SWITCH = 1 };

// Who owns a registered goal: for QUEST, `data` is the quest id.
struct GoalUserData {
  GOAL_TYPE type = GOAL_TYPE::QUEST;
  std::string data;
};
GAME_FIELDS(GoalUserData, type, data)

struct GoalRecordItem {
  std::optional<GoalUserData> userData;
  int commits = 0;
};
GAME_FIELDS(GoalRecordItem, userData, commits)

class mGoal : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "s_goal_data";
  static constexpr const char* DEFAULT_TARGET_ID = "_default_";

  // goal id -> record: one goal list of an action and a target.
  using GoalList = std::map<std::string, GoalRecordItem>;
  // action id -> target id -> goal list.
  using Table = std::map<std::string, std::map<std::string, GoalList>>;

  static inline platform::Ptr<mGoal> Inst;
  static inline Table m_data;

  void start() override;

  // While false, changes are not written to the save record; turning it back on writes at once.
  static bool enable() { return enable_; }
  static void setEnable(bool value);

  static void flushRecord();
  static void saveRecord();

  // An empty target stands for "_default_". With createIfNotExists the missing maps are made
  // (each creation saves). Null when absent.
  static GoalList* getGoalList(const std::string& actionId, const std::string& targetId, bool createIfNotExists);

  // `register` in the game's own naming (a reserved word here). Ignored for a goal without a goal_db row. A goal that does not reset keeps its count and owner
  // when registered again.
  static void register_(const std::string& goalId, const std::optional<GoalUserData>& userData);

  // Removes a resetting goal from its list; goals that do not reset stay and keep counting.
  static void unregister(const std::string& goalId);

  static void resetForTests();

 private:
  static void loadRecord();
  // Snapshot of each goal list's ids for commits, dropped when the list gains or loses a goal.
  static inline std::map<const GoalList*, std::vector<std::string>> goalListKeyMapCache;
  static inline bool enable_ = true;
};
