// Quests: main quests and achievements, accepted automatically on the first frame, and the daily
// and weekly quests that mgrDailyQuest accepts. Accepting a quest registers its goals with mGoal.
// The accepted quests and their states live in the save record under "quest_data".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ItemTables.h"
#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct QUEST_TYPE {
  static constexpr int MAIN = 0;
  static constexpr int DAILY = 1;
  static constexpr int ACHIEVEMENT = 2;
  static constexpr int WEEK = 3;
};

enum class QUEST_STATE : int { NONE = 0, UPDATABLE = 1, FAIL = 2, COMMITABLE = 3, FINISHED = 4 };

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

class mQuest : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "quest_data";

  static inline platform::Ptr<mQuest> Inst;

  std::map<std::string, QuestRecordItem> m_data;
  // Quest type 0..3 -> its rows sorted by order.
  std::map<int, std::vector<std::shared_ptr<db_d::quest_db>>> m_allQuestWithType;

  void start() override;

  // None when the quest is not accepted.
  const QuestRecordItem* query(const std::string& questId) const;
  // False for a quest without a row, or an accepted one unless coverBefore (which restarts it).
  bool accept(const std::string& questId, bool coverBefore);

  void prepareData();
  void saveRecord();

  static void resetForTests();

 private:
  void loadRecord();
};
