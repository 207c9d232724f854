// Small value types shared by every module: 2D/3D vectors, quaternions (rotations in degrees at the
// API, as the game's code thinks), rectangles and colours. 32-bit floats, as the game computes.
#pragma once

#include <cmath>

namespace platform {

inline constexpr float kPi = 3.1415927f;
// Multiply by this to get radians for the standard trigonometric functions; kRad2Deg goes the
// other way.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 57.29578f;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked, so the caller provides a non-zero one.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of the components with no tolerance; computed values that differ by rounding
  // are unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root, which is enough for comparing lengths: (3, 4) gives 25 against a limit
  // squared, where magnitude gives 5.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Unit vector, or zero for a (near) zero vector.
  Vector2 normalized() const {
    float m = magnitude();
    // The threshold avoids dividing by a length near zero, which would blow rounding noise up into
    // a direction.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t is not clamped: from (0, 0) to (10, 0), 0.5 gives x = 5 and 1.5 goes past the end to x = 15.
  static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
};
// Lets the scalar stand on the left as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected and lands on the plane
  // z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector2 xy() const { return {x, y}; }
  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // Same threshold as in Vector2: a vector no longer than 1e-5 gives zero, so a caller that
    // needs a direction must handle that result.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static constexpr float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, and the order sets the sign: right cross up is forward, up cross
  // right is its negative. Parallel vectors give zero.
  static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static constexpr Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  // Not clamped, like the 2D version, so t outside 0 to 1 extrapolates.
  static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  // Angle in degrees between two directions, 0 to 180.
  static float angle(const Vector3& a, const Vector3& b) {
    // One root of the product replaces two separate ones; the inputs need not be unit vectors.
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A zero vector has no direction, so the angle is given as 0 and the division is avoided.
    if (d < 1e-15f) return 0;
    float c = dot(a, b) / d;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * kRad2Deg;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// A rotation stored as the axis times the sine of half the angle, with the cosine in w. The
// default is no rotation. Rotating vectors and inverse() assume unit length, which nothing here
// enforces on values passed to the constructor.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation by `degrees` about `axis` (normalised here).
  static Quaternion angleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // Half the angle, because applying a quaternion uses it twice: 90 degrees about up gives about
    // (0, 0.707, 0, 0.707).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Rotations applied z, then x, then y (degrees).
  static Quaternion euler(float xDeg, float yDeg, float zDeg) {
    // In a product the right-hand factor acts first, so the z rotation is written last.
    return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) * angleAxis(zDeg, Vector3::forward());
  }
  static Quaternion euler(const Vector3& e) { return euler(e.x, e.y, e.z); }
  // Not commutative: (a * b) * v equals a * (b * v), so b is applied before a.
  constexpr Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vector3 operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // The doubled cross product is shared by both terms below. For 90 degrees about z and v = (1,
    // 0, 0), t is (0, 1.414, 0); t * w adds (0, 1, 0), the second cross adds (-1, 0, 0), and the
    // result is (0, 1, 0).
    Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
  }
  // Reversing the axis undoes the turn; at unit length no division is needed.
  constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }  // unit quaternions
  // Compares components, so q and -q are unequal although they rotate alike.
  constexpr bool operator==(const Quaternion&) const = default;
  // Euler angles in degrees (0..360), the inverse of euler() for ordinary rotations.
  Vector3 eulerAngles() const;
  // For unit quaternions this is the cosine of half the angle between the rotations, up to sign;
  // slerp uses the sign to choose the shorter arc.
  static float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Clamps t to 0 to 1, unlike the lerp functions of the vectors and colours.
  static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
};

// The position is the corner with the lowest x and y as long as the sizes are not negative;
// nothing here normalises negative ones.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // The low edges belong to the rectangle and the high edges do not, so a point on the border of
  // two adjoining rectangles is in just one: with x = 0 and width 10, x = 0 is inside and x = 10
  // is not.
  constexpr bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons, so rectangles that only touch do not overlap: 0 to 10 and 10 to 20 share
  // an edge and give false.
  constexpr bool overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Whole-number cell coordinates (tile maps).
struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int operator+(const Vector3Int& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(const Vector3Int& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vector3Int&) const = default;
};

// A box of cells: `position` is the lowest corner, `size` the extent (max = position + size,
// exclusive).
struct BoundsInt {
  Vector3Int position, size;
  constexpr int xMin() const { return position.x; }
  constexpr int yMin() const { return position.y; }
  constexpr int xMax() const { return position.x + size.x; }
  constexpr int yMax() const { return position.y + size.y; }
  // Half-open on all three axes, so a size of zero on one of them holds no cell. A flat map needs
  // size.z of 1: position.z 0 then takes cells with z = 0 only.
  constexpr bool contains(const Vector3Int& c) const {
    return c.x >= xMin() && c.x < xMax() && c.y >= yMin() && c.y < yMax() && c.z >= position.z &&
           c.z < position.z + size.z;
  }
  constexpr bool operator==(const BoundsInt&) const = default;
};

// Channels default to 1, opaque white, and are not limited to 0 to 1 here.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Blends alpha like the other channels and does not clamp t.
  static constexpr Color lerp(const Color& p, const Color& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Its colour channels are black as well, so halfway from clear to white is a half-transparent
  // grey, (0.5, 0.5, 0.5, 0.5), not a fainter white.
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
