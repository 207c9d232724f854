// The online-time meter: grows by a fixed step every second up to a cap, also while the game is
// closed (credited at the next start). Stored under "online_rewards"; the main menu claims it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

class Timer;

struct RecordOnlineRewardTime {
  float value = 0;
  int64_t lastTime = 0;  // seconds of the last update; 0 = never
};
GAME_FIELDS(RecordOnlineRewardTime, value, lastTime)

struct OnlineReward {
  std::string id;
};

class mgrOnlineRewards : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "online_rewards";
  static constexpr const char* kRewardRow = "1";

  static inline platform::Ptr<mgrOnlineRewards> Inst;

  float lastPercent = 0;
  float maxValue = 10;
  float onceIncrement = 1;
  OnlineReward reward;
  RecordOnlineRewardTime m_data;
  std::shared_ptr<Timer> t;

  void awake() override;
  void start() override;
  void onDestroy() override;

  float getValue() const { return m_data.value; }
  bool isFull() const { return m_data.value >= maxValue; }
  // The item id the main menu grants.
  const std::string& getReward() const { return reward.id; }
  // "UPDATE_ONLINE_TIME" with the whole percent of value / maxValue times 0.01, at most 1.0.
  void updatePercent();
  // Stamps now, then writes the record.
  void saveRecord();
  // The 1 s tick: value += onceIncrement, percent, save; stops once the cap is reached.
  void runTime();
  // After a claim: the meter starts again from 0 (percent sent, saved, timer running).
  void reRun();

  static void resetForTests();
};
