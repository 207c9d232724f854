// The limited-time event sign-in record ("HuoDong_signin_data"): the event runs from 1 July 2022
// through 31 December 2030; the record keeps the days signed and the time of the last event sign-in.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

namespace platform::ui {
class GObject;
}

struct HuoDongSigninInfo {
  int count = 0;
  int64_t lastTime = 0;
  int64_t startTime = 0;
};
GAME_FIELDS(HuoDongSigninInfo, count, lastTime, startTime)

class mgrHuodongSign : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "HuoDong_signin_data";
  static constexpr const char* kSigninKey = "HuoDong_signin";
  static constexpr int64_t oneDayTime = 86400;
  static constexpr int kMaxSignDays = 7;
  static constexpr const char* kHaveTimePrefix = "活动限时: ";

  static inline platform::Ptr<mgrHuodongSign> Inst;
  static inline std::map<std::string, HuoDongSigninInfo> m_data;
  // The record as getDaySign last read it.
  static inline HuoDongSigninInfo signinData;
  // Kept with the record; nothing reads them.
  static inline int huoDongSignedInCount = 0;
  static inline bool isHuoDongSignedin = false;

  void awake() override;
  void start() override;

  // 1 July 2022, 00:00:00 local time, on the Tools::nowSecond clock.
  static int64_t startSecond();
  // 1 January 2031, 00:00:00 local time: the first second after the event.
  static int64_t endSecond();
  // {0, 0, startSecond()} before the first event sign-in (also when the stored text did not read).
  static HuoDongSigninInfo getHuoDongSignin();
  // Records `count` days signed as of now and saves (a count of 0 too).
  static void setHuoDongSignin(int count);
  // Writes "活动限时: " and the time left into timeText (when given); true while the event runs,
  // the very end included.
  static bool getHaveTime(platform::ui::GObject* timeText);
  // True when a further event day may be signed today: not signed today, fewer than seven days.
  static bool getDaySign();
  static const std::map<std::string, HuoDongSigninInfo>& getSigninData() { return m_data; }

  static void resetForTests();
};
