// Keyboard state per frame. The backend (or a test) reports presses and releases at any time;
// they take effect in the next frame's Input phase, so every hook of one frame sees the same
// state: held keys, and the keys that went down or up in this frame.
#pragma once

#include <optional>
#include <string_view>

namespace platform::input {

enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Space, Return, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Count
};

// The key's name as the enumerator reads ("A", "Alpha1", "F9", "LeftControl"); "" for None.
std::string_view keyName(Key key);
// The key of a name, in any case; none for an unknown name (and for "None").
std::optional<Key> keyByName(std::string_view name);

class Keyboard {
 public:
  // Reported by the backend; applied at the next Input phase.
  static void press(Key key);
  static void release(Key key);

  static bool isHeld(Key key);
  static bool wentDown(Key key);
  static bool wentUp(Key key);
};

}  // namespace platform::input
