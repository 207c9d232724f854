/*
 * Rounds the computed statistic to an int and rolls chance tests against it.
 */
#include "framework/core/ValueFloat.h"

#include <cmath>

#include "platform/core/Random.h"

int ValueFloat::intValue() const { return static_cast<int>(std::nearbyint(value())); }

bool ValueFloat::rateEnable() const {
  float v = value();
  if (v <= 0) return false;
  return platform::Random::value() <= v;
}
