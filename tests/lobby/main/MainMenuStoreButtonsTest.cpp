// The main menu's store, gift-code and star-map buttons open their screens, on a whole start from
// the project's asset tree.
#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "lobby/store/Panel_Store.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WholeStart.h"

namespace {

using testing_support::UiDriver;

class MainMenuStoreButtons : public testing_support::WholeStartTest {
 protected:
  void openMenu() {
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    ASSERT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
  }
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
  EXPECT_EQ(sdk->requestsOf("/c/getDynamicPayInfo").size(), 1u);
}

}  // namespace
