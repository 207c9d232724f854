/*
 * Queues pointer and touch reports under a lock and applies them once per frame. The reporting
 * methods only post events; applyPending, hooked into the Input phase, clears what lasted one
 * frame, takes the queue and runs each event through apply. That updates the buttons, the position
 * and the touch list, and records UI events for takeUiEvents to hand out. The lock guards the
 * queue, while the queries read the frame's state without it and so belong on the thread that runs
 * the hooks.
 */
#include "platform/input/Pointer.h"

#include <algorithm>
#include <mutex>

#include "platform/core/Frame.h"

namespace platform::input {

namespace {

struct Event {
  enum class Kind { PointerMove, PointerPress, PointerRelease, TouchBegin, TouchMove, TouchEnd, TouchCancel } kind;
  int id = 0;  // button or finger
  Vector2 pos;
};

struct State {
  std::mutex lock;  // the backend may report from its own thread
  std::vector<Event> pending;
  // Trades places with pending each frame, so both vectors keep their capacity.
  std::vector<Event> applying;
  Vector2 position;
  bool held[Pointer::kButtonCount] = {}, down[Pointer::kButtonCount] = {}, up[Pointer::kButtonCount] = {};
  std::vector<Touch> touches;
  std::vector<UiTouchEvent> ui;
  // -1 while no finger has that role.
  int primaryFinger = -1;  // the finger that drives the pointer
};

State& state() {
  static State s;
  return s;
}

void post(Event e) {
  std::lock_guard g(state().lock);
  state().pending.push_back(e);
}

bool validButton(int b) { return b >= 0 && b < Pointer::kButtonCount; }

// Only a change sets down or up, so a repeated press is no new wentDown. A press and release
// within one batch leave both set and held false.
void pressButton(State& s, int b, bool pressed) {
  if (pressed && !s.held[b]) {
    s.held[b] = s.down[b] = true;
  } else if (!pressed && s.held[b]) {
    s.held[b] = false;
    s.up[b] = true;
  }
}

// Lifted touches are skipped, so a finger that ends and begins again in one frame gets a second
// entry instead of reviving the first.
Touch* findTouch(State& s, int finger) {
  for (auto& t : s.touches)
    if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void apply(State& s, const Event& e) {
  using K = Event::Kind;
  switch (e.kind) {
    case K::PointerMove:
      s.position = e.pos;
      s.ui.push_back({UiTouchEvent::Kind::Move, 0, e.pos});
      break;
    case K::PointerPress:
    case K::PointerRelease:
      // Dropped before anything changes: a bad button moves no position either.
      if (!validButton(e.id)) break;
      s.position = e.pos;
      pressButton(s, e.id, e.kind == K::PointerPress);
      // Other buttons change the button state and the position but stay unknown to the UI.
      if (e.id == Pointer::kPrimary)
        s.ui.push_back({e.kind == K::PointerPress ? UiTouchEvent::Kind::Begin : UiTouchEvent::Kind::End, 0, e.pos});
      break;
    case K::TouchBegin: {
      if (findTouch(s, e.id)) break;  // already down: a backend repeat
      s.touches.push_back({e.id, e.pos, {}, TouchPhase::Began});
      s.ui.push_back({UiTouchEvent::Kind::Begin, e.id, e.pos});
      // Later fingers do not drive the pointer while this one is down. When it lifts, none of
      // those still down takes over; the next finger to begin does.
      if (s.primaryFinger < 0) {
        s.primaryFinger = e.id;
        s.position = e.pos;
        pressButton(s, Pointer::kPrimary, true);
      }
      break;
    }
    case K::TouchMove: {
      Touch* t = findTouch(s, e.id);
      if (!t) break;
      // Adds up over the frame: from x = 10, moves to 14 and then 20 give 4 + 6 = 10.
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      // A touch that begins and moves in one frame stays Began, so its start is not hidden from
      // readers.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      s.ui.push_back({UiTouchEvent::Kind::Move, e.id, e.pos});
      if (e.id == s.primaryFinger) s.position = e.pos;
      break;
    }
    case K::TouchEnd:
    case K::TouchCancel: {
      Touch* t = findTouch(s, e.id);
      if (!t) break;
      // A cancel carries no position, so the last known one stays and is used below.
      if (e.kind == K::TouchEnd) {
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
      }
      t->phase = e.kind == K::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      s.ui.push_back({UiTouchEvent::Kind::End, e.id, t->position});
      if (e.id == s.primaryFinger) {
        s.primaryFinger = -1;
        s.position = t->position;
        pressButton(s, Pointer::kPrimary, false);
      }
      break;
    }
  }
}

void applyPending() {
  State& s = state();
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  // Lifted fingers were reported for one frame; the others start the frame as they stand.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  for (auto& t : s.touches) {
    // The starting value for the frame; a move among the events applied below turns it into Moved.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.ui.clear();
  {
    std::lock_guard g(s.lock);
    // applying is empty here, so pending restarts empty. Reports that arrive from now on wait for
    // the next frame.
    s.applying.swap(s.pending);
  }
  for (const Event& e : s.applying) apply(s, e);
  s.applying.clear();
}

const int kHook = Frame::addHook(FramePhase::Input, "pointer and touches", applyPending, HookPlace::PointerAndTouches);
const int kResetHook = registerResetHook("pointer and touches", [] {
  State& s = state();
  std::lock_guard g(s.lock);
  s.pending.clear();
  s.position = {};
  std::fill(std::begin(s.held), std::end(s.held), false);
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  s.touches.clear();
  s.ui.clear();
  s.primaryFinger = -1;
});

}  // namespace

void Pointer::moveTo(Vector2 p) { post({Event::Kind::PointerMove, 0, p}); }
void Pointer::press(int button, Vector2 p) { post({Event::Kind::PointerPress, button, p}); }
void Pointer::release(int button, Vector2 p) { post({Event::Kind::PointerRelease, button, p}); }

Vector2 Pointer::position() { return state().position; }
// The range check comes first and keeps a bad button from indexing the array.
bool Pointer::isHeld(int b) { return validButton(b) && state().held[b]; }
bool Pointer::wentDown(int b) { return validButton(b) && state().down[b]; }
bool Pointer::wentUp(int b) { return validButton(b) && state().up[b]; }

void Touches::begin(int finger, Vector2 p) { post({Event::Kind::TouchBegin, finger, p}); }
void Touches::move(int finger, Vector2 p) { post({Event::Kind::TouchMove, finger, p}); }
void Touches::end(int finger, Vector2 p) { post({Event::Kind::TouchEnd, finger, p}); }
void Touches::cancel(int finger) { post({Event::Kind::TouchCancel, finger, {}}); }

int Touches::count() { return static_cast<int>(state().touches.size()); }

Touch Touches::get(int index) {
  const auto& t = state().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

void Touches::takeUiEvents(const std::function<void(const UiTouchEvent&)>& fn) {
  // Taken out first: a handler may report more input (it waits for the next frame).
  std::vector<UiTouchEvent> events;
  events.swap(state().ui);
  for (const auto& e : events) fn(e);
  // Keep the room for the next frame.
  events.clear();
  // Swapped back only while the list is still empty, so events added while the handlers ran are
  // not lost.
  if (state().ui.empty()) state().ui.swap(events);
}

}  // namespace platform::input
