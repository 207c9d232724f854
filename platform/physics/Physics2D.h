// World settings of the 2D physics. For now only the gravity, which the game sets to zero at
// start-up; the simulated world reads it when it steps.
#pragma once

#include "platform/core/Math.h"

namespace platform::physics {

class Physics2D {
 public:
  // Down at 9.81 until the game sets its own.
  static Vector2 gravity();
  static void setGravity(Vector2 gravity);
};

}  // namespace platform::physics
