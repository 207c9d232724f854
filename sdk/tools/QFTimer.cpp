/*
 * Ties a callback to a handle that the UI timer service can schedule. make() builds the timer and
 * its handle, start() gives both to the service, and each firing comes back through tick(), which
 * runs the callback or, when the owner is gone, retires the timer. The callLater and callLoop
 * forms are make() and start() in one step with different intervals and counts.
 */
#include "sdk/tools/QFTimer.h"

#include "platform/core/Log.h"

namespace QFSDK::Tools {

namespace {
constexpr float kFrameInterval = 0.001f;
constexpr const char* kTimerGone = "Timer已失效";

// Lets one field hold both callback kinds. The wrapper itself is never empty, so the test for an
// empty callback has to sit inside it.
QFTimer::SelfCallback ignoreSelf(QFTimer::Callback cb) {
  return [cb = std::move(cb)](QFTimer&) {
    if (cb) cb();
  };
}
}  // namespace

QFTimer::QFTimer(float interval, int repeat) : interval_(interval), repeat_(repeat) {}

std::shared_ptr<QFTimer> QFTimer::make(float interval, int repeat, SelfCallback callback, Caller caller) {
  auto t = std::make_shared<QFTimer>(interval, repeat);
  t->fn_ = std::move(callback);
  // Recorded now because a null caller_ later cannot show whether no owner was given or the owner
  // was destroyed.
  t->hasCaller_ = static_cast<bool>(caller);
  t->caller_ = caller;
  // A strong reference in the closure would make a cycle, timer to handle to timer, and neither
  // would be freed.
  std::weak_ptr<QFTimer> weak = t;
  t->callback_ = std::make_shared<platform::ui::TimerCallback>([weak] {
    if (auto self = weak.lock()) self->tick();
  });
  return t;
}

void QFTimer::tick() {
  if (hasCaller_ && !caller_) {
    // The owner is gone: leave the service and forget the callback.
    stop();
    // Comes after stop(), which needs the handle to leave the service. The null handle then makes
    // start() refuse.
    callback_.reset();
    fn_ = nullptr;
    return;
  }
  auto keep = shared_from_this();  // the callback may drop the last outside reference
  if (fn_) fn_(*this);
}

void QFTimer::start() {
  if (!callback_) {
    platform::log::warning(kTimerGone);
    return;
  }
  auto& service = platform::ui::TimerService::inst();
  if (service.exists(callback_)) return;
  // The service keeps the timer alive while it is scheduled.
  service.add(interval_, repeat_, callback_, shared_from_this());
}

// The handle is kept, so a stopped timer can be started again.
void QFTimer::stop() {
  if (callback_) platform::ui::TimerService::inst().remove(callback_);
}

bool QFTimer::isRunning() const {
  return callback_ && platform::ui::TimerService::inst().exists(callback_);
}

// Holds a whole function body with its return, so it must be the only statement of the function
// that uses it.
#define QF_STARTED(interval, repeat, cb, caller) \
  auto t = make(interval, repeat, cb, caller);  \
  t->start();                                   \
  return t

std::shared_ptr<QFTimer> QFTimer::callLater(float time, Callback cb, Caller caller) {
  QF_STARTED(time, 1, ignoreSelf(std::move(cb)), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLater(float time, SelfCallback cb, Caller caller) {
  QF_STARTED(time, 1, std::move(cb), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLoop(float delta, Callback cb, Caller caller) {
  QF_STARTED(delta, 0, ignoreSelf(std::move(cb)), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLoop(float delta, SelfCallback cb, Caller caller) {
  QF_STARTED(delta, 0, std::move(cb), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLoop(float delta, int repeat, Callback cb, Caller caller) {
  QF_STARTED(delta, repeat, ignoreSelf(std::move(cb)), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLoop(float delta, int repeat, SelfCallback cb, Caller caller) {
  QF_STARTED(delta, repeat, std::move(cb), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLoopFrame(Callback cb, Caller caller) {
  QF_STARTED(kFrameInterval, 0, ignoreSelf(std::move(cb)), caller);
}
std::shared_ptr<QFTimer> QFTimer::callLoopFrame(SelfCallback cb, Caller caller) {
  QF_STARTED(kFrameInterval, 0, std::move(cb), caller);
}

#undef QF_STARTED

}  // namespace QFSDK::Tools
