// The screens nothing in the game opens: the splash menu (channel button visibility, its
// buttons, the start that opens the battle screen with no battle made), the turntable whose
// buttons only log, and the three empty screens.
#include <gtest/gtest.h>

#include "battle_ui/hud/PanelGame.h"
#include "channel/facade/mgrSdk.h"
#include "channel/promotion/PanelTryToPlay.h"
#include "framework/core/MSG.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/settings/PanelSetting.h"
#include "lobby/unopened/PanelSplash.h"
#include "lobby/unopened/PanelTurntable.h"
#include "lobby/unopened/Panel_fenxiang.h"
#include "lobby/unopened/Panel_gengduoyouxi.h"
#include "lobby/unopened/Panel_shoucang.h"
#include "platform/core/Application.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "tests/lobby/StoreScreensFixture.h"

namespace {

using testing_support::UiDriver;

class LobbySmallScreensUnopened : public lobby_test::StoreScreensTest {
 protected:
  void SetUp() override {
    StoreScreensTest::SetUp();
    start();
  }
  std::shared_ptr<PanelSplash> openSplash() {
    auto splash = open<PanelSplash>();
    EXPECT_TRUE(splash->isLoaded());
    return splash;
  }
  static std::vector<bool> channelButtons(PanelSplash& s) {
    return {s.buttonAddDesktop->visible(), s.buttonRewardJump->visible(), s.buttonPrivacy->visible(),
            s.buttonLeisure->visible()};
  }
};

TEST_F(LobbySmallScreensUnopened, SplashHidesItsFourChannelButtonsByDefault) {
  auto splash = openSplash();
  EXPECT_EQ(splash->PANEL_NAME(), "新主界面");
  EXPECT_EQ(channelButtons(*splash), (std::vector<bool>{false, false, false, false}));
}

TEST_F(LobbySmallScreensUnopened, SplashShowsTheChannelButtonsTheChannelOffers) {
  db::vex_db::isSupportInstallShortcut = true;
  db::vex_db::some_function[9] = 1;
  db::vex_db::b_advanced_setting = 1;
  db::vex_db::isJumpLeisureEnabled = true;
  auto splash = openSplash();
  EXPECT_EQ(channelButtons(*splash), (std::vector<bool>{true, true, true, true}));
}

TEST_F(LobbySmallScreensUnopened, SplashDesktopButtonFollowsTheShortcutStateAnswer) {
  db::vex_db::isSupportInstallShortcut = true;
  auto splash = openSplash();
  ASSERT_TRUE(splash->buttonAddDesktop->visible());
  FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, "1");
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, std::any());
  EXPECT_TRUE(splash->buttonAddDesktop->visible());
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, std::any());
  EXPECT_FALSE(splash->buttonAddDesktop->visible());
}

TEST_F(LobbySmallScreensUnopened, SplashChannelButtonsCallTheFacade) {
  db::vex_db::isSupportInstallShortcut = true;
  db::vex_db::b_advanced_setting = 1;
  db::vex_db::isJumpLeisureEnabled = true;
  auto splash = openSplash();
  for (auto* button : {splash->buttonAddDesktop, splash->buttonPrivacy, splash->buttonLeisure})
    ASSERT_NO_FATAL_FAILURE(press(button));
  EXPECT_EQ(sdk->requestsOf("/c/installShortcut").size(), 1u);
  EXPECT_EQ(sdk->requestsOf("/c/openAdvancedSetting").size(), 1u);
  EXPECT_EQ(sdk->requestsOf("/c/jumpLeisureSubject").size(), 1u);
}

TEST_F(LobbySmallScreensUnopened, SplashRewardJumpOpensTheTryToPlayList) {
  db::vex_db::some_function[9] = 1;
  auto splash = openSplash();
  ASSERT_NO_FATAL_FAILURE(press(splash->buttonRewardJump));
  runFrames(30);
  EXPECT_NE(Director::findPanel<PanelTryToPlay>(), nullptr);
}

TEST_F(LobbySmallScreensUnopened, SplashSettingsButtonOpensTheSecondSettingsScreen) {
  auto splash = openSplash();
  ASSERT_NO_FATAL_FAILURE(press(splash->buttonSetting));
  runFrames(30);
  auto settings = Director::findPanel<PanelSetting>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isLoaded());
}

TEST_F(LobbySmallScreensUnopened, SplashKeepsItsSettingsAndChannelButtonsTopLeftOnAWideScreen) {
  platform::Screen::setSize(1280, 576);
  platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
  ASSERT_FLOAT_EQ(ObjExtentions::uiOffsetX(), 128);
  auto splash = openSplash();
  EXPECT_FLOAT_EQ(splash->buttonSetting->x(), 16 - 128);
  EXPECT_FLOAT_EQ(splash->groupChannelBtn->originX - splash->groupChannelBtn->x(), 128);
}

TEST_F(LobbySmallScreensUnopened, SplashStartOpensTheBattleScreenWithNoBattle) {
  auto splash = openSplash();
  ASSERT_NO_FATAL_FAILURE(press(splash->buttonStartGame));
  runFrames(60);
  EXPECT_TRUE(splash->isDisposed());
  auto game = Director::findPanel<PanelGame>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->isLoaded());
  runSeconds(2);
  game->close(true);
  runFrames(5);
  EXPECT_EQ(Director::findPanel<PanelGame>(), nullptr);
}

TEST_F(LobbySmallScreensUnopened, TurntableButtonsOnlyLog) {
  auto wheel = open<PanelTurntable>();
  ASSERT_TRUE(wheel->isLoaded());
  EXPECT_EQ(wheel->PANEL_NAME(), "无效界面");
  ASSERT_NO_FATAL_FAILURE(press(wheel->btn_draw));
  ASSERT_NO_FATAL_FAILURE(press(wheel->button_close));
  EXPECT_TRUE(logs.contains(PanelTurntable::kDrawLog));
  EXPECT_TRUE(logs.contains(PanelTurntable::kCloseLog));
  EXPECT_FALSE(wheel->isClosing());
}

TEST_F(LobbySmallScreensUnopened, EmptyScreensBuildAndClose) {
  std::vector<std::shared_ptr<PanelBase>> screens = {open<Panel_fenxiang>(), open<Panel_gengduoyouxi>(),
                                                     open<Panel_shoucang>()};
  for (auto& s : screens) {
    EXPECT_TRUE(s->isLoaded()) << s->PANEL_NAME();
    s->close(true);
  }
  runFrames(2);
  for (auto& s : screens) EXPECT_TRUE(s->isDisposed()) << s->PANEL_NAME();
}

}  // namespace
