// The frame runner: one frame is a fixed sequence of phases that the platform modules and the
// game fill with hooks. Tests and the game rely on this order:
//   Input, Physics, Update, Routines, UI, Tweens, LateUpdate, Draw (then end-of-frame callbacks),
//   Destroy (deferred destruction).
// Results of worker threads are posted to the main-thread queue and run at the start of the
// frame, after the Input phase.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class FramePhase { Input, Physics, Update, Routines, UI, Tweens, LateUpdate, Draw, Destroy };
inline constexpr int kFramePhaseCount = 9;

// Where the engine's own hooks sit within their phase, whichever module was used first: each
// takes its place here when it registers (once, on the module's first use). Hooks added without
// a place (the game's, the tests') run after them, in the order added.
enum class HookPlace : int {
  Backend = 0,            // Input: the window backend hands over its events,
  Keyboard = 1,           // then this frame's key state is applied,
  PointerAndTouches = 2,  // then its pointer and touch state
  PhysicsStep = 0,        // Physics
  SceneUpdates = 0,       // Update: component updates, in creation order
  SceneRoutines = 0,      // Routines: the components' routines,
  AssetBundles = 1,       // then the asset-bundle manager's loads
  TimerService = 0,       // UI: the timer service first,
  UiTweens = 1,           // then UI tweens, transitions, movie clips and component per-frame updates,
  UiInputEvents = 2,      // then the frame's input events to UI objects
  WorldTweens = 0,        // Tweens
  SceneLateUpdates = 0,   // LateUpdate
  Render = 0,             // Draw
  SceneDestruction = 0,   // Destroy
  Game = 100,
};

class Frame {
 public:
  // Hooks of one phase run by place, and in the order they were added within one place. Returns
  // an id for removeHook.
  static int addHook(FramePhase phase, std::string name, std::function<void()> hook,
                     HookPlace place = HookPlace::Game);
  // The names of one phase's hooks in the order they run.
  static std::vector<std::string> hookNames(FramePhase phase);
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
