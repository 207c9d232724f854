// Goal counters: per action and target, the goals registered by the quests that own them, with
// their counts. The battle reports actions through `commit`; a goal owned by a quest tells it when
// it becomes done or undone ("GOAL_STATE_CHANGE"). The whole table lives in the save record under
// "s_goal_data". A component added after mAutoIncreaseItem and before mQuest, which registers its
// quests' goals on its first frame.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

// Actions the battle and the screens commit; each constant is its own name.
struct ACTION_ID {
  static constexpr const char* KILL_COUNT = "KILL_COUNT";
  static constexpr const char* GAME_TIME = "GAME_TIME";
  static constexpr const char* LEVEL_ROLE = "LEVEL_ROLE";
  static constexpr const char* LEVEL_MAP = "LEVEL_MAP";
  static constexpr const char* LV_UP = "LV_UP";
  static constexpr const char* GET_SKILL = "GET_SKILL";
  static constexpr const char* DAY_MAP = "DAY_MAP";
  static constexpr const char* WP_DAMAGE = "WP_DAMAGE";
  static constexpr const char* WP_SHOT = "WP_SHOT";
  static constexpr const char* WP_KILL = "WP_KILL";
  static constexpr const char* TRAP_SELECT = "TRAP_SELECT";
};

// How a committed count meets the stored one: added, replacing it, or kept when larger.
enum class GOAL_COMMIT_MODE : int { ADD = 0, RESET = 1, BIGGER = 2 };

enum class GOAL_TYPE : int { QUEST = 0, SWITCH = 1 };

// Who owns a registered goal: for QUEST, `data` is the quest id. Also the payload of
// "GOAL_COMMIT_AMOUNT" (a copy, by value).
struct GoalUserData {
  GOAL_TYPE type = GOAL_TYPE::QUEST;
  std::string data;
};
GAME_FIELDS(GoalUserData, type, data)

struct GoalRecordItem {
  std::optional<GoalUserData> userData;  // none: the goal counts silently
  int commits = 0;
};
GAME_FIELDS(GoalRecordItem, userData, commits)

// Payload of "GOAL_STATE_CHANGE", taken from the shared pool and returned right after the
// dispatch: listeners copy what they need.
struct GoalStateChangeEvent {
  static constexpr const char* kPoolKey = "GoalStateChangeEvent";

  std::optional<GoalUserData> userData;
  std::string goalId;
  bool isDone = false;
};

class mGoal : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "s_goal_data";
  static constexpr const char* DEFAULT_TARGET_ID = "_default_";

  // goal id -> record: one goal list of an action and a target. A null entry of a damaged save
  // stays empty: it counts nothing and reads as 0.
  using GoalList = std::map<std::string, std::optional<GoalRecordItem>>;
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

  // `register` in the game's own naming (a reserved word here). Ignored for a goal without a
  // goal_db row. A goal that does not reset keeps its count and owner when registered again.
  static void register_(const std::string& goalId, const std::optional<GoalUserData>& userData);

  // Removes a resetting goal from its list; goals that do not reset stay and keep counting.
  static void unregister(const std::string& goalId);

  // Counts `count` for the goals of (action, target), and with a named target first for the
  // action's untargeted goals too. Owned goals announce "GOAL_STATE_CHANGE" when their done state
  // flips and then "GOAL_COMMIT_AMOUNT"; listeners may end quests and unregister goals meanwhile.
  static void commit(const std::string& actionId, int count, const std::string& targetId, GOAL_COMMIT_MODE mode);

  // "min": commits >= value; "max": commits <= value; other types log an error and are not done.
  static bool _isDone(int commits, int value, const std::string& type);
  // False without a goal_db row.
  static bool isDone(const std::string& goalId);
  // 0 when the row, the list or the entry is missing.
  static int getCurValue(const std::string& goalId);
  static int getDbValue(const std::string& goalId);
  static int getDeltaValue(const std::string& goalId);
  // getCurValue / value clamped to 0..1; 0 without a row or a positive value.
  static float getProgress(const std::string& goalId);
  // The row exists and its list holds the goal.
  static bool exists(const std::string& goalId);

  static void resetForTests();

 private:
  using Snapshot = std::shared_ptr<const std::vector<std::string>>;

  static void loadRecord();
  static Snapshot snapshotOf(const GoalList* list);
  static void commitList(const std::string& actionId, int count, const std::string& targetId, GOAL_COMMIT_MODE mode);

  // Snapshot of each goal list's ids for commits, dropped when the list gains or loses a goal.
  // Shared, so a commit keeps walking its snapshot while a listener drops the cached one.
  static inline std::map<const GoalList*, Snapshot> goalListKeyMapCache;
  static inline bool enable_ = true;
};
