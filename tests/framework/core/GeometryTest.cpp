/*
 * Checks polygon triangulation and a curve whose control points are child objects. Triangulation
 * is pure computation: a polygon goes in, and index triples or nullopt come out. The curve lives
 * on a GameObject, so its points must first be built, either by running a frame or by calling
 * UpdatePoints, before positions and lengths can be read. Both groups also look at the captured
 * log, where failures are reported.
 */
#include <gtest/gtest.h>

#include "framework/core/Curve.h"
#include "framework/core/Triangulation.h"
#include "tests/support/GameTest.h"

using namespace platform;

using Geometry = testing_support::GameTest;

namespace {
// Compares each component with a tolerance of 1e-4, so a difference names the axis that failed.
void expectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST_F(Geometry, EarClippingCases) {
  struct Case {
    const char* what;
    std::vector<Vector3> polygon;
    std::optional<std::vector<int>> expected;
  };
  // Each expected triple lists the previous vertex, the ear tip and the next vertex, so the exact
  // order of clipping is tested. In the square, tip 0 gives 3,0,1, and the three vertices left
  // give 3,1,2. Reversing the winding yields no result at all.
  const Case cases[] = {
      {"square", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, std::vector<int>{3, 0, 1, 3, 1, 2}},
      {"reversed square", {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}}, std::nullopt},
      {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<int>{2, 0, 1}},
      // An L shape: the concave corner 3 is never an ear; vertex 3 on the diagonal 5-1 keeps
      // vertex 0 from being the first ear (points on an edge count as inside).
      {"l shape",
       {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}},
       std::vector<int>{0, 1, 2, 0, 2, 3, 5, 0, 3, 5, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is emptied for each case because the null message of the reversed square would
    // otherwise still be found in the cases after it.
    logs.clear();
    Triangulation t(c.polygon);
    auto got = t.GetTriangles();
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(logs.contains("GetTriangles null"), !c.expected.has_value());
  }
}

TEST_F(Geometry, EarClippingOnAnotherAxis) {
  Triangulation t({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});  // in the x-y plane, clockwise seen from +z
  t.SetCompareAxle(CompareAxle::Z);
  auto got = t.GetTriangles();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), 3u);
}

TEST_F(Geometry, CurveRunsThroughItsChildrenAndClamps) {
  auto go = GameObject::create("curve");
  auto a = GameObject::create("A", go.get());
  auto b = GameObject::create("B", go.get());
  a->transform()->setPosition({1, 1, 0});
  b->transform()->setPosition({5, 4, 0});
  auto curve = go->addComponent<Curve>();
  runFrames(1);  // first frame builds the points
  // Two children give four points, two more than there are control objects. The hand-made list
  // passed to Interpolate further down has the same size, with each end point repeated.
  ASSERT_EQ(curve->pointsLength, 4);
  EXPECT_EQ(a->name(), "Point1");
  EXPECT_EQ(b->name(), "Point2");
  expectNear(curve->GetPosition(0), {1, 1, 0});
  expectNear(curve->GetPosition(1), {5, 4, 0});
  // With two control points the curve is a straight line, so the middle is the average: (1+5)/2 =
  // 3 and (1+4)/2 = 2.5.
  expectNear(curve->GetPosition(0.5f), {3, 2.5f, 0});
  expectNear(curve->GetPosition(1.7f), curve->GetPosition(1));
  expectNear(curve->GetPosition(-3), curve->GetPosition(0));
  // The children lie 4 apart in x and 3 apart in y, which makes the length 5. The same triangle
  // gives the unit direction (0.8, 0.6) expected below.
  EXPECT_NEAR(curve->GetLength(true), 5.0f, 1e-4);
  EXPECT_FALSE(curve->UpdatePoints());  // nothing changed
  Vector3 n = curve->GetForwardNormal(0.5f, 0.1f, true);
  expectNear(n, {0.8f, 0.6f, 0});

  // Interpolate does not clamp.
  std::vector<Vector3> pts = {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}};
  expectNear(Curve::Interpolate(pts, 0.5f), {2, 0, 0});
  EXPECT_GT(Curve::Interpolate(pts, 1.2f).x, 4.0f);
  // A single point is too few to interpolate and gives zero, not the point itself.
  expectNear(Curve::Interpolate({{1, 1, 1}}, 0.5f), {0, 0, 0});

  // A destroyed control point is logged and reads as zero.
  GameObject::destroyImmediate(b.get());
  expectNear(curve->GetPosition(0.5f), {0, 0, 0});
  EXPECT_TRUE(logs.contains(LogLevel::Error, "no longer exists"));
}

TEST_F(Geometry, CurveWithoutChildrenMakesPointZero) {
  auto go = GameObject::create("curve");
  go->transform()->setPosition({2, 3, 0});
  auto curve = go->addComponent<Curve>();
  // Called directly, with no frame run before it, and returns true because the missing point is
  // created here. The new child sits at the parent's position, so the whole curve is that one spot
  // and has length 0.
  EXPECT_TRUE(curve->UpdatePoints());
  ASSERT_EQ(go->childCount(), 1);
  EXPECT_EQ(go->child(0)->name(), "Point0");
  expectNear(curve->GetPosition(0.3f), {2, 3, 0});
  EXPECT_EQ(curve->GetLength(true), 0);
}
