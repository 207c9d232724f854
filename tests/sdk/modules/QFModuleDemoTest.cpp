/*
 * Checks the demo module, which answers the game's commands with canned results in place of a real
 * channel. Most tests start the SDK, send the version report and use answerTo, which clears the
 * delivered messages, sends one command and expects exactly one answer. Cloud storage is the
 * exception and is tested without that report, because its answers are not held back. The module
 * keeps some state between commands, namely the saved cloud data and the number of time checks, so
 * the order of calls matters in those tests.
 */
#include <gtest/gtest.h>

#include "sdk/tools/QFTools.h"
#include "tests/sdk/base/SdkManagerFixture.h"

using platform::Json;

namespace {

class DemoModule : public sdk_test::SdkManagerTest {
 protected:
  void SetUp() override {
    SdkManagerTest::SetUp();
    config["s_sdk_module_list"] = "QFModuleDemo";
    config["i_sdk_bulkstat_mode"] = 1;  // the demo drops statistics even so
  }
  // Sends one command after the version report and returns the one answer's data.
  Json answerTo(const std::string& cmd, const Json& data, const std::string& result) {
    // Without this, messages from the start or the previous command would break the check for
    // exactly one path.
    delivered.clear();
    send(cmd, data);
    // A quarter of a second of frames leaves room for a delayed answer and also for an unwanted
    // second one, which would then show in the paths.
    runSeconds(0.25f);
    EXPECT_EQ(paths(), std::vector<std::string>{result}) << cmd;
    return dataOf(result);
  }
};

TEST_F(DemoModule, AnswersEveryCommandOfItsTable) {
  ASSERT_TRUE(start());
  versionReport();
  // Each row pairs a command and its input with the expected answer. Fields left out of the input
  // come back as empty text, except that a missing tag repeats advId and a missing recorder type
  // becomes 0. Login codes are strings while the others are numbers, and that difference is part
  // of what is checked.
  struct Case {
    const char* cmd;
    Json data;
    const char* result;
    Json expected;
  } cases[] = {
      {"/c/openAdv", {{"advId", "v1"}, {"userData", "u"}, {"type", "video"}, {"rewardType", "r"}}, "/c/openAdvResult",
       {{"code", 1}, {"msg", "成功"}, {"advId", "v1"}, {"tag", "v1"}, {"userData", "u"}, {"type", "video"},
        {"rewardType", "r"}}},
      {"/c/openAdv", {{"advId", "v1"}, {"tag", "t"}}, "/c/openAdvResult",
       {{"code", 1}, {"msg", "成功"}, {"advId", "v1"}, {"tag", "t"}, {"userData", ""}, {"type", ""}, {"rewardType", ""}}},
      {"/c/closeAdv", {{"advId", "v1"}}, "/c/closeAdvResult",
       {{"code", 1}, {"msg", "成功"}, {"advId", "v1"}, {"userData", ""}}},
      {"/c/closeNativeAdv", {{"advId", "n"}, {"userData", "x"}}, "/c/closeNativeAdvResult",
       {{"code", 1}, {"msg", "成功"}, {"advId", "n"}, {"userData", "x"}}},
      {"/c/clickNativeAdv", {{"advId", "n"}}, "/c/clickNativeAdvResult",
       {{"code", 1}, {"msg", "成功"}, {"advId", "n"}, {"userData", ""}}},
      {"/c/userLogin", Json::object(), "/c/userLoginResult", {{"code", "1"}}},
      {"/c/userIsLogin", Json::object(), "/c/userIsLoginResult", {{"code", "0"}, {"channelUserId", ""}}},
      {"/c/openShare", {{"userData", "s"}}, "/c/shareResult", {{"code", 1}, {"msg", "成功"}, {"userData", "s"}}},
      {"/c/openPay", {{"payId", "p9"}}, "/c/payResult",
       {{"code", 1}, {"msg", "成功"}, {"payId", "p9"}, {"userData", ""}}},
      {"/c/followOfficialAccount", {{"type", "a"}}, "/c/followOfficialAccountResult",
       {{"code", 1}, {"type", "a"}, {"userData", ""}}},
      {"/c/getFollowOfficialAccountState", Json::object(), "/c/getFollowOfficialAccountStateResult",
       {{"code", 1}, {"type", 2}, {"userData", ""}}},
      {"/c/installShortcut", Json::object(), "/c/installShortcutResult",
       {{"code", 1}, {"msg", "成功"}, {"userData", ""}}},
      {"/c/recorderGameVideo", {{"action", "pause"}, {"type", 3}}, "/c/recorderGameVideoResult",
       {{"code", 2}, {"msg", "模拟成功"}, {"action", "pause"}, {"type", 3}}},
      {"/c/recorderGameVideo", {{"action", "record"}}, "/c/recorderGameVideoResult",
       {{"code", 0}, {"msg", "模拟失败"}, {"action", "record"}, {"type", 0}}},
      {"/c/shareGameVideo", Json::object(), "/c/shareGameVideoResult", {{"code", 1}, {"msg", "成功"}, {"userData", ""}}},
      {"/c/postBulkstat", Json::array({"levelStart", "1"}), "/c/postBulkstatResult", {{"code", 1}, {"msg", "success"}}},
      {"/c/getAdvState", {{"advIds", {"a", "b"}}}, "/c/getAdvStateResult",
       {{"states", {{"a", 1}, {"b", 1}}}, {"userData", ""}}},
      {"/c/getAdvState", Json::object(), "/c/getAdvStateResult", {{"states", Json::object()}, {"userData", ""}}},
  };
  for (auto& c : cases) {
    Json got = answerTo(c.cmd, c.data, c.result);
    // Comparing dumped text also catches a changed key order, a missing field and an extra one.
    EXPECT_EQ(platform::codec::dumpJson(got), platform::codec::dumpJson(c.expected)) << c.cmd;
  }
  // The flags never change: still logged out and not following.
  EXPECT_EQ(answerTo("/c/userIsLogin", Json::object(), "/c/userIsLoginResult")["code"], "0");
  // The table above already sent a login and a follow command, so an unchanged state here shows
  // that those successes are not remembered.
  EXPECT_EQ(answerTo("/c/getFollowOfficialAccountState", Json::object(), "/c/getFollowOfficialAccountStateResult")["type"],
            2);
}

TEST_F(DemoModule, AdAnswersReplaceTheAdOrchestrationAndPostNoStatistics) {
  ASSERT_TRUE(start());
  versionReport();
  delivered.clear();
  send("/c/openAdv", {{"advId", "any"}});
  runSeconds(0.25f);
  // The demo's answer must be the only one. With real ad handling in charge, a reward message
  // would follow a successful opening.
  EXPECT_EQ(paths(), std::vector<std::string>{"/c/openAdvResult"});  // no reward follows
  EXPECT_FALSE(logs.contains("totalAdvRequest"));
}

TEST_F(DemoModule, CloudSaveIsAnsweredDirectlyBeforeTheVersionReport) {
  ASSERT_TRUE(start());
  send("/c/setUserCloudStorage", {{"data", "abc"}, {"userData", "u1"}});
  // Sent after the save because it has to return the saved "abc". The userData is each request's
  // own, so "u2" comes back here and not the "u1" stored alongside.
  send("/c/getUserCloudStorage", {{"userData", "u2"}});
  runSeconds(0.1f);
  // No version report has been sent in this test, so both answers arriving shows that they bypass
  // the hold.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/c/setUserCloudStorageResult", "/c/getUserCloudStorageResult"}));
  EXPECT_EQ(dataOf("/c/setUserCloudStorageResult"), (Json{{"code", 1}, {"msg", "成功"}, {"userData", "u1"}}));
  EXPECT_EQ(dataOf("/c/getUserCloudStorageResult"),
            (Json{{"code", 1}, {"msg", "成功"}, {"userData", "u2"}, {"data", "abc"}}));
}

TEST_F(DemoModule, FourthTimeCheckIsTheFirstThatReportsAChangedClock) {
  ASSERT_TRUE(start());
  versionReport();
  for (int i = 1; i <= 5; ++i) {
    // Taken before the command so that the difference below covers only the time the command
    // needed.
    int64_t before = QFSDK::Tools::QFTools::GetTimeStamp();
    Json d = answerTo("/c/checkTimeChange", Json::object(), "/c/checkTimeChangeResult");
    // Checks 1 to 3 report no change, while 4 and 5 do, so the module counts calls and stays in
    // the changed state afterwards.
    bool changed = i >= 4;
    EXPECT_EQ(d["bChange"], changed) << i;
    EXPECT_EQ(d["timeDeferenceLimit"], 300000);
    int64_t serverTime = d["serverTime"].get<int64_t>();
    // A changed clock is shown as a server time 400000 behind the local one, which is beyond the
    // limit of 300000. The tolerance of 1000 absorbs the time between taking the timestamp and the
    // answer.
    EXPECT_NEAR(static_cast<double>(serverTime - before), changed ? -400000.0 : 0.0, 1000.0) << i;
  }
}

TEST_F(DemoModule, DeclaresAChannelThatSupportsEverything) {
  // Sharing needs both the module's support and this setting. Payment is left as the fixture has
  // it, so it reads false although the module supports it.
  config["i_sdk_share_mode"] = 1;
  ASSERT_TRUE(start());
  versionReport();
  Json d = dataOf("/c/channelInfoResult");
  EXPECT_EQ(d["appName"], "demo");
  EXPECT_EQ(d["isShareEnabled"], true);   // demo and package both on
  EXPECT_EQ(d["isPayEnabled"], false);    // the package leaves payment off
  EXPECT_TRUE(logs.contains("QFSDK/QFModuleDemo: OnInitModule"));
}

}  // namespace
