/*
 * Drives the facade with a fake SDK on the other side of the bridge, checking both the requests it
 * sends and what it does with the answers. Remote configuration text is laid over the static
 * fields of vex_db, converted to each field's type, after which the ad tables are rebuilt and
 * SDK_VEX_CHANGED is sent. The channel result takes the same path after setting its own switches,
 * and only then sets isChnResult. The remaining tests cover language choice, cloud copies and
 * purchase results held until start-up ends. The `order` log shared by the tests shows the
 * sequence of these steps.
 */
#include "channel/facade/mgrSdk.h"

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/bridge/SdkBridge.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "platform/codec/Json.h"
#include "platform/scene/GameObject.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

namespace {

using db::vex_db;
using Json = platform::Json;

// Fixture with a fake SDK, a facade component on an object, and a log of rebuilds and change
// messages in the order they happen.
class mgrSdkTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk = testing_support::FakeSdkBridge::install();
    SdkBridge::init();
    entry = platform::GameObject::create("Main");
    entry->addComponent<mgrSdk>();
    // Replaces the rebuild hook with a recorder, so a test sees when the tables would be rebuilt
    // without needing real ad tables.
    mgrSdk::rebuildAdTables = [this] { order.push_back("rebuild"); };
    // Notes whether isChnResult was already set when the message went out. That is how the
    // channel-result test tells a mark set before the message from one set after it.
    QFEventDispatcher::RegisterEvent("SDK_VEX_CHANGED", &listener, [this](const std::any&) {
      order.push_back("changed:" + std::string(mgrSdk::isChnResult ? "chn" : "-"));
    });
    // Requests made while the facade was being set up are dropped, so a test can count its own
    // from zero.
    sdk->requests.clear();
  }

  // An SDK answer as the channel sends it.
  void answer(const std::string& cmd, const Json& data) {
    Json envelope = Json::object();
    envelope["cmd"] = cmd;
    envelope["data"] = data;
    sdk->sendToGame(platform::codec::dumpJson(envelope));
  }
  // Applies remote values directly, without a channel answer, so isChnResult is not involved.
  void vex(const Json& remote) { mgrSdk::hotfixVex_V6(platform::codec::dumpJson(remote)); }

  std::shared_ptr<testing_support::FakeSdkBridge> sdk;
  platform::Ptr<platform::GameObject> entry;
  CommonLisener listener;
  std::vector<std::string> order;
};

// The type of the vex_db field decides the conversion, not the type of the JSON value. Values set
// earlier in the test matter, since each step must visibly change the field.
TEST_F(mgrSdkTest, RemoteValuesOverwriteFieldsByTheirType) {
  vex({{"ad_inst_cd", "2.5"}});
  EXPECT_FLOAT_EQ(vex_db::ad_inst_cd, 2.5f);
  vex({{"ad_inst_cd", 3}});
  EXPECT_FLOAT_EQ(vex_db::ad_inst_cd, 3.0f);
  // Text that is no number gives 0 and does not keep the earlier 3, and it counts as a value, so
  // no warning follows.
  vex({{"ad_inst_cd", "fast"}});
  EXPECT_FLOAT_EQ(vex_db::ad_inst_cd, 0.0f);

  // Lists are split at semicolons. An unreadable part becomes 0 and keeps its place, so "30;60;x"
  // gives 30, 60, 0. A lone number makes a list of one, and empty text clears the list.
  vex({{"ad_video_cds", "30;60;x"}});
  EXPECT_EQ(vex_db::ad_video_cds, (vex_db::Ints{30, 60, 0}));
  vex({{"ad_video_cds", 7}});
  EXPECT_EQ(vex_db::ad_video_cds, (vex_db::Ints{7}));
  vex({{"ad_video_cds", ""}});
  EXPECT_TRUE(vex_db::ad_video_cds.empty());

  vex({{"open_cdkey", "abc"}});
  EXPECT_EQ(vex_db::open_cdkey, 0);
  vex({{"open_cdkey", 1}});
  EXPECT_EQ(vex_db::open_cdkey, 1);
  // A fraction is not cut down to 2. The integer field falls from 1 to 0, as with unreadable text.
  vex({{"open_cdkey", 2.5}});
  EXPECT_EQ(vex_db::open_cdkey, 0);

  vex({{"hide_map", "3;5"}});
  EXPECT_EQ(vex_db::hide_map, (vex_db::Strings{"3", "5"}));
  vex({{"game_notice", "hello"}});
  EXPECT_EQ(vex_db::game_notice, "hello");
  vex({{"isThirdExit", true}});
  EXPECT_TRUE(vex_db::isThirdExit);
  EXPECT_FALSE(logs.contains(platform::LogLevel::Warning, "解析vex字段"));
}

// In contrast to unreadable text, a value of the wrong JSON kind leaves its field as it was and
// logs a warning naming the key. Null fits none of the field types tried here, and a boolean takes
// neither "true" nor 1.
TEST_F(mgrSdkTest, ValuesThatDoNotFitWarnAndLeaveTheFieldAlone) {
  vex_db::game_notice = "keep";
  vex_db::isThirdExit = false;
  vex_db::open_cdkey = 1;
  vex_db::ad_video_cds = {1, 2};
  struct Case {
    const char* key;
    Json value;
  } cases[] = {
      {"game_notice", 5},      {"game_notice", nullptr},  {"isThirdExit", "true"}, {"isThirdExit", 1},
      {"isThirdExit", nullptr}, {"open_cdkey", nullptr},  {"ad_video_cds", nullptr}, {"ad_video_cds", Json::array({4})},
  };
  for (const auto& c : cases) {
    logs.clear();
    Json remote = Json::object();
    remote[c.key] = c.value;
    remote["ad_banner_refresh_cd"] = 42;  // still applied next to the bad one
    // Set back to 10 for each case, so the 42 found afterwards must come from this round and
    // proves that one bad key does not stop the others.
    vex_db::ad_banner_refresh_cd = 10;
    vex(remote);
    EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, std::string("解析vex字段[") + c.key + "]失败"))
        << c.key << " " << c.value.dump();
    EXPECT_EQ(vex_db::ad_banner_refresh_cd, 42) << c.key;
  }
  EXPECT_EQ(vex_db::game_notice, "keep");
  EXPECT_FALSE(vex_db::isThirdExit);
  EXPECT_EQ(vex_db::open_cdkey, 1);
  EXPECT_EQ(vex_db::ad_video_cds, (vex_db::Ints{1, 2}));
}

// Keys match by exact case: "Open_cdkey" is unknown, so open_cdkey stays at 1. Unknown keys are
// ignored silently, unlike known keys with values that do not fit.
TEST_F(mgrSdkTest, UnknownKeysChangeNothingAndLogNothing) {
  logs.clear();
  vex({{"no_such_field", 5}, {"Open_cdkey", 0}});
  EXPECT_EQ(vex_db::open_cdkey, 1);
  EXPECT_FALSE(logs.contains(platform::LogLevel::Warning, ""));
  EXPECT_FALSE(logs.contains(platform::LogLevel::Error, ""));
}

// Null, empty, broken and non-object text all change no field, yet still rebuild and announce
// once. Listeners can therefore wait for the message whatever the remote text was like.
TEST_F(mgrSdkTest, EveryOverwriteRebuildsAdTablesThenSendsChangedOnce) {
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("{broken"),
        std::optional<std::string>("[1]"), std::optional<std::string>(R"({"open_cdkey":0})")}) {
    order.clear();
    mgrSdk::hotfixVex_V6(text);
    EXPECT_EQ(order, (std::vector<std::string>{"rebuild", "changed:-"})) << text.value_or("(null)");
  }
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "hot fix vex [{broken] error:"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "hot fix vex [[1]] error:"));
  EXPECT_TRUE(logs.contains("---> hotfixVex_V6"));
}

TEST_F(mgrSdkTest, VersionReportSendsAnEmptyRecord) {
  mgrSdk::setVersion();
  auto sent = sdk->requestsOf("/c/setVersion");
  ASSERT_EQ(sent.size(), 1u);
  // Fields without a value are sent as explicit nulls and are not left out.
  EXPECT_EQ(sent[0]["data"].dump(), R"({"patchChannel":null,"patchPid":null,"patchHash":null})");
  EXPECT_FALSE(mgrSdk::isChnResult);
}

TEST_F(mgrSdkTest, ChannelResultAppliesSwitchesThenRemoteValuesThenMarksTheResult) {
  vex_db::isPayEnabled = true;
  Json data = {{"isThirdExit", false},
               {"isShareEnabled", true},
               {"isPayEnabled", false},
               {"isShowAgeLevelInfo", true},
               {"ageLevelInfo", "8+"},
               {"appName", "QQ_Mini"},
               {"uuid", "u-42"},
               {"jumpInfo", Json::array({{{"index", "g1"}, {"url", "http://x/i.png"}}})},
               {"vexInfo", R"({"isThirdExit":true,"open_cdkey":"0"})"}};
  // isThirdExit is false among the channel's switches but true inside vexInfo, so the final value
  // shows that the remote text is applied last. The name "QQ_Mini" is stored in lower case.
  answer("/c/channelInfoResult", data);
  EXPECT_TRUE(mgrSdk::isChnResult);
  // The remote switch beats the channel's own.
  EXPECT_TRUE(vex_db::isThirdExit);
  EXPECT_TRUE(vex_db::isShareEnabled);
  EXPECT_FALSE(vex_db::isPayEnabled);
  EXPECT_TRUE(vex_db::isShowAgeLevelInfo);
  EXPECT_EQ(vex_db::ageLevelInfo, "8+");
  EXPECT_EQ(vex_db::open_cdkey, 0);
  EXPECT_EQ(mgrSdk::h5_channel, "qq_mini");
  EXPECT_EQ(mgrSdk::uuid, "u-42");
  ASSERT_EQ(mgrSdk::_testJumpInfo.size(), 1u);
  EXPECT_EQ(mgrSdk::_testJumpInfo[0].index, "g1");
  // The splash may go on only after the overwrite and its message.
  EXPECT_EQ(order, (std::vector<std::string>{"rebuild", "changed:-"}));

  // A second result re-applies everything; the mark stays.
  order.clear();
  // The second result has no vexInfo, so the channel's own false now stands. An empty appName
  // keeps the old channel name, while a missing uuid clears the stored one. The message now reads
  // "chn" because the mark is already set.
  answer("/c/channelInfoResult", {{"isThirdExit", false}, {"appName", ""}});
  EXPECT_FALSE(vex_db::isThirdExit);
  EXPECT_TRUE(mgrSdk::isChnResult);
  EXPECT_EQ(mgrSdk::h5_channel, "qq_mini");
  EXPECT_EQ(mgrSdk::uuid, std::nullopt);
  EXPECT_EQ(order, (std::vector<std::string>{"rebuild", "changed:chn"}));
}

TEST_F(mgrSdkTest, SeparateRemoteConfigurationArrivesBeforeOrAfterTheChannelResult) {
  answer("/c/vexInfoResult", {{"vexInfo", R"({"free_adv_count":9})"}});
  EXPECT_EQ(vex_db::free_adv_count, 9);
  EXPECT_FALSE(mgrSdk::isChnResult);
  answer("/c/vexInfoResult", {{"vexInfo", nullptr}});
  // Two answers with two steps each make four entries, so a null vexInfo also rebuilds and
  // announces while free_adv_count keeps its 9.
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(vex_db::free_adv_count, 9);
}

TEST_F(mgrSdkTest, BaseChannelInfoIsKeptAndPicksTheLanguage) {
  mgrSdk::getBaseChannelInfo();
  ASSERT_EQ(sdk->requestsOf("/c/getBaseChannelInfo").size(), 1u);
  EXPECT_TRUE(sdk->requestsOf("/c/getBaseChannelInfo")[0]["data"].is_null());

  // No answer yet: English.
  EXPECT_FALSE(mgrSdk::baseChannelInfo);
  mgrLanguage::setLanguage(std::nullopt);
  EXPECT_EQ(mgrLanguage::language, Language::English);

  // Codes match exactly and by case. "zhtw" and "zh-tw" both select FanTi, while "ZH-CN" and null
  // fall back to English.
  struct Case {
    Json code;
    Language language;
  } cases[] = {
      {"zh-cn", Language::Chinese}, {"zhtw", Language::FanTi}, {"zh-tw", Language::FanTi},
      {"en", Language::English},    {"ZH-CN", Language::English}, {nullptr, Language::English},
  };
  for (const auto& c : cases) {
    answer("/c/getBaseChannelInfoResult",
           {{"gameLanguage", c.code}, {"licenceInfo", "No. 1"}, {"isSupportUserCloudStorage", true}});
    ASSERT_TRUE(mgrSdk::baseChannelInfo);
    mgrLanguage::setLanguage(mgrSdk::baseChannelInfo->gameLanguage);
    EXPECT_EQ(mgrLanguage::language, c.language) << c.code.dump();
  }
  EXPECT_EQ(mgrSdk::baseChannelInfo->licenceInfo, "No. 1");
  EXPECT_TRUE(vex_db::isSupportUserCloudStorage);
  EXPECT_TRUE(logs.contains("---> onBaseChannelInfoResult"));
}

// Both answers send the message, so a waiting listener hears of failure too. Failure carries an
// empty std::any, and its "ignored" text is not passed on, so a listener must check has_value()
// before casting.
TEST_F(mgrSdkTest, CloudCopyAnswerCarriesTheTextOnlyOnSuccess) {
  std::vector<std::any> got;
  QFEventDispatcher::RegisterEvent("SDK_GET_USER_CLOUD_STORAGE", &listener,
                                   [&](const std::any& data) { got.push_back(data); });
  mgrSdk::getUserCloudStorage();
  EXPECT_EQ(sdk->requestsOf("/c/getUserCloudStorage")[0]["data"].dump(), R"({"userData":null})");
  answer("/c/getUserCloudStorageResult", {{"code", 1}, {"data", "H4sI..."}});
  answer("/c/getUserCloudStorageResult", {{"code", 0}, {"data", "ignored"}});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(got[0]), "H4sI...");
  EXPECT_FALSE(got[1].has_value());

  mgrSdk::setUserCloudStorage("copy");
  EXPECT_EQ(sdk->requestsOf("/c/setUserCloudStorage")[0]["data"].dump(), R"({"data":"copy","userData":null})");
}

TEST_F(mgrSdkTest, PurchaseResultsAreHeldBackUntilStartUpEnds) {
  std::vector<std::string> paid;
  QFEventDispatcher::RegisterEvent("SDK_PAY_GOODS_SUC", &listener,
                                   [&](const std::any& data) { paid.push_back(std::any_cast<std::string>(data)); });
  // Successful results wait in order of arrival, and the failed "9" is dropped. startAllLaterMsg
  // delivers "2" and "5".
  answer("/c/prePayResult", {{"code", 1}, {"userData", "2"}});
  answer("/c/prePayResult", {{"code", 0}, {"userData", "9"}});
  answer("/c/prePayResult", {{"code", 1}, {"userData", "5"}});
  EXPECT_TRUE(paid.empty());
  mgrSdk::startAllLaterMsg();
  EXPECT_EQ(paid, (std::vector<std::string>{"2", "5"}));
  // The second call repeats nothing, because the queue was emptied by the first. From then on a
  // result is announced at once, as "7" shows.
  mgrSdk::startAllLaterMsg();
  answer("/c/prePayResult", {{"code", 1}, {"userData", "7"}});
  EXPECT_EQ(paid, (std::vector<std::string>{"2", "5", "7"}));
}

}  // namespace
