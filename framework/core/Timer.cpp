/*
 * Runs a callback after a delay or repeatedly by scheduling a handle with the UI timer service.
 * The factories go through create and init to start; the service then calls the handle, which
 * leads to tick, where the owner is tested before the callback runs. The handle _callback doubles
 * as the validity flag: while it is set the timer can be stopped and started again, and tick
 * clears it once the owner is gone.
 */
#include "framework/core/Timer.h"

#include "platform/core/Log.h"

using platform::ui::TimerService;

// given_ is set even when the object cannot be watched, so such a timer ends at its first tick
// instead of running as if it had no owner.
TimerOwner::TimerOwner(const platform::Object* object) : given_(object != nullptr) {
  if (!object) return;
  // An object not owned by a shared_ptr cannot be watched; it reads as gone.
  auto shared = std::const_pointer_cast<platform::Object>(object->weak_from_this().lock());
  owner_ = platform::Ptr<platform::Object>(shared);
}

std::shared_ptr<Timer> Timer::create(float interval, int repeat, Callback callback, TimerOwner caller,
                                     bool autoStart) {
  // The shared_ptr has to exist before init runs, because weak_from_this is empty until then.
  auto t = std::make_shared<Timer>();
  t->plain_ = std::move(callback);
  t->init(interval, repeat, std::move(caller), autoStart);
  return t;
}

std::shared_ptr<Timer> Timer::create(float interval, int repeat, SelfCallback callback, TimerOwner caller,
                                     bool autoStart) {
  auto t = std::make_shared<Timer>();
  t->self_ = std::move(callback);
  t->init(interval, repeat, std::move(caller), autoStart);
  return t;
}

void Timer::init(float interval_, int repeat_, TimerOwner caller, bool autoStart) {
  interval = interval_;
  repeat = repeat_;
  caller_ = std::move(caller);
  // The service holds the handle and (as keep-alive) this timer; the handle only points back
  // weakly, so a finished timer nobody keeps is freed.
  std::weak_ptr<Timer> weak = weak_from_this();
  _callback = std::make_shared<platform::ui::TimerCallback>([weak] {
    if (auto self = weak.lock()) self->tick();
  });
  if (autoStart) start();
}

void Timer::tick() {
  // A timer without an owner also has an empty owner_, so exists() alone would end it.
  if (caller_.given() && !caller_.exists()) {
    // stop needs _callback to find the entry; clearing it first would leave the handle scheduled.
    stop();
    _callback = nullptr;
    return;
  }
  auto keep = shared_from_this();  // the callback may drop the last outside reference
  if (self_)
    self_(*this);
  else if (plain_)
    plain_();
}

void Timer::start() {
  if (!_callback) {
    platform::log::warning(kInvalidWarning);
    return;
  }
  auto& service = TimerService::inst();
  if (service.exists(_callback)) return;
  // interval and repeat are handed over here, so changing them on a running timer needs a stop and
  // a new start.
  service.add(interval, repeat, _callback, shared_from_this());
}

void Timer::stop() {
  if (_callback) TimerService::inst().remove(_callback);
}

void Timer::finish() {
  if (!_callback) return;
  // The copy keeps the function alive while it runs, since tick may clear _callback.
  auto handle = _callback;
  (*handle)();
  // A start() made inside the callback is undone here.
  stop();
}

bool Timer::running() const { return _callback && TimerService::inst().exists(_callback); }

std::shared_ptr<Timer> Timer::callLater(float time, Callback cb, TimerOwner caller) {
  return create(time, 1, std::move(cb), std::move(caller));
}
std::shared_ptr<Timer> Timer::callLater(float time, SelfCallback cb, TimerOwner caller) {
  return create(time, 1, std::move(cb), std::move(caller));
}
std::shared_ptr<Timer> Timer::callLoop(float delta, Callback cb, TimerOwner caller) {
  return create(delta, 0, std::move(cb), std::move(caller));
}
std::shared_ptr<Timer> Timer::callLoop(float delta, SelfCallback cb, TimerOwner caller) {
  return create(delta, 0, std::move(cb), std::move(caller));
}
std::shared_ptr<Timer> Timer::callLoop(float delta, int rep, Callback cb, TimerOwner caller) {
  return create(delta, rep, std::move(cb), std::move(caller));
}
std::shared_ptr<Timer> Timer::callLoop(float delta, int rep, SelfCallback cb, TimerOwner caller) {
  return create(delta, rep, std::move(cb), std::move(caller));
}
// One millisecond is well below the roughly 16.7 ms of a frame at 60 per second.
std::shared_ptr<Timer> Timer::callLoopFrame(Callback cb, TimerOwner caller) {
  return create(0.001f, 0, std::move(cb), std::move(caller));
}
std::shared_ptr<Timer> Timer::callLoopFrame(SelfCallback cb, TimerOwner caller) {
  return create(0.001f, 0, std::move(cb), std::move(caller));
}
