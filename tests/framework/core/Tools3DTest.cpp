/*
 * Checks two Tools3D helpers that turn directions into rotations, each through a table of angles
 * and by applying the rotation to a vector. The last check ties them together by requiring the
 * same sense of turning from both.
 */
#include "framework/core/Tools3D.h"

#include <gtest/gtest.h>

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {
void expectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Tools3D, WorldDirToRotationTurnsUpIntoTheDirection) {
  struct Case {
    Vector2 dir;
    float degrees;
  };
  // Angles count counterclockwise from +y, so right is -90. Straight down is -180, not 180, and
  // length has no effect: (-3,-3) gives 135.
  const Case cases[] = {
      {{0, 1}, 0},       {{1, 0}, -90},     {{-1, 0}, 90},  {{0, -1}, -180},
      {{1, 1}, -45},     {{-1, 1}, 45},     {{-3, -3}, 135}, {{0, 5}, 0},
  };
  for (const auto& c : cases) {
    float r = Tools3D::worldDirToRotation(c.dir);
    EXPECT_NEAR(r, c.degrees, 1e-3f) << c.dir.x << "," << c.dir.y;
    // Same convention as the engine's rotation about the screen axis: it maps +y onto dir.
    Vector3 turned = Quaternion::euler(0, 0, r) * Vector3::up();
    expectNear(turned, Vector3(c.dir.normalized()));
  }
  // A zero vector has no direction and yields exactly 0.
  EXPECT_EQ(Tools3D::worldDirToRotation({0, 0}), 0.0f);
}

TEST(Tools3D, QuaternionFromToTurnsFromOntoTo) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // The angle carries no sign: x to y and y to x both give 90, so only the rotated vector shows
  // the sense. Opposite vectors leave the axis open but must still land on the target.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90},  {{0, 1, 0}, {1, 0, 0}, 90},   {{1, 0, 0}, {1, 1, 0}, 45},
      {{0, 0, 2}, {0, 3, 0}, 90},  {{1, 0, 0}, {-1, 0, 0}, 180}, {{0, 1, 0}, {0, 2, 0}, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so an angle left unwritten fails even in the 0 degree
    // case.
    float angle = -1;
    Quaternion q = Tools3D::createQuaternionFromTo(c.from, c.to, angle);
    EXPECT_NEAR(angle, c.angle, 1e-3f);
    expectNear(q * c.from.normalized(), c.to.normalized());
  }
  // Counterclockwise about +z for x towards y: the same sense as worldDirToRotation.
  float angle = 0;
  Quaternion q = Tools3D::createQuaternionFromTo(Vector3::up(), {-1, 0, 0}, angle);
  expectNear(q * Vector3::up(), Quaternion::euler(0, 0, Tools3D::worldDirToRotation({-1, 0})) * Vector3::up());
}
