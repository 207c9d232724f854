// Frame-spanning routines on C++20 coroutines. A routine is a function returning Routine that
// waits with co_await:
//   co_await WaitForSeconds{0.1f};      // scaled game time
//   co_await WaitForSecondsRealtime{1}; // unscaled time
//   co_await NextFrame{};               // the next frame's Routines phase
//   co_await WaitUntil{[&] { return done; }};  // checked once a frame from the next frame on
//   co_await WaitForEndOfFrame{};       // after this frame's Draw phase
// Start it on a component (Component::startRoutine); it runs at once up to its first wait and
// then resumes in the Routines phase. A routine waits at least one frame at each wait, so a loop
// of waits never spins inside one frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};

// What a suspended routine waits for; filled by co_await, read by the routine runner.
struct RoutineWait {
  enum class Kind { None, Seconds, Realtime, Frame, Until, EndOfFrame };
  Kind kind = Kind::None;
  double until = 0;       // Seconds: scaled time; Realtime: unscaled time
  int64_t afterFrame = 0;  // never resumes in the frame it suspended in (except EndOfFrame)
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // A throwing routine is logged and ends.
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitForEndOfFrame);
    // co_yield anything: wait one frame (as a bare "yield null").
    template <class T>
    std::suspend_always yield_value(T&&) {
      return await_transform(NextFrame{});
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over (the runner owns it from then on).
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Identifies one started routine; done() once it finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(int64_t id) : id_(id) {}
  int64_t id() const { return id_; }
  bool valid() const { return id_ != 0; }
  bool done() const;

 private:
  int64_t id_ = 0;
};

}  // namespace platform
