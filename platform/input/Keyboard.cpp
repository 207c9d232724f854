/*
 * Queues key reports under a lock and turns them into state once per frame. press and release only
 * append to the queue; applyPending, hooked into the Input phase, drains it in arrival order into
 * the held, down and up sets that the queries read. The lock covers the queue alone, so those sets
 * belong to the thread that runs the frame's hooks.
 */
#include "platform/input/Keyboard.h"

#include <array>
#include <bitset>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Frame.h"

namespace platform::input {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

struct State {
  std::bitset<kKeyCount> held, down, up;
  std::mutex pendingLock;  // the backend may report from its own thread
  std::vector<std::pair<Key, bool>> pending;
};

State& state() {
  static State s;
  return s;
}

// Indexed by the value of Key, so the order must follow the enumerators; slot 0 is None.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Escape", "Space", "Return",
    "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow"};
// A name left out makes the last slot empty and fails the build. Two swapped names would still
// pass.
static_assert(kNames.back() == "RightArrow", "a key name for every key");

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Values out of range share slot 0, which applyPending never sets, so queries about them answer
// false.
size_t index(Key key) {
  auto i = static_cast<size_t>(key);
  return i < kKeyCount ? i : 0;
}

void applyPending() {
  State& s = state();
  s.down.reset();
  s.up.reset();
  std::vector<std::pair<Key, bool>> events;
  {
    std::lock_guard lock(s.pendingLock);
    // Swapped out so that the lock is not held while the events are applied.
    events.swap(s.pending);
  }
  for (auto [key, pressed] : events) {
    size_t i = index(key);
    if (i == 0) continue;
    // Only a change counts: a repeated press of a held key sets nothing. A press and a release in
    // one batch leave both down and up set and held clear.
    if (pressed && !s.held[i]) {
      s.held[i] = true;
      s.down[i] = true;
    } else if (!pressed && s.held[i]) {
      s.held[i] = false;
      s.up[i] = true;
    }
  }
}

const int kHook = Frame::addHook(FramePhase::Input, "keyboard", applyPending, HookPlace::Keyboard);
const int kResetHook = registerResetHook("keyboard", [] {
  State& s = state();
  s.held.reset();
  s.down.reset();
  s.up.reset();
  std::lock_guard lock(s.pendingLock);
  s.pending.clear();
});

}  // namespace

std::string_view keyName(Key key) { return kNames[index(key)]; }

std::optional<Key> keyByName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 1; i < kKeyCount; ++i)
    if (sameName(kNames[i], name)) return static_cast<Key>(i);
  return std::nullopt;
}

void Keyboard::press(Key key) {
  std::lock_guard lock(state().pendingLock);
  state().pending.emplace_back(key, true);
}

void Keyboard::release(Key key) {
  std::lock_guard lock(state().pendingLock);
  state().pending.emplace_back(key, false);
}

bool Keyboard::isHeld(Key key) { return state().held[index(key)]; }
bool Keyboard::wentDown(Key key) { return state().down[index(key)]; }
bool Keyboard::wentUp(Key key) { return state().up[index(key)]; }

}  // namespace platform::input
