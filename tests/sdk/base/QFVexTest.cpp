/*
 * Checks the remote configuration from the request's query to the merged values, the change
 * events, the report hook and the retry after a failure. Each test edits the package configuration
 * and the scripted reply, calls start() and runs frames until the settle callback has come. The
 * hook, the listeners and that callback only record into fixture members, which the tests then
 * compare. Edits to the configuration must come before start(), which installs it, while the
 * server's reply may be swapped later to steer a retry.
 */
#include <gtest/gtest.h>

#include "sdk/base/QFConfig.h"
#include "sdk/base/QFVex.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFStorage.h"
#include "tests/sdk/base/SdkConfigFixture.h"

using namespace QFSDK::Base;
using QFSDK::Event::makeCallBack;
using QFSDK::Event::QFEvent;
using QFSDK::Event::QFSDKEventDispatcher;
using platform::Json;
using testing_support::runFramesUntil;

namespace {

struct Report {
  std::optional<std::string> reply, failMsg;
};

class RemoteConfig : public sdk_test::SdkConfigTest {
 protected:
  // The hook and listeners are in place before startWork, because a closed service settles inside
  // that call and later registration could miss what it announces. The text callback is added
  // afterwards and is still answered when settling has already happened.
  void start() {
    install();
    QFVex::setReportHook([this](const std::optional<std::string>& r, const std::optional<std::string>& f) {
      reports.push_back({r, f});
    });
    auto& bus = QFSDKEventDispatcher::getInstance();
    bus.addEventListener("/sdk/vex_will_change", 1, makeCallBack([this](QFEvent&) { events.push_back("will"); }));
    bus.addEventListener("/sdk/vex_did_change", 1, makeCallBack([this](QFEvent&) { events.push_back("did"); }));
    QFVex::startWork();
    QFVex::getTrimVexString([this](const std::string& text) {
      ++settledCalls;
      settledWith = text;
    });
  }
  // Runs two more frames after the settle callback, so the counts are read slightly later than the
  // first call. Returns false if the callback did not come in time.
  bool waitSettled() {
    bool ok = runFramesUntil([&] { return settledCalls > 0; });
    runFrames(2);
    return ok;
  }

  std::vector<Report> reports;
  std::vector<std::string> events;
  int settledCalls = 0;
  std::string settledWith;
};

TEST_F(RemoteConfig, RequestCarriesGameVersionChannelAndDeviceIdInOrder) {
  start();
  ASSERT_TRUE(waitSettled());
  // The request handler writes lastQuery under this mutex.
  std::lock_guard lock(m);
  std::string uid = QFSDK::Tools::QFUserDevice::uuid();
  EXPECT_EQ(lastQuery, "/h5/getdata/?gameid=g-test&version=1.0&qudao=chn-test&uid=" + uid);
  // 36 characters of id, one underscore and the eight of "chn-test" make 45.
  EXPECT_EQ(uid.size(), 36u + 1 + 8) << uid;
  EXPECT_EQ(uid.substr(36), "_chn-test");
}

TEST_F(RemoteConfig, LocalDefaultAndReplyMergeByKeyPrefix) {
  // The reply wins over the default for the same key, so i_first ends as 8, not 5. The number 7
  // under i_second is left out although the prefix fits, while the text " [1] " is parsed into an
  // array despite its spaces.
  config["t_sdk_vex_default_vex"] = {{"i_first", "5"}, {"s_name", "local text"}, {"i_second", 7}, {"o_keep", " [1] "}};
  setVexReply(200, Json({{"code", 1},
                         {"i_first", "8"},
                         {"o_list", "[\"a\",2]"},
                         {"i_bad", "12x"},
                         {"i_huge", "99999999999"},
                         {"t_bad", "{oops"},
                         {"x", "short key"},
                         {"s_flag", true}})
                       .dump());
  start();
  ASSERT_TRUE(waitSettled());
  Json merged = platform::codec::parseJson(QFVex::mergeJsonString());
  // A value survives only if its text converts to the type its prefix asks for: "12x" is no
  // integer, 99999999999 exceeds 32 bits, and true under s_ is not text. The key "x" has no prefix
  // and keeps its text, and code is not merged.
  struct Case {
    const char* key;
    Json expected;  // null: left out
  } cases[] = {
      {"i_first", 8},           {"s_name", "local text"}, {"i_second", nullptr}, {"o_keep", Json::array({1})},
      {"o_list", {"a", 2}},     {"i_bad", nullptr},       {"i_huge", nullptr},   {"t_bad", nullptr},
      {"x", "short key"},       {"s_flag", nullptr},      {"code", nullptr},
  };
  for (auto& c : cases) {
    if (c.expected.is_null())
      EXPECT_FALSE(merged.contains(c.key)) << c.key;
    else
      EXPECT_EQ(merged.value(c.key, Json()), c.expected) << c.key;
  }
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "QFSDK/Base/QFVex: conversion fail: key:i_bad value:12x"));
  EXPECT_TRUE(logs.contains("conversion fail: key:t_bad value:{oops"));
  EXPECT_EQ(QFVex::GetJsonData("o_list"), Json({"a", 2}));
  EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].reply.has_value());
  EXPECT_FALSE(reports[0].failMsg.has_value());
}

TEST_F(RemoteConfig, CodeMinusOneIsRefusedWithoutRetry) {
  // Only the number -1 refuses: the text "-1" in the last case is merged like an ordinary reply,
  // giving i_x the value 1. Without a mess entry the failure message falls back to "code == -1".
  struct Case {
    std::string body;
    bool refused;
    std::string failMsg;
  } cases[] = {
      {R"({"code":-1,"mess":"no such game","i_x":"1"})", true, "no such game"},
      {R"({"code":-1,"i_x":"1"})", true, "code == -1"},
      {R"({"code":"-1","i_x":"1"})", false, ""},
  };
  for (auto& c : cases) {
    // Each case needs a fresh start, so platform state is reset, logging is switched on again and
    // the recorded results are cleared before start() runs once more.
    platform::resetAllForTests();
    QFSDK::Tools::QFLog::setDebug(true);
    reports.clear();
    events.clear();
    settledCalls = 0;
    config["t_sdk_vex_default_vex"] = Json::object();
    setVexReply(200, c.body);
    start();
    ASSERT_TRUE(waitSettled()) << c.body;
    ASSERT_EQ(reports.size(), 1u) << c.body;
    if (c.refused) {
      EXPECT_EQ(reports[0].failMsg, c.failMsg);
      EXPECT_FALSE(reports[0].reply.has_value());
      EXPECT_TRUE(events.empty()) << "nothing merged";
      EXPECT_EQ(QFVex::mergeJsonString(), "{}");
    } else {
      EXPECT_EQ(events.size(), 2u);
      EXPECT_EQ(QFVex::getIntValue("i_x", 0), 1);
    }
    EXPECT_FALSE(QFVex::Instance().retryScheduled()) << c.body;
  }
}

TEST_F(RemoteConfig, FailureSettlesAndSchedulesExactlyOneRetryThirtySecondsLater) {
  config["t_sdk_vex_default_vex"] = {{"s_default", "d"}};
  setVexReply(500, "oops");
  start();
  ASSERT_TRUE(waitSettled());
  EXPECT_EQ(settledCalls, 1);
  EXPECT_EQ(settledWith, R"({"s_default":"d"})") << "the local default answers the version report";
  EXPECT_EQ(vexRequests(), 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].failMsg.value_or("").find("500"), std::string::npos);
  EXPECT_TRUE(logs.contains("QFSDK/Base/QFVex: bulk fail."));

  // Stops short of the thirty seconds to show that nothing is sent early; the frames run next
  // carry the clock past the limit.
  runSeconds(29.0f);
  EXPECT_EQ(vexRequests(), 1);
  EXPECT_EQ(platform::ui::TimerService::inst().count(), 1) << "one retry timer, no more";
  ASSERT_TRUE(runFramesUntil([&] { return vexRequests() == 2; }));
  ASSERT_TRUE(runFramesUntil([&] { return reports.size() == 2; }));
  // The second failure again schedules exactly one attempt.
  runSeconds(29.0f);
  EXPECT_EQ(vexRequests(), 2);
  ASSERT_TRUE(runFramesUntil([&] { return vexRequests() == 3; }));
  // Later attempts add reports, but the settle callback is answered only once.
  EXPECT_EQ(settledCalls, 1);
}

// A 200 status with a body that is not JSON counts as a failure: no events, a failure message and
// a scheduled retry.
TEST_F(RemoteConfig, NonJsonSuccessStillSettlesAndIsRetried) {
  setVexReply(200, "<html>gateway</html>");
  start();
  ASSERT_TRUE(waitSettled());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(QFVex::Instance().retryScheduled());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].failMsg.has_value());
}

TEST_F(RemoteConfig, LaterSuccessAnnouncesTheChange) {
  config["s_both"] = "package";
  setVexReply(503, "");
  start();
  ASSERT_TRUE(waitSettled());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(QFConfig::getStringValue("s_both"), "package");
  // Must be set before the retry fires, so that the second request gets the good reply.
  setVexReply(200, R"({"code":1,"s_both":"remote"})");
  runSeconds(29.5f);
  ASSERT_TRUE(runFramesUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
  EXPECT_EQ(QFConfig::getStringValue("s_both"), "remote") << "the package configuration re-merged first";
  EXPECT_FALSE(QFVex::Instance().retryScheduled());
  EXPECT_EQ(settledCalls, 1);
}

TEST_F(RemoteConfig, ClosedServiceAnswersAtOnceWithTheLocalDefault) {
  config["s_common_close_vex"] = true;
  config["t_sdk_vex_default_vex"] = {{"i_n", "3"}};
  start();
  EXPECT_EQ(settledCalls, 1) << "settled inside startWork";
  // The default's text "3" comes back as the number 3, so prefix conversion applies without a
  // reply too.
  EXPECT_EQ(settledWith, R"({"i_n":3})");
  runFrames(10);
  EXPECT_EQ(vexRequests(), 0);
  EXPECT_TRUE(logs.contains("QFSDK/Base/QFVex: service vex is unavailable!"));
}

}  // namespace
