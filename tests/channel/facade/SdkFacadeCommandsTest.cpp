// The facade's channel commands against a fake SDK: what each call sends, and what each answer
// turns into (messages, tips, save-record entries, grants, the payment wait indicator); the quit
// question's text and the review prompt's once-ever rule.
#include <any>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "channel/sdk/mgrChannel.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/build_config.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ManagerFixture.h"

namespace {

using db::vex_db;
using platform::Json;
using Grant = std::tuple<std::string, int, int>;

// Records what the facade puts out: events as names and payloads, grants through the replaced
// addItem hook, and requests in the fake SDK. `messages[i]` and `payloads[i]` belong to the same
// event, so the two vectors are filled and cleared together. Answers are handled before `answer`
// returns, so a test can check their effects on the next line.
class SdkFacadeCommands : public testing_support::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    initRecord();
    SdkBridge::init();
    entry = platform::GameObject::create("Main");
    entry->addComponent<mgrSdk>();
    mgrSdk::addItem = [this](const std::string& id, int count, int reason) { grants.emplace_back(id, count, reason); };
    // An event that is not in this list leaves `messages` unchanged, so the exact comparisons
    // below say nothing about it. Add an id here before testing for it.
    for (const char* id : {"UI_SHOW_TIP", "SDK_INSTALL_SHORTCUT_SUC", "SDK_GET_SHORTCUT_STATE_SUC", "SDK_SHARE_SUC",
                           "SDK_SHARE_FAIL", "SDK_OPEN_JUMP_RESULT", "SDK_JUMP_GAME_SUC", "SDK_JUMP_GAME_REWARD",
                           "GET_STORE_PRICE_SUC", "SDK_PAY_GOODS_SUC"})
      QFEventDispatcher::RegisterEvent(id, &listener, [this, name = std::string(id)](const std::any& payload) {
        messages.push_back(name);
        payloads.push_back(payload);
      });
    // Drops whatever set-up itself sent, so the request checks see just the test's own calls.
    sdk->requests.clear();
  }
  void TearDown() override {
    // The callbacks write to this fixture's members, so they are taken out before the fixture goes
    // away.
    QFEventDispatcher::RemoveEvent(&listener);
    ManagerTest::TearDown();
  }

  void answer(const std::string& cmd, const Json& data) {
    // Goes out as text, so each answer passes through the real parsing and the typed record as
    // well as the handler.
    sdk->sendToGame(platform::codec::dumpJson(Json{{"cmd", cmd}, {"data", data}}));
  }
  // The data of the only request sent with this path.
  Json sentData(const std::string& cmd) {
    auto sent = sdk->requestsOf(cmd);
    EXPECT_EQ(sent.size(), 1u) << cmd;
    // A request whose data is null and a request that was not sent both give a null Json; the
    // count expectation above tells them apart.
    return sent.empty() ? Json() : sent[0]["data"];
  }
  std::vector<std::string> tips() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < messages.size(); ++i)
      if (messages[i] == "UI_SHOW_TIP") out.push_back(std::any_cast<std::string>(payloads[i]));
    return out;
  }
  // Returns the payload of the first event with this name, so call clear() between answers that
  // raise the same one. T must be the exact type that was sent, otherwise any_cast throws. With no
  // such event the test is marked as failed and a default T comes back.
  template <class T>
  T payloadOf(const std::string& message) const {
    for (size_t i = 0; i < messages.size(); ++i)
      if (messages[i] == message) return std::any_cast<T>(payloads[i]);
    ADD_FAILURE() << "no " << message;
    return T{};
  }
  void clear() {
    messages.clear();
    payloads.clear();
    grants.clear();
    logs.clear();
  }
  // The indicator counts as shown while Director lists a wait under this name.
  static bool waiting() { return Director::waitRouters().count("WAIT_PAY_GOODS_RESULT") > 0; }

  platform::Ptr<platform::GameObject> entry;
  CommonLisener listener;
  std::vector<std::string> messages;
  std::vector<std::any> payloads;
  std::vector<Grant> grants;
};

TEST_F(SdkFacadeCommands, ShortcutInstallCountsCodesOneAndTwoAsAdded) {
  mgrSdk::installShortcut(std::nullopt);
  EXPECT_EQ(sentData("/c/installShortcut").dump(), R"({"userData":null})");

  struct Case {
    int code;
    bool added;
  } cases[] = {{3, false}, {0, false}, {2, true}, {1, true}};
  // The failing codes run before the first success, so a shortcut already marked as added cannot
  // hide a wrong result for them.
  for (const auto& c : cases) {
    clear();
    answer("/c/installShortcutResult", {{"code", c.code}, {"msg", "refused"}, {"userData", "u"}});
    EXPECT_EQ(mgrSdk::isInstallShortcut(), c.added) << c.code;
    EXPECT_EQ(messages, c.added ? std::vector<std::string>{"SDK_INSTALL_SHORTCUT_SUC"} : std::vector<std::string>{})
        << c.code;
    EXPECT_EQ(logs.contains(platform::LogLevel::Warning, "添加到桌面失败:refused"), !c.added) << c.code;
  }
  EXPECT_EQ(payloadOf<std::string>("SDK_INSTALL_SHORTCUT_SUC"), "u");
  EXPECT_EQ(saved("RECORD_INSTALL_SHORTCUT"), "1");
}

TEST_F(SdkFacadeCommands, ShortcutStateAnswerSetsTheSupportWhateverItsCode) {
  // Turns the support on first, so that the answer with state 0 has something to switch off.
  answer("/c/channelInfoResult", {{"isSupportInstallShortcut", true}});
  ASSERT_TRUE(vex_db::isSupportInstallShortcut);
  mgrSdk::getShortcutState(std::nullopt);
  EXPECT_EQ(sentData("/c/getShortcutState").dump(), R"({"userData":null})");

  clear();
  // Code and state are set against each other: code 1 with state 0 gives false, and code 0 with
  // state 1 gives true below. So the state decides, and the event is sent in both cases.
  answer("/c/getShortcutStateResult", {{"code", 1}, {"state", 0}, {"bHasPrompt", true}});
  EXPECT_FALSE(vex_db::isSupportInstallShortcut);
  EXPECT_EQ(messages, std::vector<std::string>{"SDK_GET_SHORTCUT_STATE_SUC"});
  EXPECT_TRUE(payloadOf<SdkStruct::ShortcutState>("SDK_GET_SHORTCUT_STATE_SUC").bHasPrompt);

  clear();
  answer("/c/getShortcutStateResult", {{"code", 0}, {"state", 1}});
  EXPECT_TRUE(vex_db::isSupportInstallShortcut);
  EXPECT_FALSE(payloadOf<SdkStruct::ShortcutState>("SDK_GET_SHORTCUT_STATE_SUC").bHasPrompt);
}

TEST_F(SdkFacadeCommands, ShareSendsOnlyTheUserDataAndAnnouncesTheOutcome) {
  mgrSdk::share("none");
  EXPECT_EQ(sentData("/c/openShare").dump(),
            R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":"none"})");
  answer("/c/shareResult", {{"code", 1}, {"userData", "none"}});
  // "again" was not passed to share(), which shows that the event's payload comes from the answer
  // and not from a remembered call.
  answer("/c/shareResult", {{"code", 0}, {"userData", "again"}});
  EXPECT_EQ(messages, (std::vector<std::string>{"SDK_SHARE_SUC", "SDK_SHARE_FAIL"}));
  EXPECT_EQ(std::any_cast<std::string>(payloads[0]), "none");
  EXPECT_EQ(std::any_cast<std::string>(payloads[1]), "again");
}

TEST_F(SdkFacadeCommands, SwitchesOfSomeFunctionGateSharingAndTheJumpReward) {
  // The first entry switches sharing, which also needs isShareEnabled, and the tenth switches the
  // jump reward. A list too short for its entry counts as off: nine entries end at index 8, so
  // there is nothing at index 9 to read.
  struct Case {
    bool shareEnabled;
    vex_db::Ints someFunction;
    bool canShare;
    bool canReward;
  } cases[] = {
      {true, {}, false, false},
      {true, {1}, true, false},
      {false, {1}, false, false},
      {true, {1, 0, 0, 0, 0, 0, 0, 0, 1}, true, false},  // nine entries: no tenth
      {true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false, true},
      {false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, false, false},
  };
  for (const auto& c : cases) {
    vex_db::isShareEnabled = c.shareEnabled;
    vex_db::some_function = c.someFunction;
    EXPECT_EQ(mgrSdk::canShare(), c.canShare) << c.someFunction.size();
    EXPECT_EQ(mgrSdk::canRewardJumpOtherGame(), c.canReward) << c.someFunction.size();
  }
}

TEST_F(SdkFacadeCommands, PromotionListAnswersReachTheViewsOrTheErrorLog) {
  // The caller gives the type and the count; the facade adds the game index itself.
  mgrSdk::openJump("single", 0);
  EXPECT_EQ(sentData("/c/openJump").dump(), R"({"gameIndex":"proj71","type":"single","count":0})");
  // The braces nest as array element, object and key with value, giving `[{"index":"g7"}]`.
  answer("/c/openJumpResult", {{"code", 1}, {"type", "single"}, {"jumpInfo", Json::array({{{"index", "g7"}}})}});
  ASSERT_EQ(messages, std::vector<std::string>{"SDK_OPEN_JUMP_RESULT"});
  auto list = payloadOf<SdkStruct::R_openJumpGame>("SDK_OPEN_JUMP_RESULT");
  ASSERT_TRUE(list.jumpInfo && list.jumpInfo->size() == 1);
  EXPECT_EQ((*list.jumpInfo)[0].index, "g7");

  clear();
  // The error line joins a fixed text, the type and the msg, which gives "reward无数据" at its end.
  // No event is sent, so a view waiting for the list hears nothing.
  answer("/c/openJumpResult", {{"code", 0}, {"type", "reward"}, {"msg", "无数据"}});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "互推列表获取失败：reward无数据"));
}

TEST_F(SdkFacadeCommands, TappingAPromotedGameOnlyLogsAndItsAnswersAreHandled) {
  mgrSdk::jumpOtherGame("g7", "single", "");
  EXPECT_TRUE(logs.contains("jumpOtherGame:g7"));
  EXPECT_TRUE(sdk->requests.empty());

  // Here userData is an object and travels as a Json tree, unlike the share and shortcut answers,
  // where it is a text.
  answer("/c/jumpOtherGameResult", {{"code", 1}, {"userData", {{"slot", 2}}}});
  EXPECT_EQ(payloadOf<Json>("SDK_JUMP_GAME_SUC").dump(), R"({"slot":2})");
  clear();
  answer("/c/jumpOtherGameResult", {{"code", 0}, {"msg", "not installed"}});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Info, "not installed"));
}

TEST_F(SdkFacadeCommands, JumpRewardGrantsOnlyTheFirstPairThenAnnounces) {
  // Each reward is a pair of item id and count. From `[[2,50],[1,5]]` the first pair becomes the
  // grant "2", 50 with reason -1, and the second is ignored. An empty list, a pair without a count
  // and a missing list grant nothing but are still announced, because the announcement depends on
  // the code. Code 0 gives neither, even with a full pair present.
  struct Case {
    Json answer;
    std::vector<Grant> grants;
    bool announced;
  } cases[] = {
      {{{"code", 1}, {"rewards", Json::array({{2, 50}, {1, 5}})}, {"userData", "u"}}, {{"2", 50, -1}}, true},
      {{{"code", 1}, {"rewards", Json::array()}}, {}, true},
      {{{"code", 1}, {"rewards", Json::array({Json::array({2})})}}, {}, true},
      {{{"code", 1}}, {}, true},
      {{{"code", 0}, {"rewards", Json::array({{2, 50}})}, {"msg", "too early"}}, {}, false},
  };
  for (const auto& c : cases) {
    clear();
    answer("/c/jumpOtherGameRewardResult", c.answer);
    EXPECT_EQ(grants, c.grants) << c.answer.dump();
    EXPECT_EQ(messages, c.announced ? std::vector<std::string>{"SDK_JUMP_GAME_REWARD"} : std::vector<std::string>{})
        << c.answer.dump();
  }
  // Works because the failing case is the last one: clear() runs at the start of each round, so
  // its warning is still in the log.
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "onJumpOtherGameRewardResult no reward:too early"));
}

TEST_F(SdkFacadeCommands, DebugBuildFakesAFailedShareHalfASecondLater) {
  build_config::DEBUG_MODE = true;
  mgrSdk::share("none");
  // The flag is global, so it is switched back at once. The faked answer was already scheduled
  // inside share() and still arrives.
  build_config::DEBUG_MODE = false;
  EXPECT_EQ(sdk->requestsOf("/c/openShare").size(), 1u);
  // 0.4 seconds is short of the half-second delay, and the further 0.2 brings the total to 0.6,
  // past it.
  runSeconds(0.4f);
  EXPECT_TRUE(messages.empty());
  runSeconds(0.2f);
  EXPECT_EQ(messages, std::vector<std::string>{"SDK_SHARE_FAIL"});
  EXPECT_EQ(std::any_cast<std::string>(payloads[0]), "none");
}

TEST_F(SdkFacadeCommands, CommandsWithoutAnswersSendTheirFixedData) {
  mgrSdk::openMoreWonderful();
  mgrSdk::openAdvancedSetting();
  mgrSdk::storePay();
  mgrSdk::openReview();
  // This command sends an empty object while the other three send null, and the difference has to
  // be kept.
  EXPECT_EQ(sentData("/c/jumpLeisureSubject").dump(), "{}");
  EXPECT_TRUE(sentData("/c/openAdvancedSetting").is_null());
  EXPECT_TRUE(sentData("/c/getDynamicPayInfo").is_null());
  EXPECT_TRUE(sentData("/c/openInviteComment").is_null());
  EXPECT_TRUE(logs.contains("---> openReview"));
}

TEST_F(SdkFacadeCommands, PriceListKeepsTheReplysOrderAndTipsEveryAnswer) {
  answer("/c/getDynamicPayInfoResult",
         {{"code", 1},
          {"msg", "ok"},
          {"payInfo", {{"2", {{"payCode", "p2"}, {"displayPrice", "¥6"}}}, {"1", {{"payCode", "p1"}}}}}});
  auto reply = payloadOf<SdkStruct::R_StorePay>("GET_STORE_PRICE_SUC");
  ASSERT_TRUE(reply.payInfo);
  // The reply lists "2" before "1", so a container that sorts its keys would turn them round and
  // fail here.
  std::vector<std::string> keys;
  for (const auto& [key, item] : *reply.payInfo) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(reply.payInfo->at("2").displayPrice, "¥6");
  EXPECT_EQ(tips(), std::vector<std::string>{"ok"});
  EXPECT_TRUE(logs.contains("获取成功"));

  clear();
  // The answer carries no msg, yet a tip is still raised. A failed payment with an empty msg,
  // tested below, raises none.
  answer("/c/getDynamicPayInfoResult", {{"code", 0}});
  EXPECT_EQ(messages, std::vector<std::string>{"UI_SHOW_TIP"});
  EXPECT_EQ(tips(), std::vector<std::string>{""});
  EXPECT_TRUE(logs.contains("获取失败"));
}

TEST_F(SdkFacadeCommands, PaymentWaitsForThePayResultWhateverItsCode) {
  // openPay puts the wait up itself, before any answer, and a payResult of either code takes it
  // down again.
  mgrSdk::openPay("p1", "2");
  EXPECT_TRUE(waiting());
  EXPECT_EQ(sentData("/c/openPay").dump(), R"({"payId":"p1","userData":"2"})");
  // A purchase the SDK reports on its own does not end the wait.
  answer("/c/prePayResult", {{"code", 1}, {"userData", "9"}});
  EXPECT_TRUE(waiting());

  answer("/c/payResult", {{"code", 0}, {"msg", "取消"}, {"userData", "2"}});
  EXPECT_FALSE(waiting());
  EXPECT_EQ(tips(), std::vector<std::string>{"取消"});
  EXPECT_TRUE(logs.contains("购买失败！！"));
  EXPECT_EQ(messages, std::vector<std::string>{"UI_SHOW_TIP"});

  clear();
  mgrSdk::openPay("p1", "2");
  // Same failure with an empty msg: the wait ends as before, but no tip is shown.
  answer("/c/payResult", {{"code", 0}, {"msg", ""}});
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(tips().empty());

  mgrSdk::openPay("p1", "2");
  // The wait is still up while the success is announced.
  bool waitingWhenPaid = false;
  // A second listener looks at the wait from inside the event, since it is already gone when
  // answer() returns. Its callback refers to locals of this test, so it is removed straight after
  // use.
  CommonLisener payListener;
  QFEventDispatcher::RegisterEvent("SDK_PAY_GOODS_SUC", &payListener, [&](const std::any&) { waitingWhenPaid = waiting(); });
  answer("/c/payResult", {{"code", 1}, {"userData", "2"}});
  QFEventDispatcher::RemoveEvent(&payListener);
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(waitingWhenPaid);
  EXPECT_EQ(payloadOf<std::string>("SDK_PAY_GOODS_SUC"), "2");
}

TEST_F(SdkFacadeCommands, QuitQuestionReadsTheShippedLanguageText) {
  ASSERT_TRUE(CfgLoader::loadText(testing_support::shippedCfgText()));
  std::vector<std::string> asked;
  // Replaces the dialog and leaves the confirm callback uncalled, so the question is recorded
  // without going on to quit.
  mgrSdk::confirmExit = [&](const std::string& question, std::function<void()>) { asked.push_back(question); };
  for (Language language : {Language::Chinese, Language::English, Language::FanTi}) {
    // The text is looked up at the time of each exitGame call, so changing the language in between
    // is enough.
    mgrLanguage::language = language;
    mgrSdk::exitGame();
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"确定退出游戏吗？", "Quit the game?", "確定退出遊戲嗎？"}));
}

TEST_F(SdkFacadeCommands, ReviewPromptIsAskedAtMostOnceEver) {
  entry->addComponent<mgrChannel>();
  // The two ends of the ratio have a fixed outcome: at 0 none of a hundred tries asks, and at 100
  // the first one does. The failed tries do not use the prompt up, so `enable` is still true
  // afterwards.
  vex_db::pop_review_ratio = 0;
  for (int i = 0; i < 100; ++i) mgrChannel::tryOpenReview();
  EXPECT_TRUE(sdk->requestsOf("/c/openInviteComment").empty());
  EXPECT_TRUE(mgrChannel::review_data.enable);

  vex_db::pop_review_ratio = 100;
  mgrChannel::tryOpenReview();
  // The ratio is still 100, so what stops this second try is `enable`, which the first one set to
  // false and saved.
  mgrChannel::tryOpenReview();
  EXPECT_EQ(sdk->requestsOf("/c/openInviteComment").size(), 1u);
  EXPECT_EQ(saved("review_data"), R"({"enable":false,"today":false})");

  // A later launch on the same day sets "today" again, but the prompt stays used.
  mgrChannel::resetForTests();
  // Stands in for the date check and has to be set before the component is added, because `today`
  // is already expected to be true right after that.
  mgrChannel::isOneDay = [] { return true; };
  entry->addComponent<mgrChannel>();
  EXPECT_TRUE(mgrChannel::review_data.today);
  EXPECT_FALSE(mgrChannel::review_data.enable);
  mgrChannel::tryOpenReview();
  // The requests were not cleared, so this is still the one from the first launch: the saved
  // `enable` outlives the reset.
  EXPECT_EQ(sdk->requestsOf("/c/openInviteComment").size(), 1u);
}

}  // namespace
