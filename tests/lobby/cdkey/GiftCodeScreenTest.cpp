// The gift-code screen: what a code sends, a redeemed code's tips and close, the keyboard that is
// not connected, the tabs, the event sign-in grid with its seventh-day reward, the event's end and
// completion on the screen, and the main menu's dot.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lobby/cdkey/CustomBtnChoice.h"
#include "lobby/cdkey/CustomHuoDongSignItem.h"
#include "lobby/cdkey/CustomKeybord.h"
#include "lobby/cdkey/PanelCdKey.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/UIPackage.h"
#include "tests/lobby/StoreScreensFixture.h"

namespace {

using lobby_test::StoreScreensTest;
using Strings = std::vector<std::string>;

// 2022-07-03 10:00 UTC: the third day of the event.
constexpr int64_t kEventDayMs = 1'656'842'400'000;
constexpr int64_t kDayMs = 86'400'000;

// Runs the screen on a fixed day inside the event. The notice and the reward popup are replaced by
// recorders that write to one list, so a test can check both what was opened and in which order.
class GiftCodeScreen : public StoreScreensTest {
 protected:
  void SetUp() override {
    StoreScreensTest::SetUp();
    // Replaces the base fixture's clock before a test calls start(), so the managers start on the
    // event day.
    platform::LocalTime::setNowForTests(kEventDayMs);
    LobbySeams::screens.openEventRewardNotice = [this] { opened.push_back("notice"); };
    ProgressionSeams::screens.rewardPopup = [this](const ItemInfo& item) {
      opened.push_back("popup " + item.itemId + " x" + std::to_string(item.count) + " " + item.reason);
    };
  }
  // The event record: `count` days signed, the last `daysAgo` days before now.
  void storeEvent(int count, int daysAgo) {
    // LocalTime counts seconds from its own zero, so the value of 1970-01-01 is added to move Unix
    // seconds onto the scale the record uses. msToEventEnd() subtracts the same value to go back.
    const int64_t now = kEventDayMs / 1000 + platform::LocalTime::fromCivil(1970, 1, 1);
    platform::Json record{{"HuoDong_signin", {{"count", count},
                                              {"lastTime", now - daysAgo * 86400},
                                              {"startTime", mgrHuodongSign::startSecond()}}}};
    // Call this before start(), so that the managers come up with the record already saved.
    store({{mgrHuodongSign::kSaveKey, platform::codec::dumpJson(record)}});
  }
  std::shared_ptr<PanelCdKey> openScreen() {
    auto panel = open<PanelCdKey>();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  // Offsets count from kEventDayMs, unlike the inherited moveClock(), which counts from the shared
  // fixture's own time.
  static void moveEventClock(int64_t ms) { platform::LocalTime::setNowForTests(kEventDayMs + ms); }
  // From the test's event day to the first second after the event.
  static int64_t msToEventEnd() {
    return (mgrHuodongSign::endSecond() - platform::LocalTime::fromCivil(1970, 1, 1)) * 1000 - kEventDayMs;
  }
  // Controller 2 of the panel picks the tab: page 0 is the gift code, page 1 the event.
  static void showEventPage(PanelCdKey& panel) { panel.GetResControllerAt(2)->setSelectedIndex(1); }
  static int pageShown(PanelCdKey& panel) { return panel.GetResControllerAt(2)->selectedIndex(); }
  static int amount(const std::string& id) { return mItem::Inst->getItemAmount(id); }
  // Per cell: "s" signed, "n" signable now, "-" neither.
  static std::string grid(PanelCdKey& panel) {
    std::string out;
    // The signed state is tested first, so a signed cell reads "s" whatever its second controller
    // shows. With six days signed and today open, the result is "ssssssn".
    for (auto* cell : panel.items) out += page(cell, 0) == 0 ? "s" : page(cell, 1) == 1 ? "n" : "-";
    return out;
  }

  Strings opened;
};

// Two layers refuse a code: the screen stops an empty one with text "44", while blanks get through
// and are refused by the facade after trimming. Neither sends a request.
TEST_F(GiftCodeScreen, AnEmptyCodeIsRefusedAndBlanksReachTheFacadeTrimmed) {
  start();
  auto panel = openScreen();
  ASSERT_NO_FATAL_FAILURE(press(panel->button_yes));
  EXPECT_EQ(tips, (Strings{lang("44")}));
  // Blanks pass the screen; the facade refuses what they trim to.
  panel->inputText->typeText("   ");
  ASSERT_NO_FATAL_FAILURE(press(panel->button_yes));
  EXPECT_EQ(tips, (Strings{lang("44"), "请输入兑换码!"}));
  EXPECT_TRUE(sdk->requestsOf("/c/useCdkey").empty());

  panel->inputText->typeText("  GIFT42 \t");
  ASSERT_NO_FATAL_FAILURE(press(panel->button_yes));
  auto sent = sdk->requestsOf("/c/useCdkey");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["data"]["cdkStr"], "GIFT42");
}

TEST_F(GiftCodeScreen, ARedeemedCodeShowsOneTipPerItemWithTheItemsHeldAndCloses) {
  start();
  auto panel = openScreen();
  const int coins = amount("2");
  int coinsAtTips = -1;
  // Added beside the fixture's own tip recorder, which keeps filling tips. Each tip overwrites the
  // value, so the check below sees the amount held when the last tip was shown.
  QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [&](const std::any&) { coinsAtTips = amount("2"); });
  answer(R"({"cmd":"/c/useCdkey","data":{"code":1,"data":[{"goodsid":"2","count":500},{"goodsid":"13","count":3}]}})");
  EXPECT_EQ(tips, (Strings{"兑换码兑换成功！", fmt::format("获得{}x{}", lang("item_name_2"), 500),
                           fmt::format("获得{}x{}", lang("item_name_13"), 3)}));
  EXPECT_EQ(coinsAtTips, coins + 500);
  EXPECT_TRUE(panel->isClosing());
  runFrames(30);
  EXPECT_EQ(Director::findPanel<PanelCdKey>(), nullptr);
}

TEST_F(GiftCodeScreen, AFailedCodeLeavesTheScreenOpen) {
  start();
  auto panel = openScreen();
  answer(R"({"cmd":"/c/useCdkey","data":{"code":0}})");
  EXPECT_EQ(tips, (Strings{"兑换码兑换失败"}));
  EXPECT_FALSE(panel->isClosing());
}

TEST_F(GiftCodeScreen, TheKeyboardNeverChangesWhatIsSent) {
  start();
  auto panel = openScreen();
  panel->inputText->typeText("CODE1");
  // The keyboard keeps its own text: a, 7 and z are appended, then delete takes the z away,
  // leaving "a7". The input field, which is what gets sent, stays "CODE1".
  for (const char* key : {"cc_button_a", "cc_button_7", "cc_button_z", "cc_button_del"}) {
    ASSERT_NO_FATAL_FAILURE(press(testing_support::UiDriver::find(key, panel->comKeybord)));
  }
  EXPECT_EQ(panel->comKeybord->inputStr(), "a7");
  EXPECT_EQ(panel->inputText->text(), "CODE1");
  ASSERT_NO_FATAL_FAILURE(press(panel->button_yes));
  auto sent = sdk->requestsOf("/c/useCdkey");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["data"]["cdkStr"], "CODE1");
}

TEST_F(GiftCodeScreen, KeyboardKeysAppendAndDeleteRemovesTheLastCharacter) {
  start();
  auto panel = openScreen();
  Strings changes;
  panel->comKeybord->onChange = [&](const std::string& text) { changes.push_back(text); };
  // Deleting from an empty text reports no change, so four calls give three entries.
  panel->comKeybord->on_click_button_del();
  panel->comKeybord->on_click_button('q');
  panel->comKeybord->on_click_button('0');
  panel->comKeybord->on_click_button_del();
  EXPECT_EQ(changes, (Strings{"q", "q0", "q"}));
}

TEST_F(GiftCodeScreen, TabsSwitchPagesAndTheGiftCodePageHasNoWayToTheEvent) {
  start();
  auto panel = openScreen();
  EXPECT_EQ(pageShown(*panel), 0);
  EXPECT_FALSE(panel->button_CAct->visible());
  EXPECT_FALSE(panel->button_CCdk->notice->visible());
  EXPECT_FALSE(panel->button_ACdk->notice->visible());
  // Signable today: the event tab's dot.
  EXPECT_TRUE(panel->button_AAct->notice->visible());
  // The event page is set through the controller because the gift-code page hides button_CAct; the
  // press below then has a page to return from.
  showEventPage(*panel);
  ASSERT_NO_FATAL_FAILURE(press(panel->button_ACdk));
  EXPECT_EQ(pageShown(*panel), 0);
  EXPECT_TRUE(logs.contains("---> on_click_button_ACdk"));
  // Calls the handler directly, without a click on the button.
  panel->on_click_button_AAct();
  EXPECT_EQ(pageShown(*panel), 1);
  EXPECT_TRUE(logs.contains("---> on_click_button_AAct"));
}

TEST_F(GiftCodeScreen, TheFirstSixSigninsOpenOnlyTheNotice) {
  start();
  auto panel = openScreen();
  EXPECT_EQ(grid(*panel), "n------");
  // The cell at index 2 stands for day 3. The pattern comes from the language table at run time,
  // so fmt needs fmt::runtime to accept it.
  EXPECT_EQ(panel->items[2]->textDay->text(), fmt::format(fmt::runtime(lang("8")), 3));
  showEventPage(*panel);
  ASSERT_NO_FATAL_FAILURE(press(panel->buttonSign));
  EXPECT_EQ(opened, (Strings{"notice"}));
  EXPECT_EQ(mgrHuodongSign::getHuoDongSignin().count, 1);
  EXPECT_EQ(grid(*panel), "s------");
  // The event's first parameter is the number of days signed before this sign-in: 0 here, 6 for
  // the seventh.
  EXPECT_EQ(commonEvents("10071", "0", "0"), 1);
  // A second sign-in the same day does nothing.
  ASSERT_NO_FATAL_FAILURE(press(panel->buttonSign));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(mgrHuodongSign::getHuoDongSignin().count, 1);
}

// Six days signed, the last one yesterday, make today's sign-in the seventh. The item is already
// in the inventory when the popup shows it, and the amount must stay at 1.
TEST_F(GiftCodeScreen, TheSeventhSigninHoldsItem14AtOnceShowsItThenTheNotice) {
  storeEvent(6, 1);
  start();
  auto panel = openScreen();
  EXPECT_EQ(grid(*panel), "ssssssn");
  showEventPage(*panel);
  ASSERT_NO_FATAL_FAILURE(press(panel->buttonSign));
  EXPECT_EQ(amount("14"), 1);
  EXPECT_EQ(opened, (Strings{"popup 14 x1 ONLY_SHOW", "notice"}));
  EXPECT_EQ(commonEvents("10071", "6", "0"), 1);
  EXPECT_EQ(commonEvents("10071", "0", "0"), 0);
  EXPECT_EQ(grid(*panel), "sssssss");
  // Saved with the day: a restart keeps both.
  EXPECT_EQ(platform::codec::parseJson(saved(mgrHuodongSign::kSaveKey))["HuoDong_signin"]["count"], 7);
  EXPECT_EQ(platform::codec::parseJson(saved(mItem::kSaveKey))["14"]["amount"], 1);
  // Completed: the event's buttons close with "1255".
  runFrames(1);
  EXPECT_EQ(panel->buttonSign->title(), lang("1255"));
  EXPECT_FALSE(panel->buttonSign->touchable());
  EXPECT_FALSE(panel->button_AAct->notice->visible());
}

TEST_F(GiftCodeScreen, AfterTheWindowTheEventButtonsCloseAndTheEndIsLoggedOnce) {
  // The clock moves before start(), so the managers and the screen come up one day after the end
  // and never see the event open.
  moveEventClock(msToEventEnd() + kDayMs);
  start();
  auto panel = openScreen();
  EXPECT_EQ(logs.count("活动已经结束"), 1);
  // The casts give the list a single element type, since the two tab buttons have classes of their
  // own.
  for (platform::ui::GButton* b : {static_cast<platform::ui::GButton*>(panel->button_AAct),
                                   static_cast<platform::ui::GButton*>(panel->button_CAct), panel->buttonSign}) {
    EXPECT_EQ(b->title(), lang("1254"));
    EXPECT_FALSE(b->touchable());
    EXPECT_TRUE(b->grayed());
  }
  EXPECT_FALSE(panel->button_AAct->notice->visible());
  EXPECT_EQ(panel->textTime->text(), std::string(mgrHuodongSign::kHaveTimePrefix) + "00:00");
}

TEST_F(GiftCodeScreen, TheMenuButtonsDotFollowsTheRecordAndHidesAfterTheWindow) {
  storeEvent(2, 1);
  start();
  // The menu button reads the record and the end time through two static hooks, pointed here at
  // the real sign-in manager.
  CustomBtnCdkey::readSignin = [] {
    const auto r = mgrHuodongSign::getHuoDongSignin();
    return CustomBtnCdkey::SigninState{r.count, r.lastTime};
  };
  CustomBtnCdkey::endSecond = [] { return mgrHuodongSign::endSecond(); };
  // The package must be loaded before the button can be created from its URL.
  testing_support::UiDriver::addShippedPackage("main");
  auto button = platform::ui::UIPackage::createObjectFromURL(CustomBtnCdkey::URL);
  auto* cdk = dynamic_cast<CustomBtnCdkey*>(button.get());
  ASSERT_NE(cdk, nullptr);
  platform::ui::GRoot::inst()->addChild(button);
  runFrames(1);
  EXPECT_TRUE(cdk->notice->visible());
  // Signing today raises the count from 2 to 3 and takes the dot away. The dot follows the record
  // and the clock on the next frame, hence the runFrames(1) after each change.
  mgrHuodongSign::setHuoDongSignin(3);
  runFrames(1);
  EXPECT_FALSE(cdk->notice->visible());
  // Next day: signable again, until the event is over, whatever the record says.
  moveEventClock(kDayMs);
  runFrames(1);
  EXPECT_TRUE(cdk->notice->visible());
  // Exactly the end second: the dot is already gone, so that second no longer belongs to the
  // event.
  moveEventClock(msToEventEnd());
  runFrames(1);
  EXPECT_FALSE(cdk->notice->visible());
}

}  // namespace
