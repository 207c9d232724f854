/*
 * Keeps one generator state for the whole process and turns its 32-bit draws into floats and whole
 * numbers. Seeding spreads a 64-bit seed over four state words, and each draw advances them, so
 * results depend on the order of calls as well as on the seed.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
struct State {
  uint32_t s[4];
  uint64_t seed;
};

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State makeState(uint64_t seed) {
  State st{};
  st.seed = seed;
  uint64_t x = seed;
  uint64_t a = splitmix(x), b = splitmix(x);
  st.s[0] = static_cast<uint32_t>(a);
  st.s[1] = static_cast<uint32_t>(a >> 32);
  st.s[2] = static_cast<uint32_t>(b);
  st.s[3] = static_cast<uint32_t>(b >> 32);
  // The step only xors, shifts and rotates, so a state of four zeros would stay zero for good.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
  return st;
}

State& state() {
  static State st = makeState(Random::kDefaultSeed);
  return st;
}

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::seed(uint64_t seed) { state() = makeState(seed); }
uint64_t Random::currentSeed() { return state().seed; }

uint32_t Random::nextU32() {
  auto& st = state();
  uint32_t* s = st.s;
  const uint32_t result = rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Scales the draw to the span without a modulo: with span 10, a draw of 0x80000000 is half of
  // 2^32 and picks 5. The result stays below span, so max is never returned.
  uint64_t pick = (static_cast<uint64_t>(nextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

void Random::resetForTests() { seed(kDefaultSeed); }

}  // namespace platform
