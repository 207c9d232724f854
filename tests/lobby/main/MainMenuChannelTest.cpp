// The main menu's channel buttons and its shortcut-state request, on a whole start from the
// project's asset tree with a fake channel that offers every channel function.
#include <string>

#include <gtest/gtest.h>

#include "framework/app/StartupSeams.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WholeStart.h"

namespace {

using db::vex_db;
using testing_support::UiDriver;

class MainMenuChannel : public testing_support::WholeStartTest {
 protected:
  void SetUp() override {
    WholeStartTest::SetUp();
    // The main scene is entered: the channel's switches as its result would set them.
    StartupSeams::stageStart = [this](const std::string& stage, const std::string&) {
      if (stage != "102") return;
      vex_db::isSupportInstallShortcut = shortcuts;
      vex_db::isShareEnabled = true;
      vex_db::isJumpLeisureEnabled = true;
      vex_db::b_advanced_setting = 1;
    };
  }
  void openMenu() {
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    ASSERT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
  }
  void answer(const std::string& text) {
    sdk->sendToGame(text);
    runFrames(1);
  }

  bool shortcuts = true;
};

TEST_F(MainMenuChannel, ButtonsCallTheirChannelFunctions) {
  openMenu();
  struct Case {
    const char* button;
    const char* cmd;
    const char* data;
  } cases[] = {
      {"cc_buttonPrivacy", "/c/openAdvancedSetting", "null"},
      {"cc_buttonAddToDesk", "/c/installShortcut", R"({"userData":null})"},
      {"cc_buttonLeisure", "/c/jumpLeisureSubject", "{}"},
      {"cc_buttonShare", "/c/openShare",
       R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":"none"})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(UiDriver::isShown(c.button)) << c.button;
    ASSERT_TRUE(UiDriver::click(c.button)) << c.button;
    runFrames(30);  // past the click debounce
    auto sent = sdk->requestsOf(c.cmd);
    ASSERT_EQ(sent.size(), 1u) << c.button;
    EXPECT_EQ(sent[0]["data"].dump(), c.data) << c.button;
  }
}

TEST_F(MainMenuChannel, ShortcutButtonFollowsTheStateAnswerNotTheInstall) {
  openMenu();
  // Asked once the menu has loaded.
  ASSERT_EQ(sdk->requestsOf("/c/getShortcutState").size(), 1u);
  EXPECT_EQ(sdk->requestsOf("/c/getShortcutState")[0]["data"].dump(), R"({"userData":null})");
  ASSERT_TRUE(UiDriver::isShown("cc_buttonAddToDesk"));

  answer(R"({"cmd":"/c/installShortcutResult","data":{"code":1}})");
  EXPECT_EQ(FileRecord::getData("RECORD_INSTALL_SHORTCUT"), "1");
  EXPECT_TRUE(UiDriver::isShown("cc_buttonAddToDesk"));
  // The next state answer hides it: a shortcut is recorded.
  answer(R"({"cmd":"/c/getShortcutStateResult","data":{"code":1,"state":1}})");
  EXPECT_FALSE(UiDriver::isShown("cc_buttonAddToDesk"));
}

TEST_F(MainMenuChannel, ChannelWithoutShortcutsIsNotAsked) {
  shortcuts = false;
  openMenu();
  EXPECT_TRUE(sdk->requestsOf("/c/getShortcutState").empty());
  EXPECT_FALSE(UiDriver::isShown("cc_buttonAddToDesk"));
}

}  // namespace
