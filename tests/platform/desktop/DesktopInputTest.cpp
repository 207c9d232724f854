// The window's events reach the game as a player's would: clicks and taps on the menu's buttons,
// held keys, and the focus going elsewhere.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"
#include "platform/ui/GRoot.h"
#include "tests/platform/desktop/DesktopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace platform;
using namespace testing_support;
using input::Key;
using input::Keyboard;

constexpr const char* kCollectLine = "---> on_click_buttonCollect";

class DesktopInputMenu : public DesktopStartTest {
 protected:
  void SetUp() override {
    DesktopStartTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    // No notice covers the menu (it opens for simplified Chinese only).
    auto shown = UiDriver::shownScreens(1);
    ASSERT_EQ(std::find(shown.begin(), shown.end(), "ui://main/Panel_gonggao"), shown.end());
    collect = screenRect(UiDriver::find("cc_buttonCollect"));
    logs.clear();
  }
  int collectLines() {
    int n = 0;
    for (const auto& l : logs.lines()) n += l.text == kCollectLine ? 1 : 0;
    return n;
  }
  int cx() const { return collect.x + collect.w / 2; }
  int cy() const { return collect.y + collect.h / 2; }
  SDL_Rect collect{};
};

TEST_F(DesktopInputMenu, AMouseClickOnCollectClicksItOnce) {
  pushMouseMove(cx(), cy());
  pushMouse(true, cx(), cy());
  runFrames(3);
  pushMouse(false, cx(), cy());
  runFrames(3);
  EXPECT_EQ(collectLines(), 1);
}

TEST_F(DesktopInputMenu, DownOnCollectAndUpElsewhereIsNoClick) {
  pushMouse(true, cx(), cy());
  runFrames(3);
  pushMouseMove(640, 700);
  pushMouse(false, 640, 700);
  runFrames(3);
  EXPECT_EQ(collectLines(), 0);
}

TEST_F(DesktopInputMenu, AFingerTapOnCollectClicksItOnce) {
  float x = cx() / 1280.0f, y = cy() / 720.0f;
  pushFinger(SDL_FINGERDOWN, 77, x, y);
  runFrames(3);
  pushFinger(SDL_FINGERUP, 77, x, y);
  runFrames(3);
  EXPECT_EQ(collectLines(), 1);
}

using DesktopInput = DesktopTest;

TEST_F(DesktopInput, WHeldForThirtyFramesIsHeldEachFrameAndWentDownOnce) {
  pushKey(true, SDL_SCANCODE_W);
  int held = 0, down = 0;
  for (int i = 0; i < 30; ++i) {
    runFrames(1);
    held += Keyboard::isHeld(Key::W) ? 1 : 0;
    down += Keyboard::wentDown(Key::W) ? 1 : 0;
  }
  EXPECT_EQ(held, 30);
  EXPECT_EQ(down, 1);
  pushKey(false, SDL_SCANCODE_W);
  runFrames(1);
  EXPECT_TRUE(Keyboard::wentUp(Key::W));
  EXPECT_FALSE(Keyboard::isHeld(Key::W));
}

TEST_F(DesktopInput, LosingTheFocusReleasesHeldKeys) {
  pushKey(true, SDL_SCANCODE_A);
  pushKey(true, SDL_SCANCODE_D);
  runFrames(2);
  ASSERT_TRUE(Keyboard::isHeld(Key::A));
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  runFrames(1);
  EXPECT_TRUE(Keyboard::wentUp(Key::A));
  EXPECT_TRUE(Keyboard::wentUp(Key::D));
  EXPECT_FALSE(Keyboard::isHeld(Key::A));
}

TEST_F(DesktopInput, TheMouseIsTouchZeroAndTouchMadeMouseEventsAreDropped) {
  int began = 0;
  ui::GRoot::inst()->onTouchBegin().add([&](ui::EventContext& ctx) {
    ++began;
    EXPECT_EQ(ctx.inputEvent.touchId, 0);
  });
  pushMouse(true, 100, 100);
  runFrames(1);
  EXPECT_EQ(began, 1);
  EXPECT_TRUE(input::Pointer::isHeld());
  // A mouse press SDL makes from a finger: the finger reports itself.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 300;
  e.button.y = 300;
  pushMouse(false, 100, 100);
  SDL_PushEvent(&e);
  runFrames(1);
  EXPECT_EQ(began, 1);
  EXPECT_FALSE(input::Pointer::isHeld());
}

}  // namespace
