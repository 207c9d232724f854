// The battle's one steering state. The on-screen stick and the W, A, S, D keys feed it a gesture
// (start, move, end); the hero's mover reads whether a gesture is active and its direction in the
// world (y up); the stick reads back the direction in stick coordinates (y down) and the clamped
// displacement to place its knob. The displacement never scales the hero's speed.
#pragma once

#include "platform/core/Math.h"

class JoyStick {
 public:
  static inline bool activeDir = false;
  // Unit direction of the displacement in stick coordinates; zero for a zero displacement.
  static inline platform::Vector2 uiDirection;
  // (uiDirection.x, -uiDirection.y, 0) while a gesture is active; zero otherwise.
  static inline platform::Vector3 worldDirection;
  // Length of the displacement, at most maxOffset.
  static inline float offset = 0;
  static inline float maxOffset = 100;
  static inline platform::Vector2 touchStart;
  // The on-screen stick drives the gesture (set by the stick widget when it is made).
  static inline bool isUiMode = false;

  // Ignored while a gesture is active.
  static void startDir(platform::Vector2 pos);
  // Ignored unless a gesture is active.
  static void moveDir(platform::Vector2 pos);
  // Ends the gesture; uiDirection and offset keep their last values.
  static void endDir();
  // The keyboard's gesture for this frame; true while a direction key is held. The battle loop
  // calls it in every running frame, so keys are not read while the battle is paused.
  static bool updateKeyDown();

  static void resetForTests();
};
