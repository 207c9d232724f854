// The UI system's shared timer service: entries keyed by a callback handle, each with an interval
// and a repeat count, ticked once a frame in the UI phase on unscaled time.
//   - at most one call per frame per entry; an entry that falls more than one interval behind
//     does not catch up (its lag is dropped);
//   - repeat > 0 counts calls down; the last call runs after the entry is gone, so the callback
//     may add itself again; repeat 0 calls until removed;
//   - adding a handle that is present restarts it from zero with the new interval and count;
//   - an entry added during a tick is first considered in the next frame;
//   - a callback that throws is logged and keeps its entry.
#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

using TimerCallback = std::function<void()>;
// The identity of an entry; the service holds it while the entry exists.
using TimerHandle = std::shared_ptr<TimerCallback>;

class TimerService {
 public:
  static TimerService& inst();

  // `keepAlive` is held with the entry (so a callback's owner lives while it is scheduled).
  void add(float interval, int repeat, const TimerHandle& handle, std::shared_ptr<void> keepAlive = nullptr);
  // Convenience: wraps `fn` in a new handle and adds it.
  TimerHandle add(float interval, int repeat, TimerCallback fn);
  bool exists(const TimerHandle& handle) const;
  void remove(const TimerHandle& handle);
  int count() const;

  // One tick; the UI phase calls it once a frame.
  void update(float unscaledDelta);
  void clear();

 private:
  TimerService();
  struct Entry;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::ui
