/*
 * Turns touches and direction keys into one shared gesture. Both sources go through startDir,
 * moveDir and endDir, and activeDir drops calls that come out of order.
 */
#include "battle/world/JoyStick.h"

#include "platform/core/Frame.h"
#include "platform/input/Keyboard.h"

namespace {
const int kResetHook = platform::registerResetHook("JoyStick", [] { JoyStick::resetForTests(); });

using platform::input::Key;
using platform::input::Keyboard;

// Stick coordinates: W steers up on screen (y down), S down.
struct KeyDir {
  Key key;
  platform::Vector2 dir;
};
constexpr KeyDir kKeys[] = {{Key::A, {-1, 0}}, {Key::D, {1, 0}}, {Key::W, {0, -1}}, {Key::S, {0, 1}}};
// Below this a displacement has no direction.
constexpr float kTinyLength = 1e-5f;
}  // namespace

void JoyStick::startDir(platform::Vector2 pos) {
  if (activeDir) return;
  activeDir = true;
  touchStart = pos;
}

void JoyStick::moveDir(platform::Vector2 pos) {
  if (!activeDir) return;
  platform::Vector2 d = pos - touchStart;
  float length = d.magnitude();
  // The length is capped but the direction uses the full one, so dragging past maxOffset still
  // steers.
  offset = length < maxOffset ? length : maxOffset;
  uiDirection = length > kTinyLength ? d / length : platform::Vector2::zero();
  worldDirection = {uiDirection.x, -uiDirection.y, 0};
}

void JoyStick::endDir() {
  if (!activeDir) return;
  activeDir = false;
  worldDirection = platform::Vector3::zero();
}

bool JoyStick::updateKeyDown() {
  bool wentDown = false, wentUp = false, held = false;
  platform::Vector2 sum;
  for (const auto& k : kKeys) {
    wentDown |= Keyboard::wentDown(k.key);
    wentUp |= Keyboard::wentUp(k.key);
    if (Keyboard::isHeld(k.key)) {
      held = true;
      sum = sum + k.dir;
    }
  }
  // Keys start at zero, so the positions passed to moveDir are displacements themselves.
  if (wentDown) startDir(platform::Vector2::zero());
  if (held) {
    // Opposite keys cancel: the gesture stays active with no direction.
    float length = sum.magnitude();
    // W and D sum to (1, -1), which becomes about (70.7, -70.7) at maxOffset 100: a diagonal is no
    // longer than a straight push.
    moveDir(length > kTinyLength ? sum / length * maxOffset : platform::Vector2::zero());
  }
  // Letting go of one of two held keys keeps the gesture going.
  if (wentUp && !held) endDir();
  return held;
}

void JoyStick::resetForTests() {
  activeDir = false;
  uiDirection = platform::Vector2::zero();
  worldDirection = platform::Vector3::zero();
  offset = 0;
  maxOffset = 100;
  touchStart = platform::Vector2::zero();
  isUiMode = false;
}
