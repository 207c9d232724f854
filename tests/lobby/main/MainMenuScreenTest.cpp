// The main menu's own behaviour: which buttons the remote values show, the logo by game title,
// the edge anchoring, the interstitial of every menu but the first, the start buttons with their
// statistics, the online meter with its claim, and the close when a battle starts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/StartupSeams.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/Timer.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelBase.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/core/Application.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/rewards/mgrOnlineRewards.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using db::vex_db;
using platform::ui::GObject;

// Checks the main menu against values set before it opens and messages sent while it is open. A
// test calls startMenu once to bring up the managers, then openMenu for each menu it needs; values
// that shape the menu, such as the remote values, language and game title, must be in place before
// openMenu. Results are read from the menu's own nodes, from the managers, and from recorders for
// popups, map lists, statistics and interstitials.
class MainMenuScreen : public lobby_test::LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    // Replaces the interstitial request with a recorder, so a test sees which panel asked without
    // an ad being involved.
    PanelHooks::adaptInsertAdv = [this](PanelBase& panel) { interstitials.push_back(panel.PANEL_NAME()); };
  }
  void startMenu() {
    startWith<mItem, mGoal, mQuest, mgrAdv, mgrDailyQuest, mgrRole, mgrSignin, mgrOnlineRewards>(
        platform::Json::object());
    mgrAdv::hotfixVex();
    nativeAdsOff();
  }
  std::shared_ptr<Panel_zhuejiemian> openMenu() {
    auto menu = open<Panel_zhuejiemian>();
    EXPECT_TRUE(menu->isLoaded());
    return menu;
  }
  static int coins() { return mItem::Inst->getItemAmount("2"); }
  // Returns -1 when the loader holds no image, a value outside the fill range, so a comparison
  // fails instead of dereferencing null.
  static float fillOf(Panel_zhuejiemian& menu) {
    auto* img = dynamic_cast<platform::ui::GImage*>(menu.spriteOnline->content());
    return img ? img->fillAmount() : -1;
  }

  std::vector<std::string> interstitials;
};

// Visibility by button, with the built-in remote values and with one value changed.
struct VisibilityCase {
  const char* name;
  std::function<void()> change;  // null: the built-in values
  std::function<GObject*(Panel_zhuejiemian&)> node;
  bool shown;
};

TEST_F(MainMenuScreen, ButtonsShowAsTheRemoteValuesSay) {
// Builds a function instead of taking a pointer, because every case opens its own menu and the
// field exists only then.
#define NODE(field) [](Panel_zhuejiemian& m) -> GObject* { return m.field; }
  const std::vector<VisibilityCase> cases = {
      {"gift code", nullptr, NODE(buttonCdk), true},
      {"store", nullptr, NODE(buttonShop), true},
      {"normal start", nullptr, NODE(buttonStartNormal), true},
      {"tower-defence start", nullptr, NODE(buttonStartTaFang), true},
      {"notice in simplified Chinese", nullptr, NODE(buttonGongGao), true},
      {"desktop shortcut", nullptr, NODE(buttonAddToDesk), false},
      {"share", nullptr, NODE(buttonShare), false},
      {"privacy", nullptr, NODE(buttonPrivacy), false},
      {"leisure", nullptr, NODE(buttonLeisure), false},
      {"age tip", nullptr, NODE(buttonAgeTip), false},
      {"quests", nullptr, NODE(buttonQuest), false},
      {"star map", nullptr, NODE(buttonStartSiShen), false},
      {"climbing tower", nullptr, NODE(buttonStartPaTa), false},
      {"notice in English", [] { mgrLanguage::language = Language::English; }, NODE(buttonGongGao), false},
      {"notice in traditional Chinese", [] { mgrLanguage::language = Language::FanTi; }, NODE(buttonGongGao),
       false},
      {"no notice text", [] { vex_db::game_notice = ""; }, NODE(buttonGongGao), false},
      {"gift code off", [] { vex_db::open_cdkey = 0; }, NODE(buttonCdk), false},
      {"no payments", [] { vex_db::isPayEnabled = false; }, NODE(buttonShop), false},
      {"share on", [] { vex_db::isShareEnabled = true; }, NODE(buttonShare), true},
      {"privacy on", [] { vex_db::b_advanced_setting = 1; }, NODE(buttonPrivacy), true},
      {"leisure on", [] { vex_db::isJumpLeisureEnabled = true; }, NODE(buttonLeisure), true},
      {"age tip on", [] { vex_db::open_age_tip = 1; }, NODE(buttonAgeTip), true},
      {"shortcuts supported", [] { vex_db::isSupportInstallShortcut = true; }, NODE(buttonAddToDesk), true},
      {"only tower defence", [] { vex_db::only_tafang_map = 1; }, NODE(buttonStartNormal), false},
      {"only tower defence keeps its start", [] { vex_db::only_tafang_map = 1; }, NODE(buttonStartTaFang), true},
  };
#undef NODE
  startMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Values and language are static and outlive a menu, so both are put back before each case.
    // Otherwise "no payments" would still hide the store in the cases after it.
    vex_db::resetToDefaults();
    mgrLanguage::language = Language::Chinese;
    // Must come before openMenu, since the menu is not told about a later change here.
    if (c.change) c.change();
    auto menu = openMenu();
    EXPECT_EQ(c.node(*menu)->visible(), c.shown);
    // The menu is closed and given two frames to go, so the next case builds a new one instead of
    // meeting this one.
    menu->close(true);
    runFrames(2);
  }
}

TEST_F(MainMenuScreen, TheGameTitleSelectsTheLogoPage) {
  // The number is the expected page of the "logo" controller. An unknown title and a missing one
  // both carry -1, meaning that no page is chosen for them.
  const std::vector<std::pair<std::optional<std::string>, int>> cases = {
      {"洞窟新生版", 0}, {"Cavern Reborn", 1}, {"灯火守夜人", 1}, {"Lantern Siege:Nightfall", 1},
      {"突围演练场", 2}, {"Another Game", -1}, {std::nullopt, -1}};
  startMenu();
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name.value_or("(no channel information)"));
    // Captures the name by value, so the hook does not depend on the loop's table, which ends with
    // the test while the hook is static.
    StartupSeams::channelGameName = [name] { return name; };
    auto menu = openMenu();
    auto* logo = menu->resNode->getController("logo");
    ASSERT_NE(logo, nullptr);
    // -1: the item's own page stays.
    EXPECT_EQ(logo->selectedIndex(), expected < 0 ? 1 : expected);
    menu->close(true);
    runFrames(2);
  }
}

TEST_F(MainMenuScreen, OnAWideScreenTheGroupsHugTheirEdges) {
  // The screen is 1280 wide against a design width of 1024 at the same height of 576. The 256
  // extra units are split between both sides, so right-hand groups move by +128 and left-hand ones
  // by -128: 780 becomes 908 and 16 becomes -112.
  platform::Screen::setSize(1280, 576);
  platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
  startMenu();
  auto menu = openMenu();
  EXPECT_FLOAT_EQ(menu->groupBtns->x(), 780 + 128);
  EXPECT_FLOAT_EQ(menu->groupLeft->x(), 16 - 128);
  EXPECT_FLOAT_EQ(menu->groupBar->x(), 16 - 128);
  EXPECT_FLOAT_EQ(menu->buttonSetting->x(), 936 + 128);
  // The height matches the design, so the vertical position must stay as laid out.
  EXPECT_FLOAT_EQ(menu->groupLeft->y(), 120);
}

TEST_F(MainMenuScreen, OnlyMenusAfterTheFirstRequestTheirInterstitial) {
  startMenu();
  // The first menu is opened and closed completely before the recorder is read, so a request made
  // on closing would be noticed too.
  openMenu()->close(true);
  runFrames(2);
  EXPECT_TRUE(interstitials.empty());
  openMenu();
  EXPECT_EQ(interstitials, (std::vector<std::string>{"Panel_zhuejiemian"}));
}

TEST_F(MainMenuScreen, StartButtonsOpenTheMapListOfTheirModeWithTheStatistics) {
  startMenu();
  auto menu = openMenu();
  click(menu->buttonStartNormal);
  // Lets the first click settle before the second start button is pressed.
  runFrames(30);
  click(menu->buttonStartTaFang);
  // The mode is 0 for the normal start and 1 for tower defence. The same number is the second
  // field of event 10072, so both the list and the statistics must agree on it.
  EXPECT_EQ(mapLists, (std::vector<int>{0, 1}));
  EXPECT_EQ(commonEvents("10072", "0", "0"), 1);
  EXPECT_EQ(commonEvents("10072", "1", "0"), 1);
}

TEST_F(MainMenuScreen, TheMeterFillsAndItsTipRisesThenHides) {
  startMenu();
  auto menu = openMenu();
  // Only this test's message moves the tip (a tick's tip is over after a second).
  mgrOnlineRewards::Inst->t->stop();
  // One second lets a tip that was already moving finish, so the hidden state below is the resting
  // state.
  runSeconds(1);
  EXPECT_FALSE(menu->textRewardTip->visible());
  // The message carries the fill as a fraction and is handled at once, so fill and text can be
  // checked before another frame runs.
  QFEventDispatcher::DispatchEventImm(MSG::UPDATE_ONLINE_TIME, 0.25f);
  EXPECT_FLOAT_EQ(fillOf(*menu), 0.25f);
  EXPECT_EQ(menu->textRewardTip->text(), "+1");
  // At 0.25 seconds the tip is on its way: visible, with a negative y, which is above its resting
  // place. After 0.4 more, 0.65 in all, it is hidden and back at y 0, ready for the next message.
  runSeconds(0.25f);
  EXPECT_TRUE(menu->textRewardTip->visible());
  EXPECT_LT(menu->textRewardTip->y(), 0);
  runSeconds(0.4f);
  EXPECT_FALSE(menu->textRewardTip->visible());
  EXPECT_FLOAT_EQ(menu->textRewardTip->y(), 0);
}

TEST_F(MainMenuScreen, AClaimGrantsTheWholePartAndRestartsTheMeter) {
  startMenu();
  auto menu = openMenu();
  auto& meter = *mgrOnlineRewards::Inst;
  const int before = coins();
  // A meter of 3.7 pays its whole part, 3, and goes back to 0, so the remaining 0.7 is dropped and
  // not carried over.
  meter.m_data.value = 3.7f;
  click(menu->buttonOnline);
  ASSERT_EQ(side.rewardPopups.size(), 1u);
  EXPECT_EQ(side.rewardPopups[0].itemId, "2");
  EXPECT_EQ(side.rewardPopups[0].count, 3);
  EXPECT_EQ(side.rewardPopups[0].reason, "ONLY_SHOW");
  // The coins are already there while the popup is still unconfirmed. The claim itself grants
  // them, and the ONLY_SHOW reason keeps the popup from adding the same 3 again.
  EXPECT_EQ(coins(), before + 3);
  EXPECT_FLOAT_EQ(meter.getValue(), 0);
  EXPECT_EQ(commonEvents("10070", "0", "0"), 1);
  // Slightly more than one second gives the meter exactly one tick from 0, which shows that a
  // claim leaves it running.
  runSeconds(1.05f);
  EXPECT_FLOAT_EQ(meter.getValue(), 1);
}

TEST_F(MainMenuScreen, AClaimBelowOneOnlySendsTheStatistics) {
  startMenu();
  auto menu = openMenu();
  const int before = coins();
  // The whole part of 0.9 is 0, so there is nothing to grant. The value must survive the click, or
  // a player who taps early would lose the progress.
  mgrOnlineRewards::Inst->m_data.value = 0.9f;
  click(menu->buttonOnline);
  EXPECT_EQ(commonEvents("10070", "0", "0"), 1);
  EXPECT_TRUE(side.rewardPopups.empty());
  EXPECT_EQ(coins(), before);
  EXPECT_FLOAT_EQ(mgrOnlineRewards::Inst->getValue(), 0.9f);
}

TEST_F(MainMenuScreen, GameStartClosesTheMenu) {
  startMenu();
  auto menu = openMenu();
  // Sent at once with an empty payload; the two frames after it let the close finish, so the panel
  // is both disposed and gone from the Director.
  QFEventDispatcher::DispatchEventImm(MSG::GAME_START, std::any());
  runFrames(2);
  EXPECT_TRUE(menu->isDisposed());
  EXPECT_EQ(Director::findPanel<Panel_zhuejiemian>(), nullptr);
}

}  // namespace
