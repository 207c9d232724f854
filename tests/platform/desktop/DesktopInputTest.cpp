// The window's events reach the game as a player's would: clicks and taps on the menu's buttons,
// held keys, the focus going elsewhere, and text typed into the focused field.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "tests/platform/desktop/DesktopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace platform;
using namespace testing_support;
using input::Key;
using input::Keyboard;

// Compared with whole log lines, so a longer line that merely contains it does not count.
constexpr const char* kCollectLine = "---> on_click_buttonCollect";

// Clicks are observed through the log: the button's handler writes a line, and each test counts
// those lines after its own events have run.
class DesktopInputMenu : public DesktopStartTest {
 protected:
  void SetUp() override {
    DesktopStartTest::SetUp();
    // An ASSERT returns only from the function it stands in; this wrapper makes a failure inside
    // the helper end SetUp too.
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    // No notice covers the menu (it opens for simplified Chinese only).
    auto shown = UiDriver::shownScreens(1);
    ASSERT_EQ(std::find(shown.begin(), shown.end(), "ui://main/Panel_gonggao"), shown.end());
    // Measured once, after the menu is up; the tests aim at the centre of this rectangle in window
    // pixels.
    collect = screenRect(UiDriver::find("cc_buttonCollect"));
    // Drops what the start logged, so that the counts cover only the test's own events.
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
  // Press and release fall in different frames, as with a real click, so the button is seen held
  // in between.
  pushMouse(true, cx(), cy());
  runFrames(3);
  pushMouse(false, cx(), cy());
  runFrames(3);
  EXPECT_EQ(collectLines(), 1);
}

TEST_F(DesktopInputMenu, DownOnCollectAndUpElsewhereIsNoClick) {
  pushMouse(true, cx(), cy());
  runFrames(3);
  // The move and the release are taken in the same frame, the move first. The press began on the
  // button, but the release is far from it, so no click may follow.
  pushMouseMove(640, 700);
  pushMouse(false, 640, 700);
  runFrames(3);
  EXPECT_EQ(collectLines(), 0);
}

TEST_F(DesktopInputMenu, AFingerTapOnCollectClicksItOnce) {
  // Pixels become fractions of the 1280 x 720 window: a centre at x = 320 would be sent as 0.25.
  float x = cx() / 1280.0f, y = cy() / 720.0f;
  pushFinger(SDL_FINGERDOWN, 77, x, y);
  runFrames(3);
  pushFinger(SDL_FINGERUP, 77, x, y);
  runFrames(3);
  EXPECT_EQ(collectLines(), 1);
}

using DesktopInput = DesktopTest;

TEST_F(DesktopInput, WHeldForThirtyFramesIsHeldEachFrameAndWentDownOnce) {
  // The press is sent once and no repeats follow, so the key has to stay held by itself for all
  // thirty frames, while the went-down edge shows in the first one only.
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
  // No key-up is pushed: both releases must come from the focus event alone, in the very frame
  // that takes it. Otherwise a key let go while another window has the focus would stay held.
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
  // The real button goes up before the finger-made press arrives in the same frame. Were that
  // press taken, the count would be 2 and the pointer would be held again.
  pushMouse(false, 100, 100);
  SDL_PushEvent(&e);
  runFrames(1);
  EXPECT_EQ(began, 1);
  EXPECT_FALSE(input::Pointer::isHeld());
}

// ---- Typing into text fields

class DesktopInputTyping : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // With this design size the 1280 x 720 window has a scale of 1.25, so the 600 x 200 form
    // covers 750 x 250 pixels.
    ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    ui::UIPackage* pkg = ui::UIPackage::addPackage(R"({"name": "ti", "items": [
      {"name": "Form", "type": "component", "width": 600, "height": 200, "children": [
        {"kind": "graph", "name": "back", "width": 600, "height": 200, "shape": "rect", "fillColor": "#202020"},
        {"kind": "input", "name": "name", "x": 20, "y": 20, "width": 300, "height": 40, "fontSize": 20, "text": ""},
        {"kind": "input", "name": "code", "x": 20, "y": 100, "width": 300, "height": 40, "fontSize": 20, "text": ""}]}
    ]})", "Assets/Game/fgui/ti/ti");
    ASSERT_TRUE(pkg);
    auto form = ui::UIPackage::createObject("ti", "Form");
    ui::GRoot::inst()->addChild(form);
    // Plain pointers into the form; they outlive the local handle because the form stays in the
    // root's tree.
    name = dynamic_cast<ui::GTextInput*>(form->asCom()->getChild("name"));
    code = dynamic_cast<ui::GTextInput*>(form->asCom()->getChild("code"));
    ASSERT_TRUE(name && code);
    name->onSubmit().add([this](ui::EventContext&) { ++submits; });
    runFrames(1);
  }
  // Runs frames after the release as well, so the focus has settled before a test types.
  void click(const ui::GObject* o) {
    SDL_Rect r = screenRect(o);
    pushMouse(true, r.x + r.w / 2, r.y + r.h / 2);
    runFrames(1);
    pushMouse(false, r.x + r.w / 2, r.y + r.h / 2);
    runFrames(2);
  }
  // Sends finished text as SDL does, in UTF-8, apart from any key event. The event's text is a
  // fixed array, so a longer string is cut to fit.
  static void type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  ui::GTextInput* name = nullptr;
  ui::GTextInput* code = nullptr;
  int submits = 0;
};

TEST_F(DesktopInputTyping, TypedTextAndBackspaceReachTheFocusedFieldOnly) {
  EXPECT_FALSE(SDL_IsTextInputActive());  // nothing to type into yet
  click(name);
  EXPECT_TRUE(SDL_IsTextInputActive());
  // Both texts wait in the queue for one frame and must be appended in order, the second being a
  // single character of three bytes.
  type("ab");
  type("中");
  runFrames(1);
  EXPECT_EQ(name->text(), "ab中");
  EXPECT_EQ(code->text(), "");
  // Backspace takes off one whole character, the held key's repeats one more each.
  pushKey(true, SDL_SCANCODE_BACKSPACE);
  runFrames(1);
  EXPECT_EQ(name->text(), "ab");
  // Built by hand because pushKey leaves the repeat flag at 0. It is queued before the key-up, so
  // it arrives while the key is still down.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.repeat = 1;
  repeat.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  SDL_PushEvent(&repeat);
  pushKey(false, SDL_SCANCODE_BACKSPACE);
  runFrames(1);
  EXPECT_EQ(name->text(), "a");
  // Down and up within one frame must still submit, and just once.
  pushKey(true, SDL_SCANCODE_RETURN);
  pushKey(false, SDL_SCANCODE_RETURN);
  runFrames(1);
  EXPECT_EQ(submits, 1);
  // The focus moves with the click: the next keys go to the other field.
  click(code);
  type("G7");
  runFrames(1);
  EXPECT_EQ(name->text(), "a");
  EXPECT_EQ(code->text(), "G7");
}

TEST_F(DesktopInputTyping, NoFieldTakesKeysOnceTheFocusLeavesOrTheFieldCannotBeEdited) {
  click(name);
  type("x");
  runFrames(1);
  ASSERT_EQ(name->text(), "x");
  pushMouse(true, 1200, 650);  // outside the form
  runFrames(1);
  pushMouse(false, 1200, 650);
  runFrames(2);
  EXPECT_FALSE(SDL_IsTextInputActive());
  type("y");
  pushKey(true, SDL_SCANCODE_BACKSPACE);
  pushKey(false, SDL_SCANCODE_BACKSPACE);
  runFrames(1);
  EXPECT_EQ(name->text(), "x");
  // A field that cannot be edited keeps its text though it has the focus.
  code->editable = false;
  // The click comes after the field is locked, so text input must not start at all.
  click(code);
  EXPECT_FALSE(SDL_IsTextInputActive());
  type("z");
  runFrames(1);
  EXPECT_EQ(code->text(), "");
  // A field with a length limit stops at it.
  name->maxLength = 3;
  click(name);
  // The field holds "x" and has room for two more: "y" and "z" go in and "w" is dropped, rather
  // than the whole text being refused.
  type("yzw");
  runFrames(1);
  EXPECT_EQ(name->text(), "xyz");
}

}  // namespace
