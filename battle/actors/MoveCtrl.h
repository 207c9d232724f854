// The hero's mover, driven by the joystick. On land the body's velocity eases (in 0.05 s) toward
// the stick's world direction at full speed and stops at once on release; in water (unless the
// hero rides the boat) the speed builds up and dies down at `acc` per second, capped at 0.8 of the
// full speed, and the hero glides on in its last direction while it slows.
#pragma once

#include "battle/actors/MoveBase.h"
#include "platform/core/Object.h"

namespace platform::physics {
class Rigidbody2D;
}
class Hero;

class MoveCtrl : public MoveBase {
 public:
  static constexpr float kSmoothTime = 0.05f;

  explicit MoveCtrl(Hero& hero);

  float curSpeed = 0;
  float acc = 1.5f;
  platform::Ptr<platform::physics::Rigidbody2D> rb;
  // The damping's running velocity.
  platform::Vector3 vel;

  void onUpdate(float dt) override;
  // moveSpeed x moveScale.
  float fullSpeed() const;

 private:
  void moveBody(platform::Vector2 target, float dt);
};
