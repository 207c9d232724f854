/*
 * Checks what the back key does through mgrDebug, from the key press to the quit. The fixture puts
 * the component on a bare object, beside a fake SDK bridge that records requests and a hook that
 * counts quits. A test chooses the path before pressing the key: a replaced confirmExit, the
 * channel's own exit flag, or neither of them. It then reads the result from the log, the recorded
 * requests and the counter.
 */
#include "devtools/shortcuts/mgrDebug.h"

#include <string>

#include <gtest/gtest.h>

#include "channel/facade/mgrSdk.h"
#include "framework/data/vex_db.h"
#include "platform/core/Application.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/GameObject.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

using platform::input::Key;
using platform::input::Keyboard;

namespace {

class BackKey : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk = testing_support::FakeSdkBridge::install();
    platform::GameObject::create("Main")->addComponent<mgrDebug>();
    platform::Application::addQuitHook([this] { ++quits; });
  }
  // A frame runs after the press and another after the release, so the component sees the key go
  // down and come up in separate frames.
  void pressBack() {
    Keyboard::press(Key::Escape);
    runFrames(1);
    Keyboard::release(Key::Escape);
    runFrames(1);
  }
  std::shared_ptr<testing_support::FakeSdkBridge> sdk;
  int quits = 0;
};

TEST_F(BackKey, AsksBeforeQuittingAndNoLeavesTheGameRunning) {
  std::string asked;
  std::function<void()> yes;
  mgrSdk::confirmExit = [&](const std::string& text, std::function<void()> onYes) {
    asked = text;
    // Kept for later instead of being called at once, which lets the test check the state between
    // the question and the answer.
    yes = std::move(onYes);
  };
  pressBack();
  EXPECT_EQ(asked, "1364");  // the id itself while the language table has no text for it
  EXPECT_EQ(quits, 0);       // answering no: nothing happens
  EXPECT_TRUE(sdk->requestsOf("/c/exitGame").empty());
  yes();
  EXPECT_TRUE(logs.contains("退出游戏"));
  EXPECT_EQ(quits, 1);
}

TEST_F(BackKey, TheChannelsOwnExitIsUsedWhenTheChannelAsksForIt) {
  // Set before the key press, since the press is what chooses between the dialog and the channel's
  // request.
  db::vex_db::isThirdExit = true;
  bool asked = false;
  mgrSdk::confirmExit = [&](const std::string&, std::function<void()>) { asked = true; };
  pressBack();
  EXPECT_FALSE(asked);
  ASSERT_EQ(sdk->requestsOf("/c/exitGame").size(), 1u);
  EXPECT_TRUE(sdk->requestsOf("/c/exitGame")[0]["data"].is_null());
}

// confirmExit is left unset here, so the key has nothing to ask with: the result is a warning and
// no quit.
TEST_F(BackKey, WithoutADialogTheGameStaysAndSaysWhy) {
  pressBack();
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "no dialog to ask with"));
}

}  // namespace
