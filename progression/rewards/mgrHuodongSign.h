// The limited-time event sign-in record ("HuoDong_signin_data"): the event runs for 15 days from
// 1 July 2022; the record keeps the days signed and the time of the last event sign-in.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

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

  static inline platform::Ptr<mgrHuodongSign> Inst;
  static inline std::map<std::string, HuoDongSigninInfo> m_data;

  void awake() override;
  void start() override;

  // 1 July 2022, 00:00:00 local time, on the Tools::nowSecond clock.
  static int64_t startSecond();

  static void resetForTests();
};
