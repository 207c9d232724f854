/*
 * Holds one due time and moves it on by whole steps, not from the moment of waking, so a late wake
 * shortens the next wait and the error does not build up.
 */
#include "platform/core/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

FramePacer::FramePacer() : FramePacer(Settings{}) {}

FramePacer::FramePacer(Settings settings, Clock clock, Sleep sleep)
    : settings_(settings), clock_(std::move(clock)), sleep_(std::move(sleep)) {
  // Written as a negation so that NaN is replaced too, along with zero and negative steps.
  if (!(settings_.stepSeconds > 0)) settings_.stepSeconds = 1.0 / 60.0;
  settings_.maxStepsPerWait = std::max(1, settings_.maxStepsPerWait);
}

int FramePacer::wait() {
  double now = clock_();
  if (!due_) due_ = now;
  // A sleep may end early (a signal); wait out the rest.
  while (now < *due_) {
    sleep_(*due_ - now);
    now = clock_();
  }
  double behind = (now - *due_) / settings_.stepSeconds;
  // With steps of 0.02 s, due at 1.00 and now 1.05, behind is 2.5, so 3 steps are due and the next
  // falls at 1.06.
  int due = 1 + static_cast<int>(std::floor(behind));
  if (due > settings_.maxStepsPerWait) {
    due = settings_.maxStepsPerWait;
    due_ = now + settings_.stepSeconds;
  } else {
    *due_ += due * settings_.stepSeconds;
  }
  return due;
}

double FramePacer::steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FramePacer::sleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace platform
