// A run of ticks: `lifeCount` ticks, one every `deltaTime` seconds, told through onTick (true on
// the last). Base of a role's status effects and of the battle's timed effects. Starting a running
// cycle restarts its count without restarting the current tick.
#pragma once

#include <functional>

class EntityCycle {
 public:
  virtual ~EntityCycle() = default;

  int lifeCount = 0;
  int leftLifeCount = 0;
  float deltaTime = 0;
  float leftDeltaTime = 0;
  bool isStart = false;
  std::function<void(bool last)> onTick;

  // lifeCount ticks of deltaTime seconds.
  void set(int lifeCount, float deltaTime);
  virtual void start();
  void stop();
  virtual void updateTick(float dt);
  // Not running and no tick left.
  bool isFinish() const { return !isStart && leftLifeCount <= 0; }
  float totalTime() const { return deltaTime * static_cast<float>(lifeCount); }
  // What is left of the current tick, 1 to 0 (0 for a tick of no length); the HUD's potion rows.
  float percent() const;

 protected:
  virtual void onStart() {}
  virtual void onStop() {}
  virtual void onUpdate(float /*dt*/) {}
};
