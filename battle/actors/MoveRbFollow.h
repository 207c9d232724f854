// The homing mover of monsters: turns `direction` towards the target (the hero) by at most
// rotSpeed radians per update and walks at the role's speed (times the move scale) plus the
// knock-back, which loses 8 % per update. A dead role is no longer simulated: it slides on its
// decaying knock-back.
#pragma once

#include "battle/actors/MoveBase.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
namespace physics {
class Rigidbody2D;
}
}  // namespace platform

class MoveRbFollow : public MoveBase {
 public:
  // Ten degrees.
  static constexpr float kRotSpeed = 0.17453294f;
  static constexpr float kRepelDecay = 0.08f;
  static constexpr float kDeadRepelFactor = 0.9f;

  // What it homes on; found again (the hero) when it is gone. Kept by reset.
  platform::Ptr<platform::Transform> target;
  platform::Ptr<platform::physics::Rigidbody2D> rb;
  float rotSpeed = kRotSpeed;

  // Also takes the role's body.
  void reset(EntityRole* r) override;
  void onUpdate(float dt) override;
};
