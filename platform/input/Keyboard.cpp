#include "platform/input/Keyboard.h"

#include <bitset>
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
    events.swap(s.pending);
  }
  for (auto [key, pressed] : events) {
    size_t i = index(key);
    if (i == 0) continue;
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
