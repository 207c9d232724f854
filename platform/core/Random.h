// The one shared random generator (xoshiro128**). Its distribution code is our own, so a seed
// gives the same draws on every platform and compiler.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  static void seed(uint64_t seed);
  static uint64_t currentSeed();

  static uint32_t nextU32();
  // Uniform in [0, 1], both ends possible.
  static float value();
  // Uniform whole number in [min, max); min when max <= min.
  static int range(int min, int max);
  // Uniform in [min, max], both ends possible.
  static float range(float min, float max);

  static void resetForTests();  // back to the default seed
  static constexpr uint64_t kDefaultSeed = 1;
};

}  // namespace platform
