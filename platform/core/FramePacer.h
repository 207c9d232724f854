// Paces frames to wall time. Each step of the schedule is `stepSeconds` long; wait() sleeps until
// the next step is due and answers how many steps are due by then, at most `maxStepsPerWait`.
// Steps past that cap are dropped (the schedule restarts from now), so a stall never turns into a
// burst of catch-up frames. A headless run takes one frame per wait; a windowed run can take
// several fixed steps per drawn frame. The clock and the sleep are replaceable, so tests script
// time (a scripted sleep must advance the scripted clock).
#pragma once

#include <functional>
#include <optional>

namespace platform {

class FramePacer {
 public:
  // Monotonic seconds.
  using Clock = std::function<double()>;
  using Sleep = std::function<void(double seconds)>;

  struct Settings {
    double stepSeconds = 1.0 / 60.0;
    int maxStepsPerWait = 1;
  };

  FramePacer();
  explicit FramePacer(Settings settings, Clock clock = steadySeconds, Sleep sleep = sleepFor);

  // The first call answers at once; later calls return when the next step is due. Answers 1 or
  // more, never above maxStepsPerWait.
  int wait();
  const Settings& settings() const { return settings_; }

  static double steadySeconds();
  static void sleepFor(double seconds);

 private:
  Settings settings_;
  Clock clock_;
  Sleep sleep_;
  // When the next step is due; none before the first wait.
  std::optional<double> due_;
};

}  // namespace platform
