/*
 * Checks that key events are queued when reported and applied at the next frame's Input phase,
 * where they set the down, up and held states. Each test therefore reports keys first, runs a
 * frame and then asks. Gravity is covered here too, as a world setting that the reset between
 * tests puts back.
 */
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/physics/Physics2D.h"
#include "tests/support/GameTest.h"

using namespace platform;
using platform::input::Key;
using platform::input::Keyboard;

namespace {

class KeyboardState : public testing_support::GameTest {};

TEST_F(KeyboardState, APressIsDownForOneFrameAndHeldUntilReleased) {
  Keyboard::press(Key::Escape);
  EXPECT_FALSE(Keyboard::isHeld(Key::Escape));  // applied at the next Input phase
  bool downInUpdate = false;
  // The hook overwrites the flag in every frame, so the second frame turns it false again while
  // the key is still held.
  int hook = Frame::addHook(FramePhase::Update, "test", [&] { downInUpdate = Keyboard::wentDown(Key::Escape); });
  runFrames(1);
  EXPECT_TRUE(downInUpdate);
  EXPECT_TRUE(Keyboard::isHeld(Key::Escape));
  runFrames(1);
  EXPECT_FALSE(downInUpdate);
  EXPECT_TRUE(Keyboard::isHeld(Key::Escape));
  Keyboard::release(Key::Escape);
  runFrames(1);
  EXPECT_TRUE(Keyboard::wentUp(Key::Escape));
  EXPECT_FALSE(Keyboard::isHeld(Key::Escape));
  // The hook refers to a local variable, so it must be gone before the test returns.
  Frame::removeHook(hook);
}

TEST_F(KeyboardState, APressAndReleaseBetweenFramesStillCountsAsDown) {
  // Both events land in one frame: down and up are each reported, and held shows the state after
  // the last.
  Keyboard::press(Key::A);
  Keyboard::release(Key::A);
  runFrames(1);
  EXPECT_TRUE(Keyboard::wentDown(Key::A));
  EXPECT_TRUE(Keyboard::wentUp(Key::A));
  EXPECT_FALSE(Keyboard::isHeld(Key::A));
}

TEST_F(KeyboardState, GravityIsTheWorldSettingAndResetsForTests) {
  EXPECT_FLOAT_EQ(physics::Physics2D::gravity().y, -9.81f);
  physics::Physics2D::setGravity({0, 0});
  EXPECT_FLOAT_EQ(physics::Physics2D::gravity().y, 0.0f);
  resetAllForTests();
  EXPECT_FLOAT_EQ(physics::Physics2D::gravity().y, -9.81f);
}

}  // namespace
