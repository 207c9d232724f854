// Pointer and touches: applied at the Input phase, fingers driving the pointer, and the UI root
// hearing them in its own phase.
#include "platform/input/Pointer.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIEvents.h"
#include "tests/support/GameTest.h"

using namespace platform;
using platform::input::Pointer;
using platform::input::Touches;
using platform::input::TouchPhase;

namespace {

class PointerInput : public testing_support::GameTest {};

TEST_F(PointerInput, ButtonsAndPositionTakeEffectAtTheNextInputPhase) {
  Pointer::press(0, {100, 50});
  // The press is only queued so far, so the pointer still reads as up.
  EXPECT_FALSE(Pointer::isHeld());
  runFrames(1);
  EXPECT_TRUE(Pointer::wentDown());
  EXPECT_TRUE(Pointer::isHeld());
  EXPECT_EQ(Pointer::position(), (Vector2{100, 50}));
  Pointer::moveTo({120, 60});
  runFrames(1);
  EXPECT_FALSE(Pointer::wentDown());
  EXPECT_EQ(Pointer::position(), (Vector2{120, 60}));
  // Buttons are tracked apart: in one frame button 0 goes up while button 1 goes down, and calls
  // without an argument ask about button 0.
  Pointer::release(0, {120, 60});
  Pointer::press(1, {120, 60});
  runFrames(1);
  EXPECT_TRUE(Pointer::wentUp());
  EXPECT_TRUE(Pointer::wentDown(1));
  EXPECT_FALSE(Pointer::isHeld(0));
}

TEST_F(PointerInput, AFingerDrivesThePointerAndIsListedUntilTheFrameAfterItLifts) {
  Touches::begin(3, {10, 20});
  runFrames(1);
  ASSERT_EQ(Touches::count(), 1);
  EXPECT_EQ(Touches::get(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Pointer::wentDown());
  Touches::begin(4, {500, 20});  // a second finger does not move the pointer
  Touches::move(3, {15, 25});
  runFrames(1);
  EXPECT_EQ(Touches::count(), 2);
  EXPECT_EQ(Touches::get(0).phase, TouchPhase::Moved);
  // The delta is the move since the last frame: 15 - 10 and 25 - 20.
  EXPECT_EQ(Touches::get(0).deltaPosition, (Vector2{5, 5}));
  EXPECT_EQ(Pointer::position(), (Vector2{15, 25}));
  // No new event for finger 3 in this frame, so its phase falls back to Stationary.
  runFrames(1);
  EXPECT_EQ(Touches::get(0).phase, TouchPhase::Stationary);
  Touches::end(3, {15, 25});
  runFrames(1);
  EXPECT_EQ(Touches::get(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Pointer::wentUp());
  // A lifted finger stays listed as Ended for one frame. Once it is dropped, finger 4 moves up to
  // index 0, so a finger is followed by its fingerId and not by its index.
  runFrames(1);
  EXPECT_EQ(Touches::count(), 1);
  EXPECT_EQ(Touches::get(0).fingerId, 4);
}

TEST_F(PointerInput, TheUiHearsTouchesInItsPhaseNotInsideTheBackendsCall) {
  // Screen and design size are equal, so the scale is 1 and UI units are screen pixels.
  Screen::setSize(1024, 576);
  ui::GRoot* root = ui::GRoot::inst();
  root->setContentScaleFactor(1024, 576);
  auto button = std::make_shared<ui::GGraph>();
  button->setSize(100, 100);
  button->setXY(0, 0);
  root->addChild(button);
  std::vector<int> phases;
  int clicks = 0;
  button->onClick().add([&](ui::EventContext&) { ++clicks; });
  // Records the click count as Update sees it: still 0 in the frame that delivers the click,
  // because the UI phase runs later in that frame.
  int hook = Frame::addHook(FramePhase::Update, "test", [&] { phases.push_back(clicks); });
  // Screen pixels from the bottom: y 556 is 20 from the top.
  Touches::begin(0, {20, 556});
  Touches::end(0, {20, 556});
  // The touch has begun and ended, yet no handler has run inside those calls.
  EXPECT_EQ(clicks, 0);
  runFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(phases, (std::vector<int>{0})) << "the Update phase came before the UI phase";
  // The hook holds references to locals and has to go before they do.
  Frame::removeHook(hook);
  // The mouse is touch 0 for the UI.
  Pointer::press(0, {20, 556});
  Pointer::release(0, {20, 556});
  // A press and release queued together still make one full click within a single frame.
  runFrames(1);
  EXPECT_EQ(clicks, 2);
  // The button covers 0 to 100 from the top left; this touch is at x 900 and 576 - 300 = 276 from
  // the top, so the count stays at 2.
  Touches::begin(0, {900, 300});  // outside the button
  Touches::end(0, {900, 300});
  runFrames(1);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
