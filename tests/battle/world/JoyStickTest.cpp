// The steering state fed by touches and by the W, A, S, D keys.
#include "battle/world/JoyStick.h"

#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"
#include "tests/support/GameTest.h"

namespace {

using platform::input::Key;
using platform::input::Keyboard;

// Drives the static JoyStick state directly for touches and through the keyboard for keys. Key
// tests change the held keys and then call frame.
class JoyStickTest : public testing_support::GameTest {
 protected:
  // One frame with the keyboard's gesture, as the battle loop reads it.
  bool frame() {
    // The frame runs before the keys are read, and the result says whether a key gesture is going
    // on.
    runFrames(1);
    return JoyStick::updateKeyDown();
  }
};

void expectNear(platform::Vector2 v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
}

TEST_F(JoyStickTest, ATouchIsClampedToTheLargestOffsetAndTurnedIntoAWorldDirection) {
  JoyStick::startDir({10, 10});
  // The move is (150, 200), so its length is 250 and its direction (0.6, 0.8). Only the offset is
  // clamped, the direction stays exact.
  JoyStick::moveDir({10 + 150, 10 + 200});  // 250 away
  EXPECT_FLOAT_EQ(JoyStick::offset, 100);
  expectNear(JoyStick::uiDirection, 0.6f, 0.8f);
  // Screen y grows downward and world y upward, so the same gesture is (0, 1) on screen and (0,
  // -1) in the world.
  JoyStick::moveDir({10, 40});  // straight down on screen, 30 away
  EXPECT_FLOAT_EQ(JoyStick::offset, 30);
  expectNear(JoyStick::uiDirection, 0, 1);
  EXPECT_EQ(JoyStick::worldDirection, (platform::Vector3{0, -1, 0}));

  // The start point stays with the first touch; replacing it would make the running gesture jump.
  JoyStick::startDir({500, 500});  // a second touch while one is active
  EXPECT_EQ(JoyStick::touchStart, (platform::Vector2{10, 10}));

  // Ending stops the movement by clearing the world direction, but the screen direction and the
  // offset keep their last values.
  JoyStick::endDir();
  EXPECT_FALSE(JoyStick::activeDir);
  EXPECT_EQ(JoyStick::worldDirection, platform::Vector3::zero());
  expectNear(JoyStick::uiDirection, 0, 1);
  EXPECT_FLOAT_EQ(JoyStick::offset, 30);
  // Measured from the old start at (10, 10) this would give an offset of about 14.1, so the
  // unchanged 30 shows that the call was dropped.
  JoyStick::moveDir({0, 0});  // no gesture: ignored
  EXPECT_FLOAT_EQ(JoyStick::offset, 30);
}

TEST_F(JoyStickTest, KeysSteerTogetherAndOppositeKeysCancel) {
  Keyboard::press(Key::W);
  Keyboard::press(Key::D);
  EXPECT_TRUE(frame());
  EXPECT_TRUE(JoyStick::activeDir);
  // Up and right are combined and normalised, so a diagonal is no faster than a single key. Keys
  // use the full offset of 100.
  expectNear(JoyStick::uiDirection, 0.7071f, -0.7071f);
  EXPECT_NEAR(JoyStick::worldDirection.x, 0.7071f, 1e-4f);
  EXPECT_NEAR(JoyStick::worldDirection.y, 0.7071f, 1e-4f);
  EXPECT_FLOAT_EQ(JoyStick::offset, 100);

  Keyboard::release(Key::W);
  EXPECT_TRUE(frame());
  EXPECT_TRUE(JoyStick::activeDir);
  expectNear(JoyStick::uiDirection, 1, 0);

  // The opposite keys add up to zero, which must give a zero direction and not a division by zero.
  // The gesture goes on because keys are still held.
  Keyboard::press(Key::A);
  EXPECT_TRUE(frame());
  EXPECT_TRUE(JoyStick::activeDir) << "A with D: the gesture stays";
  expectNear(JoyStick::uiDirection, 0, 0);
  EXPECT_EQ(JoyStick::worldDirection, platform::Vector3::zero());

  // Only releasing the last key ends the gesture.
  Keyboard::release(Key::A);
  Keyboard::release(Key::D);
  EXPECT_FALSE(frame());
  EXPECT_FALSE(JoyStick::activeDir);
}

TEST_F(JoyStickTest, EndingKeepsTheLastDirectionAndOffset) {
  Keyboard::press(Key::S);
  frame();
  Keyboard::release(Key::S);
  frame();
  EXPECT_FALSE(JoyStick::activeDir);
  expectNear(JoyStick::uiDirection, 0, 1);
  EXPECT_FLOAT_EQ(JoyStick::offset, 100);
  EXPECT_EQ(JoyStick::worldDirection, platform::Vector3::zero());
}

}  // namespace
