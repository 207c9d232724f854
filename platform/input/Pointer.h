// Pointer buttons and position (the mouse, or the first finger on a touch screen) and touches.
// The backend (or a test script) reports them at any time, from any thread; they take effect at
// the next frame's Input phase, like the keyboard, so every hook of one frame sees one state.
// Positions are screen pixels from the lower left corner.
//
// The UI root hears touches in its own phase: each touch, and the mouse's primary button (as
// touch 0), becomes a UI touch event of that frame, which GRoot takes and dispatches in the UI
// phase. A finger also drives the pointer (button 0 and the position follow the first finger), as
// phones report a touch to code that reads the mouse.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace platform::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// A touch for the UI root, in arrival order within its frame.
struct UiTouchEvent {
  enum class Kind { Begin, Move, End } kind = Kind::Begin;
  int touchId = 0;
  Vector2 position;
};

class Pointer {
 public:
  static constexpr int kPrimary = 0;  // left mouse button, or a finger
  static constexpr int kButtonCount = 3;

  // --- Reported by the backend or a script (thread-safe; applied at the next Input phase).
  static void moveTo(Vector2 screenPosition);
  static void press(int button, Vector2 screenPosition);
  static void release(int button, Vector2 screenPosition);

  // --- This frame's state.
  static Vector2 position();
  static bool isHeld(int button = kPrimary);
  // Pressed or released in this frame (both when it came and went between two frames).
  static bool wentDown(int button = kPrimary);
  static bool wentUp(int button = kPrimary);
};

class Touches {
 public:
  // --- Reported by the backend or a script (thread-safe; applied at the next Input phase).
  static void begin(int fingerId, Vector2 screenPosition);
  static void move(int fingerId, Vector2 screenPosition);
  static void end(int fingerId, Vector2 screenPosition);
  static void cancel(int fingerId);

  // --- This frame's touches: the fingers down, and those lifted in this frame (Ended/Canceled).
  static int count();
  // A default touch for an index out of range.
  static Touch get(int index);

  // Hands this frame's UI touch events to `fn` once, in arrival order (the UI phase calls it);
  // events nobody took are dropped at the next Input phase.
  static void takeUiEvents(const std::function<void(const UiTouchEvent&)>& fn);
};

}  // namespace platform::input
