// Daily and weekly quest sets: which set is current and the bookkeeping of the all-done reward,
// kept in the save record under "daily_data". The quests themselves are mQuest's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct DailyRecode {
  int64_t lastWeekTime = 0;
  std::string lastWeekId;
  int64_t lastDailyTime = 0;
  std::string lastDailyId;
  bool canGetAllReward = false;
  int finishCount = 0;
  bool canRandom = true;
};
GAME_FIELDS(DailyRecode, lastWeekTime, lastWeekId, lastDailyTime, lastDailyId, canGetAllReward, finishCount,
            canRandom)

class mgrDailyQuest : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "daily_data";

  static inline platform::Ptr<mgrDailyQuest> Inst;
  static inline DailyRecode dailyRecode;
  static inline std::vector<std::string> dailyList;
  static inline std::vector<std::string> weekList;

  bool bIsOneDay = true;
  bool bIsOneWeek = true;

  void start() override;

  void loadRecord();
  void saveRecord();

  static void resetForTests();
};
