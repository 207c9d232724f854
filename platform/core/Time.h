// The engine clocks. Scaled time drives component updates, physics and world tweens; unscaled
// time drives timers and the UI. The frame runner advances them once per frame; by default by a
// fixed step (1/60 s), which keeps tests and headless runs deterministic.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  static constexpr float kDefaultFixedStep = 1.0f / 60.0f;

  static float time();               // scaled seconds since start
  static float deltaTime();          // scaled seconds of this frame
  static float unscaledTime();       // real seconds since start (on the fixed-step clock: steps added up)
  static float unscaledDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);  // negative values are taken as 0
  static int64_t frameCount();            // frames begun so far
  static double realtimeSinceStartup();   // as unscaledTime, in double precision

  // The clock: fixed step (default, deterministic) or wall clock (desktop window).
  static void useFixedStep(float step = kDefaultFixedStep);
  static void useWallClock();
  static bool isFixedStep();
  static float fixedStep();

  // Called by the frame runner at the start of each frame.
  static void beginFrame();
  // Advance one frame by an explicit unscaled delta (tests that need an odd step).
  static void beginFrame(float unscaledDelta);

  static void resetForTests();
};

}  // namespace platform
