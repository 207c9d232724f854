/*
 * Holds one set of clock values that beginFrame() advances and the getters read, so times and
 * deltas stay put between frames. The version without arguments chooses the delta, from the fixed
 * step or the steady clock, and hands it to the overload that adds it up.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
struct Clock {
  // Totals are summed in double, so small steps are not lost as they grow; the float getters
  // narrow a copy.
  double time = 0;
  double unscaled = 0;
  float dt = 0;
  float unscaledDt = 0;
  float scale = 1;
  int64_t frames = 0;
  bool fixed = true;
  float step = Time::kDefaultFixedStep;
  std::chrono::steady_clock::time_point last{};
  bool haveLast = false;
};
Clock& clock() {
  static Clock c;
  return c;
}
}  // namespace

float Time::time() { return static_cast<float>(clock().time); }
float Time::deltaTime() { return clock().dt; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaled); }
float Time::unscaledDeltaTime() { return clock().unscaledDt; }
float Time::timeScale() { return clock().scale; }
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
int64_t Time::frameCount() { return clock().frames; }
double Time::realtimeSinceStartup() { return clock().unscaled; }

void Time::useFixedStep(float step) {
  clock().fixed = true;
  clock().step = step > 0 ? step : kDefaultFixedStep;
}
void Time::useWallClock() {
  clock().fixed = false;
  // Forgets the last reading, so the first wall-clock frame takes the step rather than the time
  // since an earlier reading.
  clock().haveLast = false;
}
bool Time::isFixedStep() { return clock().fixed; }
float Time::fixedStep() { return clock().step; }

void Time::beginFrame() {
  auto& c = clock();
  float dt = c.step;
  if (!c.fixed) {
    auto now = std::chrono::steady_clock::now();
    dt = c.haveLast ? std::chrono::duration<float>(now - c.last).count() : c.step;
    // A stall (debugger, window drag) must not turn into one giant step.
    dt = std::clamp(dt, 0.0f, 1.0f / 3.0f);
    c.last = now;
    c.haveLast = true;
  }
  beginFrame(dt);
}

void Time::beginFrame(float unscaledDelta) {
  auto& c = clock();
  c.frames++;
  c.unscaledDt = unscaledDelta;
  // The scale counts as the frame begins; a later setTimeScale() shows in the next frame's delta.
  c.dt = unscaledDelta * c.scale;
  c.unscaled += unscaledDelta;
  c.time += c.dt;
}

void Time::resetForTests() { clock() = Clock{}; }

}  // namespace platform
