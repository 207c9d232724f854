/*
 * Tests the numeric helpers: rounding, seeded random draws, segment and rectangle crossings,
 * easing curves and stepwise vector rotation. Most are functions of their arguments alone and are
 * checked against tables of worked cases. The random ones depend on the shared generator, so they
 * are judged by range, by the set of values reached and by repeating a seed. Functions that return
 * a point through a reference must leave it unchanged when they find none.
 */
#include "framework/core/QFMath.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "tests/support/GameTest.h"

using platform::Rect;
using platform::Vector2;

class QFMathTest : public testing_support::GameTest {};

TEST_F(QFMathTest, RoundGoesHalfToEven) {
  struct Case {
    float value;
    int digits;
    float expected;
  };
  // Exact halves go to the even neighbour. With digits the value is scaled first: 1.25 with 1
  // digit becomes 12.5, then 12, then 1.2, while 1.75 becomes 17.5, then 18, then 1.8.
  const Case cases[] = {
      {2.5f, 0, 2.0f},     {3.5f, 0, 4.0f},    {-2.5f, 0, -2.0f}, {-3.5f, 0, -4.0f},
      {0.5f, 0, 0.0f},     {1.5f, 0, 2.0f},    {2.4f, 0, 2.0f},   {2.6f, 0, 3.0f},
      {-2.6f, 0, -3.0f},   {-0.4f, 0, 0.0f},   {1.25f, 1, 1.2f},  {1.75f, 1, 1.8f},
      {3.14159f, 2, 3.14f}, {-1.005f, 2, -1.0f}, {12.0f, 3, 12.0f}, {0.0f, 5, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(QFMath::round(c.value, c.digits), c.expected) << c.value << " @" << c.digits;
}

TEST_F(QFMathTest, PowerTableHoldsSinglePrecisionPowersOfTen) {
  EXPECT_EQ(QFMath::roundPower10Double[0], 1.0f);
  EXPECT_EQ(QFMath::roundPower10Double[3], 1000.0f);
  // Single precision cannot hold 10 to the 11th, and the nearest float is 2048 below it. Widening
  // to double exposes this; a float literal on the right would be rounded the same way and hide
  // it.
  EXPECT_EQ(static_cast<double>(QFMath::roundPower10Double[11]), 99999997952.0);
  EXPECT_EQ(QFMath::roundPower10Double.size(), 16u);
}

TEST_F(QFMathTest, SeededWholeNumberDrawsReachBothEnds) {
  std::set<int> ones, ranges, negs;
  // With at most six possible values, 2000 draws make a missed one practically impossible. The
  // sets therefore prove that both ends are included and that nothing outside is drawn.
  for (int i = 0; i < 2000; ++i) {
    ones.insert(QFMath::random(5));
    ranges.insert(QFMath::random(-2, 3));
    EXPECT_EQ(QFMath::random(2, 2), 2);
    negs.insert(QFMath::randomPlusOrMinus());
  }
  EXPECT_EQ(ones, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ranges, (std::set<int>{-2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(negs, (std::set<int>{-1, 1}));
  // extreme ranges do not overflow
  for (int i = 0; i < 50; ++i) {
    // An exclusive upper bound computed as max + 1 in int would overflow here.
    int v = QFMath::random(INT_MAX - 1, INT_MAX);
    EXPECT_TRUE(v == INT_MAX - 1 || v == INT_MAX);
  }
}

TEST_F(QFMathTest, FloatDrawsStayInRangeAndUnitCircleHasLengthOne) {
  for (int i = 0; i < 1000; ++i) {
    float f = QFMath::random();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    float g = QFMath::random(-3.0f, 2.0f);
    EXPECT_GE(g, -3.0f);
    EXPECT_LE(g, 2.0f);
    EXPECT_NEAR(QFMath::randomOnUnitCircle().magnitude(), 1.0f, 1e-5f);
  }
}

TEST_F(QFMathTest, TwoRunsWithTheSameSeedDrawTheSameNumbers) {
  auto run = [] {
    // Seeding inside the lambda starts both runs from the same state. Every kind of draw is mixed
    // in, so a helper that used another source of randomness, or took a varying number of draws,
    // would break the equality.
    platform::Random::seed(777);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(QFMath::random(1, 100)));
      out.push_back(QFMath::random(0.0f, 10.0f));
      out.push_back(QFMath::randomBool() ? 1.0f : 0.0f);
      out.push_back(QFMath::randomOnUnitCircle().x);
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(QFMathTest, SegmentsCrossOnlyStrictly) {
  struct Case {
    Vector2 a1, a2, b1, b2;
    bool crosses;
    Vector2 at;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},       // an X
      {{0, 0}, {4, 0}, {1, -1}, {1, 3}, true, {1, 0}},      // a T-bar crossing
      {{0, 0}, {1, 1}, {1, 1}, {2, 0}, false, {}},          // shared end point only
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},          // collinear overlap
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},          // parallel
      {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},         // would cross beyond the end
  };
  for (const auto& c : cases) {
    // A marker value that no case produces, so a write to the output in a failing case is visible.
    Vector2 ret{-9, -9};
    EXPECT_EQ(QFMath::segment_segment(c.a1, c.a2, c.b1, c.b2, ret), c.crosses);
    if (c.crosses) {
      EXPECT_NEAR(ret.x, c.at.x, 1e-5f);
      EXPECT_NEAR(ret.y, c.at.y, 1e-5f);
    } else {
      EXPECT_EQ(ret, Vector2(-9, -9));  // untouched
    }
  }
  EXPECT_FLOAT_EQ(QFMath::cross_vec2({1, 0}, {0, 1}), 1.0f);
}

TEST_F(QFMathTest, SegmentRectFindsTheFirstSideCrossed) {
  // The rectangle spans x from 0 to 4 and y from 0 to 2, with its centre at (2, 1).
  const Rect r(0, 0, 4, 2);
  Vector2 ret;
  EXPECT_TRUE(QFMath::segment_rect(r.center(), {100, 1}, r, ret));  // out through the right side
  EXPECT_NEAR(ret.x, 4, 1e-5f);
  EXPECT_NEAR(ret.y, 1, 1e-5f);
  // The segment meets x = 0 at a height of about 1.08 and x = 4 at about 1.42, and the first of
  // these is the one reported.
  EXPECT_TRUE(QFMath::segment_rect({-1, 1}, {5, 1.5f}, r, ret));  // crosses left and right: left first
  EXPECT_NEAR(ret.x, 0, 1e-5f);
  EXPECT_TRUE(QFMath::segment_rect({2, 1}, {2, 10}, r, ret));  // through the top
  EXPECT_NEAR(ret.y, 2, 1e-5f);
  // The earlier hits wrote to ret, so the marker is set again before the two misses.
  ret = {-9, -9};
  EXPECT_FALSE(QFMath::segment_rect({1, 0.5f}, {3, 1.5f}, r, ret));  // wholly inside
  EXPECT_FALSE(QFMath::segment_rect({5, 5}, {6, 6}, r, ret));        // wholly outside
  EXPECT_EQ(ret, Vector2(-9, -9));
}

TEST_F(QFMathTest, IntervalOverlayIsTrueWhenTheyShareAPoint) {
  EXPECT_TRUE(QFMath::segment_overlay(0, 2, 1, 3));
  // The ends of an interval may come in either order. Touching at one point counts as overlap,
  // unlike the strict rule for crossing segments.
  EXPECT_TRUE(QFMath::segment_overlay(2, 0, 3, 1));
  EXPECT_TRUE(QFMath::segment_overlay(0, 1, 1, 2));
  EXPECT_FALSE(QFMath::segment_overlay(0, 1, 1.5f, 2));
}

TEST_F(QFMathTest, EasingCurvesRunFromZeroToOne) {
  using Fn = float (*)(float);
  const Fn curves[] = {QFMath::sineIn,  QFMath::sineOut, QFMath::sineInOut, QFMath::quadIn,
                       QFMath::cubicIn, QFMath::quintIn, QFMath::quintInOut};
  for (Fn f : curves) {
    EXPECT_NEAR(f(0), 0, 1e-6f);
    EXPECT_NEAR(f(1), 1, 1e-6f);
  }
  EXPECT_FLOAT_EQ(QFMath::quintInOut(0.5f), 0.5f);
  // The first half is half of (2t) to the fifth: 2 × 0.25 = 0.5, whose fifth power is 0.03125. The
  // second half mirrors it, which gives the 1 minus form for 0.75.
  EXPECT_FLOAT_EQ(QFMath::quintInOut(0.25f), 0.5f * 0.03125f);
  EXPECT_FLOAT_EQ(QFMath::quintInOut(0.75f), 1 - 0.5f * 0.03125f);
  EXPECT_NEAR(QFMath::sineInOut(0.5f), 0.5f, 1e-6f);
  // A third of the quarter wave is 30 degrees, whose sine is 0.5.
  EXPECT_NEAR(QFMath::sineOut(1.0f / 3), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(QFMath::cubicIn(0.5f), 0.125f);
}

TEST_F(QFMathTest, RotateTowardsTurnsByAtMostTheAngleAndMovesTheLengthByAtMostTheStep) {
  using platform::Vector2;
  const float quarter = 3.14159265f / 2;
  struct Case {
    Vector2 from, to;
    float maxRadians, maxLength;
    Vector2 expected;
  };
  // Angle and length are limited separately. In the first case 45 of the 90 degrees are turned and
  // length 2 is kept, so both components are 2/√2 = 1.414. In the third the full quarter turn is
  // allowed and the length goes from 1 to 2, short of the target's 3. The last has a zero target,
  // which offers no direction, and with no length step allowed the vector stays as it was.
  for (const Case& c : {
           Case{{2, 0}, {0, 5}, quarter / 2, 0, {1.41421356f, 1.41421356f}},  // half the turn, length kept
           Case{{2, 0}, {0, 5}, quarter * 2, 0, {0, 2}},                      // never past the target's direction
           Case{{1, 0}, {0, -3}, quarter, 1, {0, -2}},                        // clockwise, one step longer
           Case{{3, 0}, {1, 0}, 0.1f, 0.5f, {2.5f, 0}},                        // shorter by at most the step
           Case{{0, 0}, {0, 3}, quarter, 1, {0, 1}},                           // no direction: straight on
           Case{{0, 0}, {0, 3}, quarter, 0, {0, 0}},                           // ... unless nothing may change
           Case{{2, 0}, {0, 0}, quarter, 0, {2, 0}},
       }) {
    Vector2 got = QFMath::rotateTowards(c.from, c.to, c.maxRadians, c.maxLength);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
}
