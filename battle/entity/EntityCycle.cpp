/*
 * Counts down a run of timed ticks: start() fills the counters, updateTick() spends them and calls
 * stop() after the last.
 */
#include "battle/entity/EntityCycle.h"

#include <algorithm>

void EntityCycle::set(int lifeCount_, float deltaTime_) {
  lifeCount = lifeCount_;
  deltaTime = deltaTime_;
}

float EntityCycle::percent() const {
  if (deltaTime <= 0) return 0;
  return std::clamp(leftDeltaTime / deltaTime, 0.0f, 1.0f);
}

void EntityCycle::start() {
  leftLifeCount = lifeCount;
  if (isStart) return;
  isStart = true;
  leftDeltaTime = deltaTime;
  onStart();
}

void EntityCycle::stop() {
  isStart = false;
  leftLifeCount = 0;
  onStop();
}

void EntityCycle::updateTick(float dt) {
  if (leftLifeCount <= 0) return;
  leftDeltaTime -= dt;
  onUpdate(dt);
  if (leftDeltaTime > 0) return;
  leftLifeCount -= 1;
  leftDeltaTime = deltaTime;
  // Taken before the callback, so a start() made inside the last onTick is still ended by stop().
  const bool last = leftLifeCount <= 0;
  if (onTick) onTick(last);
  if (last) stop();
}
