/*
 * Follows the SDK manager from loading its modules to answering the game's commands. Modules are
 * created one after another, each having to report that it is done before the next is made, and
 * then the init callback runs. Commands enter as JSON texts through send or JsonAPI, and answers
 * collect in `delivered`. Answers such as those for payment and sharing wait in a queue until the
 * game reports its version, which also produces the channel information, so the usual order is
 * start, send, versionReport. The module factory is shared between tests, so classes added for one
 * test are removed again.
 */
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "sdk/base/QFModuleFactory.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "tests/sdk/base/SdkManagerFixture.h"

using namespace QFSDK::Base;
using platform::Json;
using platform::LogLevel;

namespace {

class SdkManager : public sdk_test::SdkManagerTest {};

// Index of the first log line containing `part`, or -1.
int lineOf(const platform::LogCapture& logs, const std::string& part) {
  auto texts = logs.texts();
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i].find(part) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The configured list names QFModuleCDK first, yet QFModuleDemo is created first because it is the
// preferred module. The others follow, and the closing log lines come after both.
TEST_F(SdkManager, PreferredModuleIsCreatedFirstThenTheRestThenTheClosure) {
  config["s_sdk_module_list"] = "QFModuleCDK,QFModuleDemo";
  ASSERT_TRUE(start());
  EXPECT_EQ(initResults, std::vector<bool>{true});
  auto* m = QFSdkManager::Instance();
  ASSERT_EQ(m->modules().size(), 2u);
  EXPECT_EQ(m->modules()[0]->shortName(), "QFModuleDemo");
  EXPECT_EQ(m->modules()[1]->shortName(), "QFModuleCDK");
  std::vector<std::string> order{"开始加载 module：QFModuleDemo", "加载成功 module：QFModuleDemo",
                                 "开始加载 module：QFModuleCDK",  "加载成功 module：QFModuleCDK",
                                 "全部 module 加载成功",           "QFSDK 初始化成功"};
  // Starting at -1 makes the first line count as found at index 0 or later. A missing line gives
  // -1, which is not greater than `last` and fails too.
  int last = -1;
  for (auto& line : order) {
    int at = lineOf(logs, line);
    EXPECT_GT(at, last) << line;
    last = at;
  }
  EXPECT_TRUE(QFSdkManager::getAllAdvBaseTypes().empty());
}

TEST_F(SdkManager, UnknownModuleNameWarnsAndStartUpCompletes) {
  config["s_sdk_module_list"] = "QFModuleCDK,QFModuleNope,QFModuleCDK";
  ASSERT_TRUE(start());
  EXPECT_TRUE(logs.contains(LogLevel::Warning,
                            "Module QFModuleNope does not exist in config, please check out the package configuration"));
  ASSERT_EQ(QFSdkManager::Instance()->modules().size(), 1u);  // a name given twice is made once
  EXPECT_EQ(initResults, std::vector<bool>{true});
}

// Derives from QFModuleBase and not from QFSdkModule, which is what makes it illegal. It reports
// success at once, so the test cannot be passing merely because the module was still unfinished.
class NotAnSdkModule : public QFModuleBase {
 public:
  std::string fullName() const override { return "QFSDK.Modules.QFModuleBad.QFModuleBad"; }

 protected:
  void InitModule() override { setConfigSuccess(true); }
  void OnInitModule() override {}
};

// Finishes only when told to.
class SlowModule : public QFSdkModule {
 public:
  // Points to the newest instance without owning it. It is set when the manager initialises the
  // module, so a test must have started the manager with this module before using it.
  static inline SlowModule* last = nullptr;
  std::string fullName() const override { return "QFSDK.Modules.QFModuleSlow.QFModuleSlow"; }
  void finish() { setConfigSuccess(true); }

 protected:
  // Leaves out the call to setConfigSuccess, which keeps the manager waiting at this module until
  // finish() is called.
  void InitSDKModule() override { last = this; }
  void OnInitModule() override { ++onInits; }

 public:
  // Counts how often the module was started, to show that repeated success reports start it once.
  int onInits = 0;
};

TEST_F(SdkManager, ClassThatIsNoSdkModuleIsIllegalAndSkipped) {
  QFModuleFactory::add<NotAnSdkModule>("QFSDK.Modules.QFModuleBad.QFModuleBad");
  config["s_sdk_module_list"] = "QFModuleBad,QFModuleCDK";
  bool ok = start();
  // Removed before the assertion, because a failing ASSERT leaves the function at once and the
  // class would stay registered for later tests.
  QFModuleFactory::remove("QFSDK.Modules.QFModuleBad.QFModuleBad");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "Module QFModuleBad is illegal"));
  ASSERT_EQ(QFSdkManager::Instance()->modules().size(), 1u);
}

TEST_F(SdkManager, ModuleThatIsNotDoneHoldsBackTheNextModuleAndTheStart) {
  QFModuleFactory::add<SlowModule>("QFSDK.Modules.QFModuleSlow.QFModuleSlow");
  config["s_sdk_module_list"] = "QFModuleSlow,QFModuleCDK";
  // The short limit is meant to run out: start-up cannot complete while the module is unfinished,
  // so false is the expected result.
  bool ok = start(0.2);
  EXPECT_FALSE(ok);
  // Only the slow module exists so far; QFModuleCDK must not be created while the one before it is
  // unfinished.
  EXPECT_EQ(QFSdkManager::Instance()->modules().size(), 1u);
  ASSERT_NE(SlowModule::last, nullptr);
  SlowModule::last->setConfigSuccess(false);  // false changes nothing
  EXPECT_EQ(SlowModule::last->onInits, 0);
  SlowModule::last->finish();
  SlowModule::last->finish();  // twice runs the start once
  EXPECT_EQ(SlowModule::last->onInits, 1);
  QFModuleFactory::remove("QFSDK.Modules.QFModuleSlow.QFModuleSlow");
  // No frames run after finish(), so the remaining module is created and the init callback called
  // within that call.
  EXPECT_EQ(QFSdkManager::Instance()->modules().size(), 2u);
  EXPECT_EQ(initResults, std::vector<bool>{true});
}

// With no modules there is nothing to wait for. The empty list is reported as a warning and the
// init callback still gets true, so the game is not held up.
TEST_F(SdkManager, EmptyModuleListWarnsAndStillLetsTheGameStart) {
  config["s_sdk_module_list"] = "";
  ASSERT_TRUE(start());
  EXPECT_TRUE(logs.contains(LogLevel::Warning,
                            "There are not module_list in config, please check out the package configuration"));
  EXPECT_EQ(initResults, std::vector<bool>{true});
}

TEST_F(SdkManager, BaseChannelInfoIsAnsweredAfterFiftyMillisecondsWithoutVersionReport) {
  ASSERT_TRUE(start());
  send("/c/getBaseChannelInfo", nullptr);
  runFrames(2);  // 0.033 s
  EXPECT_TRUE(delivered.empty());
  runFrames(2);  // 0.067 s
  ASSERT_EQ(paths(), std::vector<std::string>{"/c/getBaseChannelInfoResult"});
  Json expected = {{"appName", "demo"},         {"gameName", "Cavern Reborn"}, {"gameLanguage", "zh-cn"},
                   {"channelName", ""},         {"isShowLicenceInfo", true},   {"licenceInfo", "test licence"},
                   {"isShowAgeLevelInfo", false}, {"ageLevelInfo", ""}};
  // Comparing the dumped texts makes the order of the keys count as well as their values.
  EXPECT_EQ(platform::codec::dumpJson(dataOf("/c/getBaseChannelInfoResult")), platform::codec::dumpJson(expected));
}

TEST_F(SdkManager, HeldBackAnswersComeOnlyAfterTheVersionReportInSendOrder) {
  ASSERT_TRUE(start());
  send("/c/openPay", {{"payId", "p1"}});
  send("/c/openShare", {{"userData", "u"}});
  send("/c/installShortcut", Json::object());
  // Two seconds go by without an answer, which shows that the queue is opened by the version
  // report and not by time.
  runSeconds(2);
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(QFSdkManager::Instance()->pendingResponses().size(), 3u);
  versionReport();
  // The queued answers leave in the order their commands were sent, and the channel information
  // that the report itself asks for comes last.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/c/payResult", "/c/shareResult", "/c/installShortcutResult",
                                               "/c/channelInfoResult"}));
}

TEST_F(SdkManager, UnhandledCommandsAreAnsweredUnderTheirResultPath) {
  // With no modules loaded nobody listens for these commands, so each gets the manager's fallback
  // answer.
  config["s_sdk_module_list"] = "";
  ASSERT_TRUE(start());
  // The result path cannot be formed by one simple rule: "/c/openPay" loses its "open",
  // "/c/useCdkey" is answered under its own path, and "/c/exitGame" just gains "Result".
  struct Case {
    const char* cmd;
    const char* result;
  } cases[] = {{"/c/openPay", "/c/payResult"},
               {"/c/openShare", "/c/shareResult"},
               {"/c/useCdkey", "/c/useCdkey"},
               {"/c/exitGame", "/c/exitGameResult"}};
  for (auto& c : cases) send(c.cmd, Json::object());
  versionReport();
  auto got = paths();
  // Four fallback answers and the channel information that follows the version report. The loop
  // below covers the first four.
  ASSERT_EQ(got.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i], cases[i].result);
    auto d = platform::codec::parseJson(delivered[i])["data"];
    EXPECT_EQ(d["code"], 0);
    EXPECT_EQ(d["msg"], "vessel引擎暂未开通该功能，如要使用，请联系开发人员!");
  }
  int warnings = 0;
  // Adds 1 for a line that is a warning and also holds the text, so the same message at another
  // level would not count.
  for (auto& l : logs.lines()) warnings += l.level == LogLevel::Warning && l.text.find("vessel引擎暂未开通该功能") != std::string::npos;
  EXPECT_EQ(warnings, 4);
}

TEST_F(SdkManager, VersionReportBeforeStartUpWaitsForALaterOne) {
  QFModuleFactory::add<SlowModule>("QFSDK.Modules.QFModuleSlow.QFModuleSlow");
  config["s_sdk_module_list"] = "QFModuleSlow";
  // The slow module keeps start-up from completing, so the manager does not yet listen for the
  // version report sent below.
  EXPECT_FALSE(start(0.1));
  QFModuleFactory::remove("QFSDK.Modules.QFModuleSlow.QFModuleSlow");
  send("/c/setVersion", Json::object());  // no listener yet: fallback, held back
  SlowModule::last->finish();
  ASSERT_EQ(initResults, std::vector<bool>{true});
  runSeconds(1);
  // The early report is not remembered: finishing start-up does not apply it afterwards, and its
  // fallback answer stays queued.
  EXPECT_FALSE(QFSdkManager::Instance()->isSetVersion);
  EXPECT_TRUE(delivered.empty());
  versionReport();
  // The later report releases the queue first, so the fallback answer to the early one comes
  // before the channel information.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/c/setVersionResult", "/c/channelInfoResult"}));
}

TEST_F(SdkManager, ChannelPayloadHasItsKeysInOrderAndTheFixedValues) {
  config["i_sdk_pay_mode"] = 1;
  config["o_sdk_pay_info"] = Json{{"p1", 6}};
  ASSERT_TRUE(start());
  versionReport();
  Json d = dataOf("/c/channelInfoResult");
  std::vector<std::string> keys;
  for (auto& [k, v] : d.items()) keys.push_back(k);
  std::vector<std::string> expected{
      "appName", "cardType", "isPayEnabled", "payInfo", "isShareEnabled", "isSupportRecordShare",
      "isSupportInstallShortcut", "isSupportFollowOfficialAccount", "isSupportFavoriteGuide", "qfsdkVersion",
      "packageVersion", "vexChannelId", "vexInfo", "uuid", "gameLanguage", "isThirdExit", "isAbout", "isMoreGame",
      "isQFMoreGame", "sdcardPath", "isShowUrlAdIcon", "cdkChannelId", "isJumpLeisureEnabled", "isUseSdkRank",
      "isSupportClipboardData", "isSupportFindMinigames", "findMinigamesImageUrl", "isSupportRecommendationBtn",
      "is4399Watermark", "referenceBannerHeight", "channelUserId", "isNewUser", "loginDays",
      "isSupportChannelMoreGameBox", "isSupportChannelBlockAd", "isSupportJumpList", "isSupportSubscribe",
      "isSupportGridAd", "isSupportVideoRank", "customerServiceInfo", "isSupportContentSecurityCheck",
      "appIdOrPkgName", "isSupportVibrate", "isSupportOpenUrl"};
  // The whole list is compared in order, so adding, dropping or moving a key of the payload fails
  // here and needs this list changed with it.
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(d["appName"], "demo");
  EXPECT_EQ(d["isPayEnabled"], true);   // demo channel and package both on
  EXPECT_EQ(d["isShareEnabled"], false);  // the package leaves sharing off
  EXPECT_EQ(d["payInfo"], (Json{{"p1", 6}}));
  EXPECT_EQ(d["qfsdkVersion"], "1.0.0-test");
  EXPECT_EQ(d["packageVersion"], "0.1.0-test");
  EXPECT_EQ(d["vexChannelId"], "chn-test");
  // `vexInfo` is a JSON text inside the payload, not a nested object; without remote values it is
  // the text of an empty object.
  EXPECT_EQ(d["vexInfo"], "{}");
  // Just the ending is checked, since the part before the channel id is not fixed.
  EXPECT_TRUE(d["uuid"].get<std::string>().ends_with("_chn-test"));
  EXPECT_EQ(d["customerServiceInfo"], Json::array());
  EXPECT_EQ(d["referenceBannerHeight"], 0);
  EXPECT_EQ(d["loginDays"], 0);
  EXPECT_EQ(d["sdcardPath"], "");
  for (const char* k : {"isThirdExit", "isAbout", "isMoreGame", "isQFMoreGame", "isSupportVibrate", "isSupportOpenUrl",
                        "isSupportJumpList", "isNewUser"})
    EXPECT_EQ(d[k], false) << k;
}

TEST_F(SdkManager, ChannelResultWaitsForTheRemoteConfigurationAndCarriesIt) {
  // Leaves the remote configuration open, so the manager has to fetch it before it can answer the
  // version report.
  config["s_common_close_vex"] = false;
  setVexReply(200, R"({"code":1,"s_title":"remote"})");
  ASSERT_TRUE(start());
  versionReport();
  // The answer does not come with the version report itself. dataOf gives null until it arrives,
  // so the wait ends at its delivery.
  ASSERT_TRUE(testing_support::runFramesUntil([this] { return !dataOf("/c/channelInfoResult").is_null(); }, 5));
  // Two parses are needed: one for the delivered answer and one for the JSON text that `vexInfo`
  // carries.
  EXPECT_EQ(platform::codec::parseJson(dataOf("/c/channelInfoResult")["vexInfo"].get<std::string>())["s_title"],
            "remote");
}

TEST_F(SdkManager, ManagerAnswersStatisticsAdStateAndAdsWithoutTheDemoModule) {
  config["s_sdk_module_list"] = "QFModuleCDK";
  ASSERT_TRUE(start());
  versionReport();
  // Drops the channel information, so index 0 below is the answer to the first command sent here.
  delivered.clear();
  // The first array entry is the statistics type. "levelStart" is accepted with code 1, while the
  // unknown type that follows is still answered, with code 0.
  send("/c/postBulkstat", Json::array({"levelStart", "1", "reason", "1"}));
  send("/c/postBulkstat", Json::array({"noSuchType"}));
  send("/c/getAdvState", {{"advIds", {"a", "b"}}, {"userData", "u"}});
  send("/c/openAdv", {{"advId", "video1"}, {"userData", "ud"}, {"type", "t"}});
  send("/c/closeAdv", {{"advId", "video1"}, {"closeType", 1}});
  send("/c/clickNativeAdv", {{"advId", "n1"}, {"tag", "t1"}});
  // Some answers are not given at once, so time has to pass before the list is compared.
  runSeconds(0.3f);
  ASSERT_EQ(paths(), (std::vector<std::string>{"/c/postBulkstatResult", "/c/postBulkstatResult",
                                               "/c/getAdvStateResult", "/c/openAdvResult", "/c/closeAdvResult",
                                               "/c/clickNativeAdvResult"}));
  auto at = [&](size_t i) { return platform::codec::parseJson(delivered[i])["data"]; };
  EXPECT_EQ(at(0), (Json{{"code", 1}, {"msg", "success"}}));
  EXPECT_EQ(at(1), (Json{{"code", 0}, {"msg", "failed"}}));
  EXPECT_EQ(at(2), (Json{{"states", {{"a", 1}, {"b", 1}}}, {"userData", "u"}}));
  // No module supplies ads: the request fails, without type and reward type, and no reward follows.
  EXPECT_EQ(at(3), (Json{{"code", 0}, {"msg", "失败"}, {"advId", "video1"}, {"tag", "video1"}, {"userData", "ud"}}));
  // Fields the command left out are filled in: `tag` takes the ad id and `userData` becomes empty.
  // The native ad click below did send a tag, and it keeps "t1".
  EXPECT_EQ(at(4), (Json{{"code", 1}, {"msg", "成功"}, {"advId", "video1"}, {"tag", "video1"}, {"userData", ""}}));
  EXPECT_EQ(at(5), (Json{{"code", 1}, {"msg", "成功"}, {"advId", "n1"}, {"tag", "t1"}, {"userData", ""}}));
}

TEST_F(SdkManager, MalformedCommandsAndFailingListenersAreLoggedAndAnsweredWithNothing) {
  ASSERT_TRUE(start());
  // The listener throws on purpose. The exception must end in an error log line, and later
  // commands must still be handled.
  QFSDK::Event::QFSDKEventDispatcher::getInstance().addEventListener(
      "/c/explode", 5, QFSDK::Event::makeCallBack([](QFSDK::Event::QFEvent&) { throw std::runtime_error("boom"); }));
  for (const char* text : {"not json", "[1,2]", R"({"data":{}})", R"({"cmd":"/c/openPay"})", R"({"cmd":7,"data":{}})"})
    QFSdkManager::JsonAPI(text);
  send("/c/explode", Json::object());
  versionReport();
  EXPECT_EQ(paths(), std::vector<std::string>{"/c/channelInfoResult"});
  // Five texts were sent but four are counted. Those four parse and have the wrong shape: an
  // array, no `cmd`, no `data`, and a `cmd` that is a number. "not json" does not parse at all and
  // is looked for separately below.
  EXPECT_EQ(logs.count("请求数据不合法: "), 4);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "boom"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "not json"));
}

TEST_F(SdkManager, CloudDataNeverReachesTheLogAndLongTextsAreCut) {
  ASSERT_TRUE(start());
  // The marker stands at the very front, so even a text cut short for the log would still show it.
  std::string secret = "SAVE-" + std::string(2000, 'x');
  send("/c/setUserCloudStorage", {{"data", secret}, {"userData", ""}});
  // A payload of 3000 characters that may be logged, to check the cutting: a line holding it whole
  // would break the limit of 700.
  send("/c/openPay", {{"payId", std::string(3000, 'p')}});
  runSeconds(0.2f);
  for (auto& line : logs.texts()) {
    // On failure just the first 80 characters are printed, which keeps the test output readable.
    EXPECT_EQ(line.find("SAVE-"), std::string::npos) << line.substr(0, 80);
    EXPECT_LT(line.size(), 700u);
  }
  // The manager keeps its own record of the traffic beside the log, and the cloud data must stay
  // out of that too.
  for (auto& entry : QFSdkManager::Instance()->communicationLog())
    EXPECT_EQ(entry["log"].get<std::string>().find("SAVE-"), std::string::npos);
}

TEST_F(SdkManager, ListenersAreRegisteredOnceHoweverOftenInitAndTheVersionReportCome) {
  ASSERT_TRUE(start());
  // A second Init on a running manager must call its callback again without loading modules or
  // adding listeners a second time.
  QFSdkManager::Init([this](bool ok) { initResults.push_back(ok); },
                     [this](const std::string& t) { delivered.push_back(t); });
  ASSERT_TRUE(testing_support::runFramesUntil([this] { return initResults.size() == 2; }, 5));
  versionReport();
  versionReport();
  // Cleared after both version reports, so only the answers to what is sent next are counted.
  delivered.clear();
  send("/c/getBaseChannelInfo", nullptr);
  send("/c/openPay", Json::object());
  QFSDK::Event::QFSDKEventDispatcher::getInstance().dispatchEvent("/sdk/vex_did_change");
  runSeconds(0.3f);
  auto got = paths();
  // The basic channel information comes after a delay and the others may overtake it, so the paths
  // are sorted. A listener registered twice would still show, as a repeated path.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"/c/getBaseChannelInfoResult", "/c/payResult", "/c/vexInfoResult"}));
  EXPECT_EQ(QFSdkManager::Instance()->modules().size(), 2u);
}

TEST_F(SdkManager, FocusChangesBecomeGamePauseAndResumeEvents) {
  ASSERT_TRUE(start());
  std::vector<std::string> seen;
  auto& bus = QFSDK::Event::QFSDKEventDispatcher::getInstance();
  for (const char* e : {"/sdk/onGamePause", "/sdk/onGameResume"})
    bus.addEventListener(e, 9, QFSDK::Event::makeCallBack([&seen](QFSDK::Event::QFEvent& ev) { seen.push_back(ev.eventName); }));
  // Called directly in place of a real window change. No frame runs before the check, so the
  // events have to be sent within these calls.
  QFSdkManager::Instance()->OnApplicationFocus(false);
  QFSdkManager::Instance()->OnApplicationFocus(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"/sdk/onGamePause", "/sdk/onGameResume"}));
  EXPECT_TRUE(logs.contains("进入后台"));
  EXPECT_TRUE(logs.contains("进入前台"));
}

}  // namespace
