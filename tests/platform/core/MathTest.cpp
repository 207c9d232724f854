/*
 * Checks rotations by turning vectors and converting angles, with tolerances because the results
 * are floats.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Quaternion, RotatesAboutScreenAxisCounterclockwise) {
  Vector3 v = Quaternion::angleAxis(90, Vector3::forward()) * Vector3::right();
  EXPECT_NEAR(v.x, 0, 1e-5);
  EXPECT_NEAR(v.y, 1, 1e-5);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // The angles come back within 0 to 360, so 270 must not return as -90.
  const Vector3 cases[] = {{0, 0, 30}, {10, 20, 30}, {0, 90, 0}, {0, 0, 270}};
  for (auto& e : cases) {
    Vector3 back = Quaternion::euler(e).eulerAngles();
    EXPECT_NEAR(back.x, e.x, 1e-2) << e.x << "," << e.y << "," << e.z;
    EXPECT_NEAR(back.y, e.y, 1e-2);
    EXPECT_NEAR(back.z, e.z, 1e-2);
  }
}

TEST(Quaternion, InverseUndoesRotation) {
  Quaternion q = Quaternion::euler(15, 40, 75);
  // Three different components, so a swapped axis would show.
  Vector3 v{1, 2, 3};
  Vector3 r = q.inverse() * (q * v);
  EXPECT_NEAR(r.x, 1, 1e-4);
  EXPECT_NEAR(r.y, 2, 1e-4);
  EXPECT_NEAR(r.z, 3, 1e-4);
}
