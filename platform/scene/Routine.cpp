/*
 * Fills in the wait record when a routine suspends, and manages who frees the coroutine. Each
 * await_transform only notes what to wait for and the current frame; the scene's routine runner
 * reads that later and decides when to resume.
 */
#include "platform/scene/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneRuntime.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    // Rethrown only to sort it by type. Returning normally takes the coroutine to its final
    // suspend, where the runner sees it as done.
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine failed: ") + e.what());
  } catch (...) {
    log::error("routine failed: unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Seconds;
  // An absolute time: 0.5 seconds awaited at time 10 gives 10.5.
  wait.until = static_cast<double>(Time::time()) + w.seconds;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Realtime;
  wait.until = Time::realtimeSinceStartup() + w.seconds;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {};
  wait.kind = RoutineWait::Kind::Frame;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Until;
  wait.predicate = std::move(w.predicate);
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
  wait = {};
  wait.kind = RoutineWait::Kind::EndOfFrame;
  wait.afterFrame = Time::frameCount();
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// A default handle has id 0 and counts as done.
bool RoutineHandle::done() const { return !valid() || SceneRuntime::routineDone(id_); }

}  // namespace platform
