// Screen-recording state: the player's recording switch (save key "RECORD_VIDEO_KEY": "1" on,
// anything else off, missing means on) and the seconds counted by a 1 s tick that stops a
// recording at its limit. The channel SDK records; the game only says start and stop.
#pragma once

#include <memory>

#include "platform/scene/Component.h"

class Timer;

class mgrVideoRecorder : public platform::Component {
 public:
  static constexpr const char* RECORD_VIDEO_KEY = "RECORD_VIDEO_KEY";
  static constexpr int minRecordTime = 15;
  static constexpr int maxRecordTime = 300;

  enum class RECORD_STATUS : int { PRE_RECORD = 1, RECORDING = 2, RECORD_FINISH = 3 };

  static inline RECORD_STATUS recordStatus = RECORD_STATUS::PRE_RECORD;
  static inline bool isStartRecording = false;
  static inline int lastRecordVideoTime = 0;

  static bool userOpenVideoRecord() { return _userOpenVideoRecord; }

  // Starts the tick and reads the switch (a first launch stores "1").
  void awake() override;
  void onDestroy() override;

  // The channel records (vex_db.isSupportRecordShare) and the player's switch is on.
  static bool isSupportRecord();
  static bool isVexOpenVideoRecord();
  // Stores the switch as "1" or "0"; a running recording goes on until the next stop.
  static void setUserOpenVideoRecord(bool isOpen);
  static bool getUserOpenVideoRecord();
  // Starts counting from 0 and asks the channel to record; nothing without support, nothing
  // while a recording runs.
  static void startRecordGameVideo();
  // Ends a running recording (the switch is not looked at); the counted seconds are kept.
  static void stopRecordGameVideo();
  // The last recording is long enough to share and recording is supported.
  static bool canShareVideoRecord();

  static void resetForTests();

 private:
  static void tick();

  static inline bool _userOpenVideoRecord = false;
  std::shared_ptr<Timer> timer_;
};
