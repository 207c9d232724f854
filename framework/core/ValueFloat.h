// A damage statistic: modify + base x (1 + rate), with a chance test on the result.
#pragma once

class ValueFloat {
 public:
  ValueFloat() = default;
  explicit ValueFloat(float base) : baseValue(base) {}

  float value() const { return valueModify + baseValue * (valueRate + 1); }
  // Nearest whole number, ties to the even one.
  int intValue() const;
  void reset() { reset(0); }
  void reset(float base) {
    baseValue = base;
    valueModify = 0;
    valueRate = 0;
  }
  void copyFrom(const ValueFloat& from) {
    baseValue = from.baseValue;
    valueModify = from.valueModify;
    valueRate = from.valueRate;
  }
  // Chance test on the shared random generator: never at 0 or below, always from 1 up.
  bool rateEnable() const;

  float baseValue = 0;
  float valueModify = 0;
  float valueRate = 0;
};

inline float operator+(const ValueFloat& a, float b) { return a.value() + b; }
inline float operator+(float a, const ValueFloat& b) { return a + b.value(); }
inline float operator-(const ValueFloat& a, float b) { return a.value() - b; }
inline float operator-(float a, const ValueFloat& b) { return a - b.value(); }
inline float operator*(const ValueFloat& a, float b) { return a.value() * b; }
inline float operator*(float a, const ValueFloat& b) { return a * b.value(); }
inline float operator/(const ValueFloat& a, float b) { return a.value() / b; }
inline float operator/(float a, const ValueFloat& b) { return a / b.value(); }
