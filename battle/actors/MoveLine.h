// The straight-line mover of monsters: walks along `direction` at the role's speed (times the
// move scale) plus the knock-back, which halves every update. With bFixed it heads for `dest` and
// stops once the destination is within the role's (unscaled) speed.
#pragma once

#include "battle/actors/MoveBase.h"
#include "platform/core/Object.h"

namespace platform::physics {
class Rigidbody2D;
}

class MoveLine : public MoveBase {
 public:
  platform::Ptr<platform::physics::Rigidbody2D> rb;
  platform::Vector3 dest;
  bool bFixed = false;

  // Also takes the role's body.
  void reset(EntityRole* r) override;
  void onUpdate(float dt) override;
  // direction = normalised (to - the body's position); dest = to.
  void setDest(platform::Vector3 to, bool fixed);
};
