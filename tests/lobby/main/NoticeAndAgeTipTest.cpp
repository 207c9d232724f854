// The notice and the age-rating tip, and the main menu's settings, upgrade and age-tip buttons:
// the notice text and its log line, one age tip above the ordinary screens however often it is
// asked for, and the menu's statistics events.
#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelLoading.h"
#include "lobby/main/PanelAgeTip.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "lobby/settings/Panel_shezhi.h"
#include "lobby/upgrade/Panel_daojuqianghua.h"
#include "platform/ui/UIEvents.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using testing_support::UiDriver;
using Strings = std::vector<std::string>;

// Covers the notice, the age tip and three menu buttons on the lobby fixture with native ads off.
// press clicks a node and runs sixty frames, long enough for a screen to open or to close and be
// disposed, so tests can check the result right after it. Remote values are written before the
// screen that reads them is opened. The age tip is looked up on the UI_TOP layer, apart from the
// ordinary screens.
class LobbySmallScreens : public lobby_test::LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    start();
    nativeAdsOff();
  }
  std::shared_ptr<Panel_zhuejiemian> openMenu() {
    auto menu = open<Panel_zhuejiemian>();
    EXPECT_TRUE(menu->isLoaded());
    return menu;
  }
  void press(platform::ui::GObject* obj) {
    // A fatal failure inside click would only leave click itself; the wrapper also stops this
    // method, so no frames run after a failed click.
    ASSERT_NO_FATAL_FAILURE(click(obj));
    runFrames(60);
  }
};

TEST_F(LobbySmallScreens, NoticeShowsTheConfiguredTextAndItsTapOnlyLogs) {
  // Contains a line break and a leading space, and the title must equal it exactly, so the text
  // has to arrive untrimmed.
  db::vex_db::game_notice = "本周更新：\n 新地图";
  auto notice = open<Panel_gonggao>();
  ASSERT_TRUE(notice->isLoaded());
  EXPECT_EQ(notice->textCom->title(), db::vex_db::game_notice);
  ASSERT_NO_FATAL_FAILURE(press(notice->textCom));
  EXPECT_TRUE(logs.contains("---> on_click_textCom"));
  // A tap on the text leaves the notice open; only the back button below closes it.
  EXPECT_FALSE(notice->isClosing());
  ASSERT_NO_FATAL_FAILURE(press(notice->buttonBack));
  EXPECT_TRUE(notice->isDisposed());
}

TEST_F(LobbySmallScreens, TwoAgeTipTapsGiveOneTipOnTheUpperLayer) {
  // The button is hidden with the built-in values, so the switch must be on before the menu is
  // built.
  db::vex_db::open_age_tip = 1;
  auto menu = openMenu();
  ASSERT_TRUE(menu->buttonAgeTip->visible());
  ASSERT_NO_FATAL_FAILURE(press(menu->buttonAgeTip));
  menu->buttonAgeTip->dispatchSimple(platform::ui::kEventClick);  // under the open tip
  runFrames(60);
  // Compares the whole layer, so a second tip or another panel up there would fail as well.
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::UI_TOP), Strings{PanelAgeTip::URL});
  auto tip = Director::findPanel<PanelAgeTip>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->PANEL_NAME(), "适龄提示");
}

TEST_F(LobbySmallScreens, AgeTipTextLogsAndCloseClosesIt) {
  auto tip = open<PanelAgeTip>();
  ASSERT_TRUE(tip->isLoaded());
  ASSERT_NO_FATAL_FAILURE(press(tip->comText));
  EXPECT_TRUE(logs.contains(PanelAgeTip::kTextLog));
  EXPECT_FALSE(tip->isClosing());
  ASSERT_NO_FATAL_FAILURE(press(tip->buttonClose));
  EXPECT_TRUE(tip->isDisposed());
}

TEST_F(LobbySmallScreens, LoadingScreensAgeTipOpensTheTip) {
  // Binds the hooks between modules, openAgeTip among them. The check that follows matters because
  // calling an empty std::function throws.
  compose::installSeams();
  ASSERT_TRUE(PanelLoading::openAgeTip);
  PanelLoading::openAgeTip();
  runFrames(60);
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::UI_TOP), Strings{PanelAgeTip::URL});
}

TEST_F(LobbySmallScreens, MenuSettingsNodeSendsItsEventAndOpensTheSettings) {
  auto menu = openMenu();
  ASSERT_NO_FATAL_FAILURE(press(menu->buttonSetting));
  EXPECT_NE(Director::findPanel<Panel_shezhi>(), nullptr);
  // One tap must count as one event, with both of its extra fields at "0".
  EXPECT_EQ(commonEvents("10001", "0", "0"), 1);
}

TEST_F(LobbySmallScreens, MenuUpgradeNodeSendsItsEventAndOpensTheUpgrades) {
  auto menu = openMenu();
  ASSERT_NO_FATAL_FAILURE(press(menu->buttonUp));
  EXPECT_NE(Director::findPanel<Panel_daojuqianghua>(), nullptr);
  EXPECT_EQ(commonEvents("10003", "0", "0"), 1);
}

}  // namespace
