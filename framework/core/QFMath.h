// Shared math of battle code, weapons and screens: random draws on the engine's one generator,
// 2D segment tests, easing curves and rounding to a number of decimals.
#pragma once

#include <array>

#include "platform/core/Math.h"

class QFMath {
 public:
  // Powers of ten by number of decimals, as single-precision floats (inexact from 10^11 on).
  static const std::array<float, 16> roundPower10Double;

  // Uniform in [0, 1], both ends possible.
  static float random();
  // Whole number from 1 to value, both included (value >= 1; 1 otherwise).
  static int random(int value);
  // Whole number from min to max, both included (min when max <= min).
  static int random(int min, int max);
  // Uniform in [min, max].
  static float random(float min, float max);
  static int randomPlusOrMinus();
  static bool randomBool();
  static platform::Vector2 randomOnUnitCircle();

  static float cross_vec2(platform::Vector2 a, platform::Vector2 b);
  // v turned by `degrees`, counter-clockwise positive.
  static platform::Vector2 rotateDeg(platform::Vector2 v, float degrees);
  // `from` turned towards the direction of `to` by at most maxRadians, its length moved towards
  // the length of `to` by at most maxLength (0: kept). With a zero `from` or `to` there is no
  // direction to turn: `from` moves straight towards `to` by at most maxLength.
  static platform::Vector2 rotateTowards(platform::Vector2 from, platform::Vector2 to, float maxRadians,
                                         float maxLength = 0);
  // True when a1-a2 and b1-b2 cross strictly (touching ends, collinear and parallel segments do
  // not); the crossing point goes to ret only then.
  static bool segment_segment(platform::Vector2 a1, platform::Vector2 a2, platform::Vector2 b1,
                              platform::Vector2 b2, platform::Vector2& ret);
  // True when the segment crosses a side (left, top, right, bottom are tried in that order);
  // ret gets the first crossing found. A segment wholly inside crosses nothing.
  static bool segment_rect(platform::Vector2 a1, platform::Vector2 a2, const platform::Rect& rect,
                           platform::Vector2& ret);
  // True when the intervals [a1, a2] and [b1, b2] (either end order) share at least one point.
  static bool segment_overlay(float a1, float a2, float b1, float b2);

  static float sineIn(float k);
  static float sineOut(float k);
  static float sineInOut(float k);
  static float quadIn(float k);
  static float cubicIn(float k);
  static float quintIn(float k);
  static float quintInOut(float k);

  // value with `digits` decimals (0 to 15, clamped), an exact half going to the even neighbour.
  static float round(float value, int digits);
};
