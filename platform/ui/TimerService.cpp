/*
 * Runs repeating and counted callbacks from one hook in the UI phase. The entry list gives the
 * call order and the handle map gives the live entry for a handle. Removing an entry flags it and
 * takes it out of the map at once, while the list drops it at the start of the next update, so
 * callbacks can add and remove timers during a tick.
 */
#include "platform/ui/TimerService.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Snapshots.h"
#include "platform/core/Time.h"

namespace platform::ui {

struct TimerService::Entry {
  TimerHandle handle;
  std::shared_ptr<void> keepAlive;
  float interval = 0;
  int repeat = 0;
  float elapsed = 0;
  bool removed = false;
};

struct TimerService::State {
  // Insertion order is the call order.
  std::vector<std::shared_ptr<Entry>> entries;
  // Holds live entries only. The raw key stays valid because the entry owns the handle it points
  // to.
  std::map<const TimerCallback*, std::shared_ptr<Entry>> byHandle;
  Snapshots<std::shared_ptr<Entry>> running;
};

TimerService::TimerService() : state_(std::make_unique<State>()) {
  // Nothing ticks until the first inst() call constructs the service and adds this hook.
  Frame::addHook(FramePhase::UI, "timer service", [this] { update(Time::unscaledDeltaTime()); }, HookPlace::TimerService);
  registerResetHook("timer service", [this] { clear(); });
}

TimerService& TimerService::inst() {
  static TimerService s;
  return s;
}

void TimerService::add(float interval, int repeat, const TimerHandle& handle, std::shared_ptr<void> keepAlive) {
  if (!handle) return;
  auto& s = *state_;
  // The old entry is only flagged; the new one goes to the end of the call order.
  if (auto it = s.byHandle.find(handle.get()); it != s.byHandle.end()) it->second->removed = true;
  auto e = std::make_shared<Entry>();
  e->handle = handle;
  e->keepAlive = std::move(keepAlive);
  e->interval = std::max(0.0f, interval);
  // A negative count becomes 0, which means endless.
  e->repeat = std::max(0, repeat);
  s.byHandle[handle.get()] = e;
  s.entries.push_back(e);
}

TimerHandle TimerService::add(float interval, int repeat, TimerCallback fn) {
  auto h = std::make_shared<TimerCallback>(std::move(fn));
  add(interval, repeat, h);
  return h;
}

bool TimerService::exists(const TimerHandle& handle) const {
  return handle && state_->byHandle.count(handle.get()) > 0;
}

void TimerService::remove(const TimerHandle& handle) {
  if (!handle) return;
  auto& m = state_->byHandle;
  auto it = m.find(handle.get());
  if (it == m.end()) return;
  it->second->removed = true;
  m.erase(it);
}

int TimerService::count() const { return static_cast<int>(state_->byHandle.size()); }

void TimerService::update(float dt) {
  auto& s = *state_;
  s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [](const auto& e) { return e->removed; }),
                  s.entries.end());
  // Entries added by callbacks from here on wait for the next frame.
  auto snapshot = s.running.take(s.entries);
  for (auto& e : snapshot) {
    if (e->removed) continue;
    e->elapsed += dt;
    if (e->elapsed + 1e-5f < e->interval) continue;  // tolerance: float steps add up short
    e->elapsed -= e->interval;
    // With interval 1, reaching 1.2 carries 0.2 over, but reaching 3.4 leaves 2.4 and drops to 0.
    // Interval 0 lands here on each tick and so fires once per update. The tolerance can also
    // leave a tiny negative rest.
    if (e->elapsed < 0 || e->elapsed >= e->interval) e->elapsed = 0;  // no catching up after a long frame
    TimerHandle handle = e->handle;           // the callback may remove or re-add itself
    std::shared_ptr<void> keep = e->keepAlive;
    // Removed before the call, so that a callback adding its own handle again is not undone
    // afterwards.
    if (e->repeat > 0 && --e->repeat == 0) remove(handle);
    try {
      if (*handle) (*handle)();
    } catch (const std::exception& ex) {
      log::error(std::string("timer callback failed: ") + ex.what());
    } catch (...) {
      log::error("timer callback failed: unknown exception");
    }
  }
}

void TimerService::clear() {
  // A running update may still hold these entries in its snapshot; the flag makes it skip them.
  for (auto& e : state_->entries) e->removed = true;
  state_->entries.clear();
  state_->byHandle.clear();
}

}  // namespace platform::ui
