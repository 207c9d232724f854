/*
 * Keeps the state of one screen recording in static members and passes start and stop on to the
 * channel through mgrSdk. awake() has to run first: it starts the tick and loads the player's
 * switch, which begins as off. startRecordGameVideo() zeroes the seconds, tick() counts them and
 * stops at the limit, and canShareVideoRecord() judges the count that is left.
 */
#include "channel/recording/mgrVideoRecorder.h"

#include "channel/facade/mgrSdk.h"
#include "channel/records/SdkStruct.h"
#include "framework/core/Timer.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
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
  // An empty record is treated like a missing one.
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
  // The 300th counted tick stops the recording; stopping clears isStartRecording, so later ticks
  // leave the count at 300.
  if (lastRecordVideoTime >= maxRecordTime) stopRecordGameVideo();
}

bool mgrVideoRecorder::isSupportRecord() { return db::vex_db::isSupportRecordShare && _userOpenVideoRecord; }

bool mgrVideoRecorder::isVexOpenVideoRecord() { return db::vex_db::isSupportRecordShare; }

void mgrVideoRecorder::setUserOpenVideoRecord(bool isOpen) {
  _userOpenVideoRecord = isOpen;
  FileRecord::setData(RECORD_VIDEO_KEY, isOpen ? "1" : "0");
}

bool mgrVideoRecorder::getUserOpenVideoRecord() { return _userOpenVideoRecord; }

void mgrVideoRecorder::startRecordGameVideo() {
  if (!isSupportRecord() || isStartRecording) return;
  isStartRecording = true;
  lastRecordVideoTime = 0;
  mgrSdk::recordGameVideo(SdkStruct::RecordVideoAction::Start, kDurationTime);
}

void mgrVideoRecorder::stopRecordGameVideo() {
  if (!isStartRecording) return;
  isStartRecording = false;
  mgrSdk::recordGameVideo(SdkStruct::RecordVideoAction::Stop, kDurationTime);
}

// A count of 14 is too short and 15 is enough; a recording still running is judged by its count so
// far.
bool mgrVideoRecorder::canShareVideoRecord() { return isSupportRecord() && lastRecordVideoTime >= minRecordTime; }

void mgrVideoRecorder::resetForTests() {
  recordStatus = RECORD_STATUS::PRE_RECORD;
  isStartRecording = false;
  lastRecordVideoTime = 0;
  _userOpenVideoRecord = false;
}
