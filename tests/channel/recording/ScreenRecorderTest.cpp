// Screen recording: the player's switch, start and stop with the counted seconds and the
// 300-second limit, and sharing the last clip through the facade.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/build_config.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ManagerFixture.h"

namespace {

using platform::Json;

// Fixture for the recorder and the facade together. It collects tips and share results as
// "name:payload" in one list, so tests can check their order across message types.
class ScreenRecorder : public testing_support::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // Turns the channel's side of recording on by default; a test for the missing feature turns it
    // off again itself.
    db::vex_db::isSupportRecordShare = true;
    for (const char* id : {"UI_SHOW_TIP", "SDK_VIDEO_SHARE_SUC", "SDK_VIDEO_SHARE_FAIL"})
      QFEventDispatcher::RegisterEvent(id, &listener, [this, name = std::string(id)](const std::any& payload) {
        messages.push_back(name + ":" + std::any_cast<std::string>(payload));
      });
  }
  void TearDown() override {
    // The handlers hold `this`, so they are removed while the fixture still exists.
    QFEventDispatcher::RemoveEvent(&listener);
    ManagerTest::TearDown();
  }

  // Reads the save record and adds the facade and the recorder, as start-up does.
  void start() {
    // Kept out of SetUp so that a test can store a save record first. The record has to be read
    // before the recorder is added, since the player's switch comes from it.
    initRecord();
    SdkBridge::init();
    entry = platform::GameObject::create("Main");
    entry->addComponent<mgrSdk>();
    entry->addComponent<mgrVideoRecorder>();
  }
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& r : sdk->requestsOf("/c/recorderGameVideo")) out.push_back(r["data"]["action"].get<std::string>());
    return out;
  }
  // Records until `seconds` are counted, then stops.
  void record(int seconds) {
    mgrVideoRecorder::startRecordGameVideo();
    // Waits on the counted seconds, not on a fixed number of frames. The limit allows 60 frames a
    // second plus two seconds of slack, so 14 seconds may take up to 960 frames before the helper
    // gives up.
    ASSERT_TRUE(platform::Frame::runUntil([&] { return mgrVideoRecorder::lastRecordVideoTime >= seconds; },
                                          (seconds + 2) * 60));
    mgrVideoRecorder::stopRecordGameVideo();
    // Stopping must leave the count as it is, because sharing later judges the clip by it.
    ASSERT_EQ(mgrVideoRecorder::lastRecordVideoTime, seconds);
  }
  size_t shares() const { return sdk->requestsOf("/c/shareGameVideo").size(); }

  platform::Ptr<platform::GameObject> entry;
  CommonLisener listener;
  std::vector<std::string> messages;
};

TEST_F(ScreenRecorder, FirstLaunchStoresTheSwitchOnAndRecords) {
  start();
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "1");
  EXPECT_TRUE(mgrVideoRecorder::userOpenVideoRecord());
  mgrVideoRecorder::startRecordGameVideo();
  // A start during a recording is ignored, so the channel gets one request.
  mgrVideoRecorder::startRecordGameVideo();
  auto sent = sdk->requestsOf("/c/recorderGameVideo");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["data"].dump(), R"({"action":"start","durationTime":120.0})");
}

// Each switch is tested with the other one on: first the player's is off, then the channel's.
// Either alone must keep a start from reaching the channel.
TEST_F(ScreenRecorder, WithoutTheChannelOrThePlayersSwitchNothingStarts) {
  store({{"RECORD_VIDEO_KEY", "0"}});
  start();
  EXPECT_FALSE(mgrVideoRecorder::getUserOpenVideoRecord());
  mgrVideoRecorder::startRecordGameVideo();
  EXPECT_FALSE(mgrVideoRecorder::isStartRecording);

  mgrVideoRecorder::setUserOpenVideoRecord(true);
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "1");
  db::vex_db::isSupportRecordShare = false;
  EXPECT_FALSE(mgrVideoRecorder::isSupportRecord());
  EXPECT_FALSE(mgrVideoRecorder::isVexOpenVideoRecord());
  mgrVideoRecorder::startRecordGameVideo();
  EXPECT_TRUE(actions().empty());
}

// Checks both sides of the 15-second minimum. At 14 the facade refuses by itself with a tip and a
// log line, and no request reaches the channel.
TEST_F(ScreenRecorder, FourteenCountedSecondsCannotBeSharedFifteenCan) {
  start();
  record(14);
  EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord());
  mgrSdk::shareVideo("", "");
  EXPECT_EQ(shares(), 0u);
  EXPECT_EQ(messages, std::vector<std::string>{"UI_SHOW_TIP:视频分享失败"});
  EXPECT_TRUE(logs.contains("录屏时长不够!"));

  record(15);
  EXPECT_TRUE(mgrVideoRecorder::canShareVideoRecord());
  mgrSdk::shareVideo("", "");
  ASSERT_EQ(shares(), 1u);
  EXPECT_EQ(sdk->requestsOf("/c/shareGameVideo")[0]["data"].dump(), R"({"userData":"","videoTag":""})");
  // The switch turned off afterwards: no longer offered.
  mgrVideoRecorder::setUserOpenVideoRecord(false);
  EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord());
}

// The 20-second clip would be long enough, so the running recording is what blocks the share.
// Unlike the refusal of a short clip, this one shows no tip.
TEST_F(ScreenRecorder, SharingWhileRecordingSendsNothing) {
  start();
  record(20);
  mgrVideoRecorder::startRecordGameVideo();
  messages.clear();
  mgrSdk::shareVideo("", "");
  EXPECT_EQ(shares(), 0u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenRecorder, RecordingStopsItselfAtThreeHundredSeconds) {
  start();
  mgrVideoRecorder::startRecordGameVideo();
  // Jumps close to the limit to avoid running five minutes of frames. Three more seconds reach
  // 300, and the two left over must not be counted.
  mgrVideoRecorder::lastRecordVideoTime = 297;  // the last few seconds of a long battle
  runSeconds(5);
  EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
  EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 300);
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(ScreenRecorder, OnlyStartAndStopReachTheChannel) {
  start();
  // The facade passes on only the exact words, so "START" in capitals is dropped like the unknown
  // ones. The later stop goes out even though nothing is being recorded, as this call does not go
  // through the recorder's own state.
  for (const char* action : {"pause", "resume", "", "START"}) mgrSdk::recordGameVideo(action, 120);
  EXPECT_TRUE(actions().empty());
  mgrSdk::recordGameVideo("stop", 120);
  EXPECT_EQ(actions(), std::vector<std::string>{"stop"});
}

// Turning the switch off must not block the stop, or the channel would go on recording. The second
// stop finds nothing running and sends nothing.
TEST_F(ScreenRecorder, SwitchTurnedOffDuringARecordingStoresOffAndStopsOnce) {
  start();
  mgrVideoRecorder::startRecordGameVideo();
  // As the pause screen does: the switch first, then the stop.
  mgrVideoRecorder::setUserOpenVideoRecord(false);
  mgrVideoRecorder::stopRecordGameVideo();
  mgrVideoRecorder::stopRecordGameVideo();
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "0");
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(ScreenRecorder, DebugBuildFakesASuccessfulShareASecondLater) {
  start();
  record(15);
  // The flag is static and outlives the test, so it is on only around the call. The fake answer
  // still arrives later, which shows that the choice is made when sharing is asked for.
  build_config::DEBUG_MODE = true;
  mgrSdk::shareVideo("u", "");
  build_config::DEBUG_MODE = false;
  EXPECT_EQ(shares(), 1u);
  // Nothing may come after 0.9 seconds, and both messages must be there after 1.1, which brackets
  // the one-second delay. The real request is sent as well.
  runSeconds(0.9f);
  EXPECT_TRUE(messages.empty());
  runSeconds(0.2f);
  EXPECT_EQ(messages, (std::vector<std::string>{"SDK_VIDEO_SHARE_SUC:u", "UI_SHOW_TIP:[debug]:视频分享成功"}));
}

TEST_F(ScreenRecorder, ShareAnswersAreAnnouncedWithTheirUserData) {
  start();
  // A recorder result with code 4 produces no message, so the list holds only the two share
  // answers, each with its own user data.
  sdk->sendToGame(R"({"cmd":"/c/recorderGameVideoResult","data":{"code":4}})");
  sdk->sendToGame(R"({"cmd":"/c/shareGameVideoResult","data":{"code":1,"userData":"u"}})");
  sdk->sendToGame(R"({"cmd":"/c/shareGameVideoResult","data":{"code":0,"userData":"v"}})");
  EXPECT_EQ(messages, (std::vector<std::string>{"SDK_VIDEO_SHARE_SUC:u", "SDK_VIDEO_SHARE_FAIL:v"}));
  EXPECT_TRUE(logs.contains("分享视频成功"));
  EXPECT_TRUE(logs.contains("分享视频失败"));
}

}  // namespace
