// The float trap's battle-wide value: how long a lifted monster floats. Skills lengthen it during a
// battle (role operation 12); every new battle object starts again from the default.
#pragma once

struct TrapFloat {
  static constexpr float kDefaultFloatTime = 0.5f;
  static inline float floatTime = kDefaultFloatTime;

  static void reset();
};
