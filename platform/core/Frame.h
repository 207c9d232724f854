// The frame runner: one frame is a fixed sequence of phases that the platform modules and the
// game fill with hooks. Tests and the game rely on this order:
//   Input, Physics, Update, Routines, UI, Tweens, LateUpdate, Draw (then end-of-frame callbacks),
//   Destroy (deferred destruction).
// Results of worker threads are posted to the main-thread queue and run at the start of the
// frame, after the Input phase.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class FramePhase { Input, Physics, Update, Routines, UI, Tweens, LateUpdate, Draw, Destroy };
inline constexpr int kFramePhaseCount = 9;

class Frame {
 public:
  // Hooks of one phase run in the order they were added. Returns an id for removeHook.
  static int addHook(FramePhase phase, std::string name, std::function<void()> hook);
  static void removeHook(int id);

  // One-shot callback after this frame's Draw phase (screen capture and the like).
  static void atEndOfFrame(std::function<void()> fn);
  // Thread-safe: runs fn on the main thread at the start of the next frame.
  static void postToMainThread(std::function<void()> fn);

  // Runs one frame (advances the clock first).
  static void runFrame();
  static void runFrames(int count);
  // Runs frames until pred is true (checked after each frame) or maxFrames ran; returns pred().
  static bool runUntil(const std::function<bool()>& pred, int maxFrames = 100000);
  // Runs frames until at least `seconds` of unscaled time passed.
  static void runSeconds(float seconds);
  // The phase running now, or -1 between frames.
  static int currentPhase();

  // Drops pending end-of-frame and main-thread work; hooks stay (modules register them once).
  static void resetForTests();
};

// Modules register how to reset their global state; tests call resetAllForTests() before each case.
int registerResetHook(std::string name, std::function<void()> hook);
void resetAllForTests();

}  // namespace platform
