// The HUD's floating stick: the knob stays within 100 of the touch start, the stick steers
// invisibly with the setting off, and a second finger or a touch while a key steers does nothing.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/world/JoyStick.h"
#include "battle_ui/hud/HudSeams.h"
#include "battle_ui/widgets/CustomJoyStick.h"
#include "platform/ui/GBasic.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

// Touches are sent through UiDriver as screen positions. The results are read from the stick's
// sprites and from the static JoyStick state that steers the hero.
class HudJoystick : public hud_test::HudTest {};

TEST_F(HudJoystick, LongDragPutsTheKnobAtMostOneHundredFromTheStart) {
  setUpBattle();
  GameManager::setBJoyStick(true);
  auto hud = openHud();
  auto* stick = hud->joystick;
  EXPECT_TRUE(JoyStick::isUiMode);
  EXPECT_FALSE(stick->touchArea->visible());
  UiDriver::touchBegin(300, 300);
  // The finger goes 250 to the right, but the knob stops at 300 + 100 = 400 and the offset at 100,
  // while the background stays at the touch start.
  UiDriver::touchMove(550, 300);
  runFrames(20);
  EXPECT_FLOAT_EQ(stick->spriteBg->x(), 300);
  EXPECT_FLOAT_EQ(stick->spriteCenter->x(), 400);
  EXPECT_FLOAT_EQ(stick->spriteCenter->y(), 300);
  EXPECT_FLOAT_EQ(JoyStick::offset, 100);
  EXPECT_FLOAT_EQ(stick->spriteCenter->alpha(), 1);

  int taps = 0;
  // Counts the calls made on release: even after a long drag there must be exactly one.
  HudSeams::clickBuilding = [&taps] { return ++taps > 0; };
  UiDriver::touchEnd(550, 300);
  runFrames(20);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(JoyStick::activeDir);
  EXPECT_FLOAT_EQ(stick->spriteCenter->alpha(), 0);
}

TEST_F(HudJoystick, WithTheSettingOffItSteersAndStaysInvisible) {
  setUpBattle();
  GameManager::setBJoyStick(false);
  auto hud = openHud();
  UiDriver::touchBegin(300, 300);
  // Screen y falls from 300 to 200, a drag upwards, which is +1 in world y.
  UiDriver::touchMove(300, 200);
  runFrames(20);
  EXPECT_TRUE(JoyStick::activeDir);
  EXPECT_FLOAT_EQ(JoyStick::worldDirection.y, 1);
  EXPECT_FLOAT_EQ(hud->joystick->spriteBg->alpha(), 0);
  EXPECT_FLOAT_EQ(hud->joystick->spriteCenter->alpha(), 0);
}

TEST_F(HudJoystick, SecondFingerAndTouchesWhileAKeySteersDoNothing) {
  setUpBattle();
  auto hud = openHud();
  auto* stick = hud->joystick;
  UiDriver::touchBegin(300, 300, 0);
  // Finger 0 owns the stick, so finger 1 may change neither the touch id nor the start, and its
  // move of 100 leaves the offset at 0. Its release must not end the steering; only finger 0's
  // does.
  UiDriver::touchBegin(600, 400, 1);
  UiDriver::touchMove(700, 400, 1);
  EXPECT_EQ(stick->touchId, 0);
  EXPECT_FLOAT_EQ(stick->touchStart.x, 300);
  EXPECT_FLOAT_EQ(JoyStick::offset, 0);
  UiDriver::touchEnd(700, 400, 1);
  EXPECT_TRUE(JoyStick::activeDir);
  UiDriver::touchEnd(300, 300, 0);
  EXPECT_FALSE(JoyStick::activeDir);

  // A held key already steers.
  JoyStick::startDir({0, 0});
  // Steering was started without a touch, so this one is refused and touchId keeps its idle value
  // of -1. Its release must then leave the key's steering active.
  UiDriver::touchBegin(300, 300, 2);
  EXPECT_EQ(stick->touchId, -1);
  UiDriver::touchEnd(300, 300, 2);
  EXPECT_TRUE(JoyStick::activeDir);
}

}  // namespace
