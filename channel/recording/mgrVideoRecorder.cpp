#include "channel/recording/mgrVideoRecorder.h"

#include "channel/bridge/SdkBridge.h"
#include "channel/records/SdkCommands.h"
#include "channel/records/SdkStruct.h"
#include "framework/core/Timer.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrVideoRecorder", [] { mgrVideoRecorder::resetForTests(); });
// What the game always asks of the channel; it enforces its own limit of maxRecordTime.
constexpr float kDurationTime = 120;
}  // namespace

void mgrVideoRecorder::awake() {
  // The component lives for the process; owning the tick only guards a torn-down scene.
  timer_ = Timer::callLoop(1.0f, [] { tick(); }, this);
  std::string text = FileRecord::getData(RECORD_VIDEO_KEY).value_or("");
  if (text.empty()) {
    _userOpenVideoRecord = true;
    FileRecord::setData(RECORD_VIDEO_KEY, "1");
  } else {
    _userOpenVideoRecord = text == "1";
  }
}

void mgrVideoRecorder::onDestroy() {
  if (timer_) timer_->stop();
}

void mgrVideoRecorder::tick() {
  if (!isStartRecording) return;
  ++lastRecordVideoTime;
  if (lastRecordVideoTime >= maxRecordTime) stopRecordGameVideo();
}

void mgrVideoRecorder::stopRecordGameVideo() {
  if (!isStartRecording) return;
  isStartRecording = false;
  SdkStruct::C_recorderGameVideo record;
  record.action = "stop";
  record.durationTime = kDurationTime;
  SdkBridge::sendToSdk(SdkCmd::kRecorderGameVideo, record);
}

void mgrVideoRecorder::resetForTests() {
  recordStatus = RECORD_STATUS::PRE_RECORD;
  isStartRecording = false;
  lastRecordVideoTime = 0;
  _userOpenVideoRecord = false;
}
