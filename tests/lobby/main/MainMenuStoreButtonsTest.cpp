// The main menu's store, gift-code and star-map buttons open their screens, on a whole start from
// the project's asset tree.
#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "lobby/cdkey/PanelCdKey.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "lobby/starmap/Panel_sishen_map.h"
#include "lobby/store/Panel_Store.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/GBasic.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WholeStart.h"

namespace {

using testing_support::UiDriver;

// Runs a whole start up to the main menu and then follows three of its buttons into their screens,
// checking the opened panel and, for the store, the request that reaches the fake channel. The
// clock has to be fixed before the start, because the gift-code dot depends on the date. Buttons
// that are shown go through press; hidden or covered ones receive their click event directly.
class MainMenuStoreButtons : public testing_support::WholeStartTest {
 protected:
  void openMenu() {
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    ASSERT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
  }
  // Checks visibility first, so a hidden button is reported by name. Its ASSERT lines only leave
  // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void press(const char* button) {
    ASSERT_TRUE(UiDriver::isShown(button)) << button;
    ASSERT_TRUE(UiDriver::click(button)) << button;
    runFrames(60);
  }
};

TEST_F(MainMenuStoreButtons, StoreButtonOpensTheStoreWhichAsksForPrices) {
  openMenu();
  ASSERT_NO_FATAL_FAILURE(press("cc_buttonShop"));
  auto store = Director::findPanel<Panel_Store>();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->isLoaded());
  // Exactly one request: none would leave the store without prices, and two would mean that
  // opening asks twice.
  EXPECT_EQ(sdk->requestsOf("/c/getDynamicPayInfo").size(), 1u);
}

TEST_F(MainMenuStoreButtons, GiftCodeButtonOpensOneScreenAndItsDotReadsTheEventRecord) {
  // 2022-07-03 10:00 UTC, inside the event's 15 days.
  platform::LocalTime::setUtcOffsetForTests(0);
  // Set before openMenu, so the whole start already sees a day inside the event.
  platform::LocalTime::setNowForTests(1'656'842'400'000);
  openMenu();
  auto* button = UiDriver::findAs<CustomBtnCdkey>("cc_buttonCdk");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->notice->visible());
  // Recording the sign-in is enough to clear the dot: one frame later it is hidden, without the
  // menu being reopened.
  mgrHuodongSign::setHuoDongSignin(1);
  runFrames(1);
  EXPECT_FALSE(button->notice->visible());

  ASSERT_NO_FATAL_FAILURE(press("cc_buttonCdk"));
  auto screen = Director::findPanel<PanelCdKey>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isLoaded());
  // The open screen covers the menu: its click again, as a tap would deliver it.
  platform::ui::EventContext tap;
  tap.type = platform::ui::kEventClick;
  tap.sender = tap.initiator = button;
  // Calls the button's listeners with a hand-made event, since a driven click would meet the
  // screen on top.
  button->onClick().call(tap);
  runFrames(60);
  // The same pointer shows that the first screen was kept. The count below also rules out a second
  // one elsewhere on the layer, as each matching panel adds 1.
  EXPECT_EQ(Director::findPanel<PanelCdKey>(), screen);
  int open = 0;
  for (const auto& panel : Director::stack(PANEL_LAYER::UI)) open += dynamic_cast<PanelCdKey*>(panel.get()) != nullptr;
  EXPECT_EQ(open, 1);
}

TEST_F(MainMenuStoreButtons, StarMapButtonStaysHiddenButOpensTheLevelList) {
  openMenu();
  auto menu = Director::findPanel<Panel_zhuejiemian>();
  ASSERT_NE(menu->buttonStartSiShen, nullptr);
  EXPECT_FALSE(UiDriver::isShown("cc_buttonStartSiShen"));
  // The button is bound although it is not shown, so the event alone must open the level list.
  menu->buttonStartSiShen->dispatchSimple(platform::ui::kEventClick);
  runFrames(60);
  auto map = Director::findPanel<Panel_sishen_map>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isLoaded());
}

}  // namespace
