// The game's usual way to wait: a delay, a repeated tick or a per-frame poll on the UI timer
// service (unscaled time, so timers keep real-time pace at battle time scale 2 or while paused).
// An optional owner (a scene object, a component, a UI object) ends the timer: once the owner is
// destroyed the timer makes no further call and becomes invalid at its next tick.
//
// Timers are shared: the factories return a std::shared_ptr the caller may keep to stop the timer
// later, or drop; a scheduled timer is kept alive by the timer service until it is done.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/ui/TimerService.h"

// Who a timer belongs to: nothing, or an engine object whose destruction ends the timer.
class TimerOwner {
 public:
  TimerOwner() = default;
  TimerOwner(std::nullptr_t) {}
  TimerOwner(const platform::Object* object);
  template <class T>
  TimerOwner(const platform::Ptr<T>& p) : given_(true), owner_(p) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<platform::Object, T>>>
  TimerOwner(const std::shared_ptr<T>& p) : given_(p != nullptr), owner_(platform::Ptr<platform::Object>(p)) {}

  bool given() const { return given_; }
  bool exists() const { return static_cast<bool>(owner_); }

 private:
  bool given_ = false;
  platform::Ptr<platform::Object> owner_;
};

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Callback = std::function<void()>;
  // Receives the timer itself, so it can stop or finish it.
  using SelfCallback = std::function<void(Timer&)>;

  static constexpr const char* kInvalidWarning = "Timer已失效";

  // The constructors of the game: start at once unless autoStart is false.
  static std::shared_ptr<Timer> create(float interval, int repeat, Callback callback, TimerOwner caller = {},
                                       bool autoStart = true);
  static std::shared_ptr<Timer> create(float interval, int repeat, SelfCallback callback, TimerOwner caller = {},
                                       bool autoStart = true);

  static std::shared_ptr<Timer> callLater(float time, Callback callback, TimerOwner caller = {});
  static std::shared_ptr<Timer> callLater(float time, SelfCallback callback, TimerOwner caller = {});
  // repeat 0: until stopped.
  static std::shared_ptr<Timer> callLoop(float delta, Callback callback, TimerOwner caller = {});
  static std::shared_ptr<Timer> callLoop(float delta, SelfCallback callback, TimerOwner caller = {});
  static std::shared_ptr<Timer> callLoop(float delta, int repeat, Callback callback, TimerOwner caller = {});
  static std::shared_ptr<Timer> callLoop(float delta, int repeat, SelfCallback callback, TimerOwner caller = {});
  // Once every frame (the interval is shorter than any frame).
  static std::shared_ptr<Timer> callLoopFrame(Callback callback, TimerOwner caller = {});
  static std::shared_ptr<Timer> callLoopFrame(SelfCallback callback, TimerOwner caller = {});

  // Schedules the timer with its full count; a running timer is left as it is; an invalid one
  // (owner gone) only logs a warning.
  void start();
  // Harmless when not running.
  void stop();
  // One call at once (with the owner test), then stop.
  void finish();

  // In the timer service now.
  bool running() const;
  // False once the owner's destruction invalidated the timer.
  bool valid() const { return _callback != nullptr; }

  float interval = 0;
  int repeat = 0;

  // Use create() or the factories: a Timer must be owned by a shared_ptr.
  Timer() = default;

 private:
  void init(float interval, int repeat, TimerOwner caller, bool autoStart);
  void tick();

  platform::ui::TimerHandle _callback;
  TimerOwner caller_;
  Callback plain_;
  SelfCallback self_;
};
