// The facade against the in-process SDK, the whole way: the game's call goes through the bridge
// and the middleware into the SDK, whose answer comes back to the facade's handler. Most run on
// the shipped package configuration (its demo channel, nothing on the network); the gift code
// also on the test configuration against a loopback gift-code service. The shipped configuration
// document: coins "2" (100 at start), goods "1" of 1000 coins.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/facade/mgrSdk.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "progression/inventory/mItem.h"
#include "progression/rewards/mgrStore.h"
#include "sdk/base/QFEndpoints.h"
#include "tests/support/InProcessSdk.h"

namespace {

using platform::Json;
using QFSDK::Base::QFEndpoints;
using QFSDK::Reflecter::QFSdkMiddleware;

class SdkFacadeRoundTrip : public testing_support::InProcessSdkTest {
 protected:
  void TearDown() override {
    QFEventDispatcher::RemoveEvent(&listener);
    InProcessSdkTest::TearDown();
  }

  // Starts the game's side on the shipped or the test package configuration with the managers
  // the answers reach; every later answer is kept as it came.
  void startGame(bool shipped) {
    shippedPackage = shipped;
    ASSERT_NO_FATAL_FAILURE((start<mItem, mgrVideoRecorder, mgrStore>()));
    auto toGame = QFSdkMiddleware::responeCallBack;
    QFSdkMiddleware::responeCallBack = [this, toGame](const std::string& text) {
      answers.push_back(platform::codec::parseJson(text));
      toGame(text);
    };
    for (const char* id : {"UI_SHOW_TIP", "SDK_INSTALL_SHORTCUT_SUC", "SDK_GET_SHORTCUT_STATE_SUC", "SDK_SHARE_SUC",
                           "SDK_SHARE_FAIL", "SDK_PAY_GOODS_SUC", "SDK_USE_CDK_SUC", "SDK_VIDEO_SHARE_SUC"})
      QFEventDispatcher::RegisterEvent(id, &listener, [this, name = std::string(id)](const std::any& payload) {
        const auto* text = std::any_cast<std::string>(&payload);
        messages.push_back(text ? name + ":" + *text : name);
      });
  }

  // The code of the answer with this path once it has reached the game (-99 when none came).
  int awaitAnswer(const std::string& cmd, double realSeconds = 2) {
    auto find = [&]() -> const Json* {
      for (const auto& a : answers)
        if (a["cmd"] == cmd) return &a;
      return nullptr;
    };
    testing_support::runFramesUntil([&] { return find() != nullptr; }, realSeconds);
    const Json* found = find();
    if (!found) return -99;
    const Json& code = (*found)["data"]["code"];
    return code.is_number_integer() ? code.get<int>() : -98;
  }

  CommonLisener listener;
  std::vector<Json> answers;
  std::vector<std::string> messages;
};

TEST_F(SdkFacadeRoundTrip, ShortcutInstallIsStoredAndAnnounced) {
  startGame(true);
  mgrSdk::installShortcut(std::nullopt);
  EXPECT_EQ(awaitAnswer("/c/installShortcutResult"), 1);
  EXPECT_EQ(FileRecord::getData("RECORD_INSTALL_SHORTCUT"), "1");
  EXPECT_EQ(messages, std::vector<std::string>{"SDK_INSTALL_SHORTCUT_SUC:"});
}

TEST_F(SdkFacadeRoundTrip, ShortcutStateWithoutAModuleTurnsTheSupportOff) {
  startGame(true);
  ASSERT_TRUE(db::vex_db::isSupportInstallShortcut) << "the demo channel offers shortcuts";
  mgrSdk::getShortcutState(std::nullopt);
  EXPECT_EQ(awaitAnswer("/c/getShortcutStateResult"), 0);
  EXPECT_FALSE(db::vex_db::isSupportInstallShortcut);
  EXPECT_EQ(messages, std::vector<std::string>{"SDK_GET_SHORTCUT_STATE_SUC"});
}

TEST_F(SdkFacadeRoundTrip, ShareIsAnsweredByTheDemoChannel) {
  startGame(true);
  mgrSdk::share("none");
  EXPECT_EQ(awaitAnswer("/c/shareResult"), 1);
  EXPECT_EQ(messages, std::vector<std::string>{"SDK_SHARE_SUC:none"});
}

TEST_F(SdkFacadeRoundTrip, PromotionListIsNotOffered) {
  startGame(true);
  mgrSdk::openJump("single", 0);
  EXPECT_EQ(awaitAnswer("/c/openJumpResult"), 0);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "互推列表获取失败："));
}

TEST_F(SdkFacadeRoundTrip, PriceListIsNotOffered) {
  startGame(true);
  mgrSdk::storePay();
  EXPECT_EQ(awaitAnswer("/c/getDynamicPayInfoResult"), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("UI_SHOW_TIP:", 0), 0u);
  EXPECT_TRUE(logs.contains("获取失败"));
}

TEST_F(SdkFacadeRoundTrip, PaymentIsAnsweredAndTheWaitEnds) {
  startGame(true);
  mgrSdk::openPay("p1", "2");
  EXPECT_EQ(Director::waitRouters().count("WAIT_PAY_GOODS_RESULT"), 1u);
  EXPECT_EQ(awaitAnswer("/c/payResult"), 1);
  // The store fulfils goods "2" on the message and tips it.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "SDK_PAY_GOODS_SUC:2"), 1);
  EXPECT_TRUE(Director::waitRouters().empty());
}

TEST_F(SdkFacadeRoundTrip, StorePurchaseIsPaidAndFulfilled) {
  startGame(true);
  mgrStore::buyGoods("1", "");
  EXPECT_EQ(awaitAnswer("/c/payResult"), 1);
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 1100);  // 100 at start, 1000 bought
  EXPECT_TRUE(Director::waitRouters().empty());
}

TEST_F(SdkFacadeRoundTrip, GiftCodeWithoutAServiceFails) {
  startGame(true);
  mgrSdk::sendCDK("ABC");
  EXPECT_EQ(awaitAnswer("/c/useCdkey"), 0);
  EXPECT_EQ(messages, std::vector<std::string>{"UI_SHOW_TIP:兑换码兑换失败"});
}

TEST_F(SdkFacadeRoundTrip, RecordedClipIsSharedAfterItsStop) {
  startGame(true);
  ASSERT_TRUE(mgrVideoRecorder::isSupportRecord()) << "the demo channel records";
  mgrVideoRecorder::startRecordGameVideo();
  runSeconds(16.5f);
  mgrVideoRecorder::stopRecordGameVideo();
  EXPECT_EQ(awaitAnswer("/c/recorderGameVideoResult"), 1);
  EXPECT_GE(mgrVideoRecorder::lastRecordVideoTime, 16);
  mgrSdk::shareVideo("", "");
  EXPECT_EQ(awaitAnswer("/c/shareGameVideoResult"), 1);
  EXPECT_EQ(messages, std::vector<std::string>{"SDK_VIDEO_SHARE_SUC:"});
}

TEST_F(SdkFacadeRoundTrip, GiftCodeServiceGrantsTheGoodsItLists) {
  // The service at its own path under the gift-code host.
  packageConfig.erase("s_sdk_cdk_url");
  server.get(QFEndpoints::kCdkPath, [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"code":"0","message":"[{\"goodsid\":\"2\",\"count\":\"50\"}]"})", "application/json");
  });
  startGame(false);
  mgrSdk::sendCDK("ABC");
  EXPECT_EQ(awaitAnswer("/c/useCdkey", 10), 1);
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 150);
  EXPECT_EQ(messages, (std::vector<std::string>{"UI_SHOW_TIP:兑换码兑换成功！", "SDK_USE_CDK_SUC"}));
  EXPECT_EQ(server.requestCount("/commoncdk/usecdk"), 1);
}

}  // namespace
