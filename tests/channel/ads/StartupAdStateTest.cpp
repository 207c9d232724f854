/*
 * Starts the ad, recording and channel managers by adding their components to an entry object,
 * then checks the static state they hold afterwards. A test writes its stored records first, calls
 * ready(), and only then adds a component, since creation is the moment at which a manager takes
 * over what was saved. Remote values reach the ad tables by a second path, hotfixVex(), either
 * called directly or triggered by an overwrite through mgrSdk. Because that state is static, tests
 * that launch more than once reset it between launches.
 */
#include <string>

#include <gtest/gtest.h>

#include "channel/ads/mgrAdv.h"
#include "channel/facade/mgrSdk.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/sdk/mgrChannel.h"
#include "framework/core/Tools.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mSwitch.h"
#include "tests/support/ManagerFixture.h"

using platform::GameObject;
using platform::Json;

namespace {

class StartupAdState : public testing_support::ManagerTest {
 protected:
  // Call store() before this and addComponent() after it, so that the record and the configuration
  // are in place when a manager is created.
  void ready() {
    initRecord();
    loadCfg();
    main = GameObject::create("Main");
  }
  platform::Ptr<GameObject> main;
};

TEST_F(StartupAdState, CreationLoadsTheAdRecordsAndRefillsTicketsOncePerDay) {
  int64_t now = Tools::nowSecond();
  struct Case {
    int64_t lastTime;
    // One hour ago is still the same day, so the single ticket stays. 86400 seconds ago is the day
    // before, so the count is refilled to maxCount, 4.
    int expectedCount;
  } cases[] = {{now - 3600, 1}, {now - 86400, 4}};
  for (const auto& c : cases) {
    // Each case is a launch of its own. The clock, the UTC offset and the fake bridge are set
    // again after the reset, and the fixed offset keeps the day boundary independent of the
    // machine's time zone.
    platform::resetAllForTests();
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(testing_support::kNowUnixMs);
    sdk = testing_support::FakeSdkBridge::install();
    Json tickets{{"count", 1}, {"lastTime", c.lastTime}, {"maxCount", 4}};
    store({{"KEY_ADV_DATA", R"({"revieve": 3})"}, {"no_banner_inst", "TRUE"},
           {"free_adv_data", platform::codec::dumpJson(tickets)}});
    ready();
    main->addComponent<mgrAdv>();
    EXPECT_EQ(mgrAdv::advData.at("revieve"), 3);
    EXPECT_TRUE(mgrAdv::isNoBannerAndInst());
    EXPECT_EQ(mgrAdv::freeAdvCount(), c.expectedCount);
    EXPECT_EQ(mgrAdv::advCnf.size(), 5u);
    EXPECT_TRUE(mgrAdv::advPointCnf.empty());  // until the first remote overwrite
  }
}

TEST_F(StartupAdState, NoBannerTextsReadAsSwitches) {
  // Both spellings of false count as off, just as the upper-case "TRUE" of the test above counts
  // as on.
  for (const char* text : {"", "0", "false", "False"}) {
    platform::resetAllForTests();
    sdk = testing_support::FakeSdkBridge::install();
    store({{"no_banner_inst", text}});
    ready();
    main->addComponent<mgrAdv>();
    EXPECT_FALSE(mgrAdv::isNoBannerAndInst()) << text;
  }
}

TEST_F(StartupAdState, HotfixBuildsRatiosCooldownsAndCapsFromTheRemoteValues) {
  ready();
  main->addComponent<mgrAdv>();
  // The entry used for "revieve" is at index 1: ratio 70, cool-down 30.
  db::vex_db::ad_video_ratios = {0, 70};
  db::vex_db::ad_video_cds = {0, 30};
  db::vex_db::ad_video_counts = {5};  // index 1 is past the end: no cap
  db::vex_db::ad_inst_cd = 2.5f;
  mgrAdv::advPointCnf["stale"].nextTime = 99;
  mgrAdv::hotfixVex();
  EXPECT_EQ(mgrAdv::VEX_RATIOS.at("ad_video_ratios"), (std::vector<int>{0, 70}));
  ASSERT_EQ(mgrAdv::advPointCnf.size(), 1u);  // rebuilt: every running cool-down ends
  EXPECT_FLOAT_EQ(mgrAdv::advPointCnf.at("revieve").deltaTime, 30);
  EXPECT_EQ(mgrAdv::advPointCnf.at("revieve").maxCount, 0);
  EXPECT_FLOAT_EQ(mgrAdv::advCnf.at("interstitial").deltaTime, 2.5f);
}

TEST_F(StartupAdState, EveryRemoteOverwriteRebuildsTheTablesOnceTheManagerExists) {
  ready();
  // The text is split at the semicolon into {0, 45}. Without a manager the overwrite leaves the
  // point table empty; the same call builds it once the component exists.
  mgrSdk::hotfixVex_V6(std::string(R"({"ad_video_cds": "0;45"})"));
  EXPECT_TRUE(mgrAdv::advPointCnf.empty());
  main->addComponent<mgrAdv>();
  mgrSdk::hotfixVex_V6(std::string(R"({"ad_video_cds": "0;45"})"));
  EXPECT_FLOAT_EQ(mgrAdv::advPointCnf.at("revieve").deltaTime, 45);
}

TEST_F(StartupAdState, TheRecordingSwitchIsOnAtFirstLaunchAndTheTickStopsARecordingAtItsLimit) {
  ready();
  main->addComponent<mgrVideoRecorder>();
  EXPECT_TRUE(mgrVideoRecorder::userOpenVideoRecord());
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "1");

  mgrVideoRecorder::isStartRecording = true;
  // Two seconds below the limit: the counter goes from 298 to 300, and the extra 0.05 seconds make
  // sure the second tick has happened.
  mgrVideoRecorder::lastRecordVideoTime = 298;
  runSeconds(2.05f);
  EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
  EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 300);
  auto sent = sdk->requestsOf("/c/recorderGameVideo");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["data"]["action"], "stop");
  // A stopped recording must not count on or send a second stop.
  runSeconds(2.0f);
  EXPECT_EQ(sdk->requestsOf("/c/recorderGameVideo").size(), 1u);
}

TEST_F(StartupAdState, AStoredRecordingSwitchIsOnOnlyForOne) {
  store({{"RECORD_VIDEO_KEY", "0"}});
  ready();
  main->addComponent<mgrVideoRecorder>();
  EXPECT_FALSE(mgrVideoRecorder::userOpenVideoRecord());
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "0");
}

TEST_F(StartupAdState, TheReviewRecordMarksTodayOnASameDayLaunch) {
  // "today" is stored as false, so only the launch with isOneDay set can turn it on; "enable" has
  // to survive both launches unchanged.
  store({{"review_data", R"({"enable": false, "today": false})"}});
  ready();
  mSwitch::isOneDay = false;
  main->addComponent<mgrChannel>();
  EXPECT_FALSE(mgrChannel::review_data.today);
  EXPECT_FALSE(mgrChannel::review_data.enable);

  // Without this reset the static state of the first launch would carry over into the second.
  mgrChannel::resetForTests();
  mSwitch::isOneDay = true;
  main->addComponent<mgrChannel>();
  EXPECT_TRUE(mgrChannel::review_data.today);
  EXPECT_FALSE(mgrChannel::review_data.enable);
  EXPECT_EQ(platform::codec::parseJson(saved("review_data")), (Json{{"enable", false}, {"today", true}}));
}

}  // namespace
