/*
 * Computes random draws, planar vector geometry, easing values and decimal rounding without
 * keeping state of its own. The integer draws adapt a range whose upper end is excluded to one
 * that includes it. The segment tests build on the sign of the cross product, which tells the side
 * of a line a point lies on.
 */
#include "framework/core/QFMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Random.h"

using platform::Random;
using platform::Rect;
using platform::Vector2;

const std::array<float, 16> QFMath::roundPower10Double = {
    1.0f,   1e1f,   1e2f,   1e3f,   1e4f,   1e5f,   1e6f,   1e7f,
    1e8f,   1e9f,   1e10f,  1e11f,  1e12f,  1e13f,  1e14f,  1e15f};

float QFMath::random() { return Random::value(); }

int QFMath::random(int value) {
  if (value <= 1) return 1;
  // Shifts a draw from 0 to value - 1 up by one; 6 gives 0 to 5, hence 1 to 6.
  return Random::range(0, value) + 1;
}

int QFMath::random(int min, int max) {
  if (max <= min) return min;
  if (max < INT_MAX) return Random::range(min, max + 1);
  // Here max + 1 would overflow, so the range is moved down by one and the result back up. If min
  // is INT_MIN as well, that shift would overflow too, and 32 raw random bits cover the full
  // range.
  if (min > INT_MIN) return Random::range(min - 1, max) + 1;
  return static_cast<int>(Random::nextU32());
}

float QFMath::random(float min, float max) { return Random::range(min, max); }

int QFMath::randomPlusOrMinus() { return Random::range(0, 2) == 0 ? -1 : 1; }

bool QFMath::randomBool() { return Random::range(0, 2) == 0; }

Vector2 QFMath::randomOnUnitCircle() {
  float a = Random::range(0.0f, 6.2831855f);
  return {std::cos(a), std::sin(a)};
}

// Positive when b lies counter-clockwise from a, negative when clockwise, zero when parallel:
// (1,0) and (0,1) give 1.
float QFMath::cross_vec2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 QFMath::rotateDeg(Vector2 v, float degrees) {
  const float r = degrees * platform::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Both limits must be non-negative, since std::clamp needs its lower bound not above its upper
// one. From (2,0) towards (0,5) with 0.5 radians and length 1, the result is turned by 0.5 and has
// length 3.
Vector2 QFMath::rotateTowards(Vector2 from, Vector2 to, float maxRadians, float maxLength) {
  const float fm = from.magnitude();
  const float tm = to.magnitude();
  if (fm < 1e-6f || tm < 1e-6f) {
    const Vector2 d = to - from;
    const float len = d.magnitude();
    if (len == 0 || len <= maxLength) return to;
    return from + d / len * maxLength;
  }
  const Vector2 f = from / fm;
  const Vector2 t = to / tm;
  // atan2 of cross and dot gives the signed angle of the shorter way round, so the clamp limits
  // turns in both directions alike.
  const float angle = std::atan2(cross_vec2(f, t), Vector2::dot(f, t));
  const float step = std::clamp(angle, -maxRadians, maxRadians);
  const float c = std::cos(step), s = std::sin(step);
  const Vector2 turned{f.x * c - f.y * s, f.x * s + f.y * c};
  return turned * (fm + std::clamp(tm - fm, -maxLength, maxLength));
}

bool QFMath::segment_segment(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& ret) {
  Vector2 d = a2 - a1;
  // A negative product puts b1 and b2 on opposite sides of the line through a; zero means an end
  // touches it. The second test repeats this with the roles swapped.
  if (cross_vec2(d, b1 - a1) * cross_vec2(d, b2 - a1) >= 0) return false;
  Vector2 e = b2 - b1;
  if (cross_vec2(e, a1 - b1) * cross_vec2(e, a2 - b1) >= 0) return false;
  // The divisor cannot be zero mathematically, as parallel segments failed the side tests. For
  // (0,0)-(4,0) and (1,-1)-(1,1), t is -2 / -8 = 0.25 and ret is (1,0).
  float t = cross_vec2(a1 - b1, e) / cross_vec2(e, d);
  ret = a1 + d * t;
  return true;
}

bool QFMath::segment_rect(Vector2 a1, Vector2 a2, const Rect& rect, Vector2& ret) {
  const Vector2 lb{rect.xMin(), rect.yMin()}, lt{rect.xMin(), rect.yMax()};
  const Vector2 rt{rect.xMax(), rect.yMax()}, rb{rect.xMax(), rect.yMin()};
  // The order of sides decides ret, not the distance from a1: a segment entering at the right and
  // leaving at the left yields the left crossing.
  return segment_segment(a1, a2, lb, lt, ret) || segment_segment(a1, a2, lt, rt, ret) ||
         segment_segment(a1, a2, rt, rb, ret) || segment_segment(a1, a2, rb, lb, ret);
}

bool QFMath::segment_overlay(float a1, float a2, float b1, float b2) {
  // Compares the larger lower end with the smaller upper end; [5,1] and [5,9] give 5 <= 5, so they
  // overlap.
  return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

float QFMath::sineIn(float k) { return 1 - std::cos(platform::kPi * k / 2); }
float QFMath::sineOut(float k) { return std::sin(platform::kPi * k / 2); }
float QFMath::sineInOut(float k) { return (1 - std::cos(platform::kPi * k)) / 2; }
float QFMath::quadIn(float k) { return k * k; }
float QFMath::cubicIn(float k) { return k * k * k; }
float QFMath::quintIn(float k) { return k * k * k * k * k; }
float QFMath::quintInOut(float k) {
  float m = 2 * k;
  if (m < 1) return 0.5f * m * m * m * m * m;
  // The second half mirrors the first around (0.5, 0.5): k = 0.25 gives 0.015625 and k = 0.75
  // gives 0.984375.
  m -= 2;
  return 0.5f * (m * m * m * m * m + 2);
}

float QFMath::round(float value, int digits) {
  const float p = roundPower10Double[static_cast<size_t>(std::clamp(digits, 0, 15))];
  const float v = value * p;
  // Halves are judged on the single-precision product, widened to double for the steps after it.
  // With 2 digits, 0.125 becomes 12.5; whole is 12 and even, so the result is 0.12.
  const double dv = v;
  const double whole = std::trunc(dv);
  const double f = dv - whole;
  // fmod keeps the sign of whole, so comparing with zero also finds negative odd numbers: -3.5
  // goes to -4 and -2.5 to -2.
  const bool odd = std::fmod(whole, 2.0) != 0;
  double r;
  if (v >= 0) {
    r = f != 0.5 ? std::floor(dv + 0.5) : whole + (odd ? 1 : 0);
  } else {
    r = f != -0.5 ? std::ceil(dv - 0.5) : whole - (odd ? 1 : 0);
  }
  return static_cast<float>(r / p);
}
