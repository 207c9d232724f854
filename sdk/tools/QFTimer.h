// SDK timers on the UI timer service (unscaled time). A timer with a caller stops by itself at its
// first tick after the caller is destroyed, without calling back; it then cannot be started again.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/ui/TimerService.h"

namespace QFSDK::Tools {

class QFTimer : public std::enable_shared_from_this<QFTimer> {
 public:
  using Callback = std::function<void()>;
  using SelfCallback = std::function<void(QFTimer&)>;
  using Caller = platform::Ptr<platform::Object>;

  // Once after `time` seconds.
  static std::shared_ptr<QFTimer> callLater(float time, Callback callback, Caller caller = nullptr);
  static std::shared_ptr<QFTimer> callLater(float time, SelfCallback callback, Caller caller = nullptr);
  // Every `delta` seconds, `repeat` times (0: without end).
  static std::shared_ptr<QFTimer> callLoop(float delta, Callback callback, Caller caller = nullptr);
  static std::shared_ptr<QFTimer> callLoop(float delta, SelfCallback callback, Caller caller = nullptr);
  static std::shared_ptr<QFTimer> callLoop(float delta, int repeat, Callback callback, Caller caller = nullptr);
  static std::shared_ptr<QFTimer> callLoop(float delta, int repeat, SelfCallback callback, Caller caller = nullptr);
  // Every 0.001 s, in effect once a frame.
  static std::shared_ptr<QFTimer> callLoopFrame(Callback callback, Caller caller = nullptr);
  static std::shared_ptr<QFTimer> callLoopFrame(SelfCallback callback, Caller caller = nullptr);

  // Not started; call start().
  static std::shared_ptr<QFTimer> make(float interval, int repeat, SelfCallback callback, Caller caller = nullptr);

  // No-op while scheduled; logs "Timer已失效" once the callback is forgotten.
  void start();
  void stop();
  bool isRunning() const;

  float interval() const { return interval_; }
  int repeat() const { return repeat_; }

  QFTimer(float interval, int repeat);

 private:
  void tick();

  float interval_;
  int repeat_;
  SelfCallback fn_;
  bool hasCaller_ = false;
  Caller caller_;
  platform::ui::TimerHandle callback_;  // null once forgotten
};

}  // namespace QFSDK::Tools
