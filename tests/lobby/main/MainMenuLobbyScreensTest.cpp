// The main menu's quest, achievement and sign-in nodes open their screens.
#include <gtest/gtest.h>

#include "lobby/main/Panel_zhuejiemian.h"
#include "lobby/quest/Panel_DailyQuest.h"
#include "lobby/quest/Panel_chengjiu.h"
#include "lobby/signin/Panel_qiandao.h"
#include "platform/ui/UIEvents.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using testing_support::UiDriver;

// Opens the menu once per test on the lobby fixture, with native ads off, and checks which screen
// each node leads to. Visible nodes get a driven click; covered or hidden ones get the click event
// sent straight to the node, which reaches the handler without a hit on the screen. Sixty frames
// after each click let the new screen load before it is looked up.
class MainMenuLobbyScreens : public lobby_test::LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    start();
    nativeAdsOff();
    menu = open<Panel_zhuejiemian>();
    ASSERT_TRUE(menu->isLoaded());
  }
  static int opened(int layer = PANEL_LAYER::UI) { return static_cast<int>(UiDriver::stack(layer).size()); }

  std::shared_ptr<Panel_zhuejiemian> menu;
};

TEST_F(MainMenuLobbyScreens, AchievementNodeSendsItsEventAndOpensTheScreen) {
  click(menu->buttonAch);
  runFrames(60);
  EXPECT_NE(Director::findPanel<Panel_chengjiu>(), nullptr);
  EXPECT_EQ(commonEvents("10002", "0", "0"), 1);
}

TEST_F(MainMenuLobbyScreens, SigninNodeOpensOneScreenOnly) {
  click(menu->buttonSignin);
  runFrames(60);
  // The count is taken with the sign-in screen already open, so a second instance would raise it
  // and fail the last check.
  const int screens = opened();
  ASSERT_NE(Director::findPanel<Panel_qiandao>(), nullptr);
  menu->buttonSignin->dispatchSimple(platform::ui::kEventClick);  // under the open screen
  runFrames(60);
  EXPECT_EQ(opened(), screens);
}

TEST_F(MainMenuLobbyScreens, QuestNodeStaysHiddenButOpensTheQuestScreen) {
  EXPECT_FALSE(UiDriver::isShown("cc_buttonQuest"));
  // A hidden node cannot be tapped, so the event is dispatched directly. This shows that the
  // handler is bound whatever the visibility.
  menu->buttonQuest->dispatchSimple(platform::ui::kEventClick);
  runFrames(60);
  EXPECT_NE(Director::findPanel<Panel_DailyQuest>(), nullptr);
}

}  // namespace
