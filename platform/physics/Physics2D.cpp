/*
 * Holds one process-wide settings record, gravity and a 32-row layer matrix, and forwards world
 * calls to the current scene's world. The step reads gravity each time it runs, so a new value
 * needs no push; a matrix change must also have existing contacts filtered again. Queries and
 * reads look the world up with find() and give an empty answer when there is none.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Frame.h"
#include "platform/physics/Box2DWorld.h"

namespace platform::physics {

namespace {
constexpr Vector2 kDefaultGravity{0.0f, -9.81f};

struct Settings {
  Vector2 gravity = kDefaultGravity;
  Physics2D::Matrix matrix;
  Settings() { matrix.fill(0xFFFFFFFFu); }
};

Settings& settings() {
  static Settings s;
  return s;
}

// Assigns a fresh record, so gravity and the full matrix come back together; it does not refilter
// a world's contacts.
const int kResetHook = registerResetHook("physics2d", [] { settings() = Settings{}; });

// Guards both the array index and the shift: shifting a 32-bit value by 32 or more is undefined.
bool validLayer(int l) { return l >= 0 && l < 32; }

// Call after the matrix is stored, because the contact filter reads it from the settings when
// contacts are tested again.
void matrixChanged() {
  if (auto w = PhysicsWorld::find()) w->impl().refilterAll();
}
}  // namespace

Vector2 Physics2D::gravity() { return settings().gravity; }
void Physics2D::setGravity(Vector2 gravity) { settings().gravity = within(gravity, kMaxSpeed); }

const Physics2D::Matrix& Physics2D::collisionMatrix() { return settings().matrix; }

// Stored as given, so pass a symmetric matrix: the filter reads only the first fixture's row.
void Physics2D::setCollisionMatrix(const Matrix& matrix) {
  settings().matrix = matrix;
  matrixChanged();
}

bool Physics2D::getIgnoreLayerCollision(int a, int b) {
  if (!validLayer(a) || !validLayer(b)) return false;
  return !((settings().matrix[a] >> b) & 1u);
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a) || !validLayer(b)) return;
  auto& m = settings().matrix;
  // Kept symmetric: a pair meets both ways or not at all.
  if (ignore) {
    // With a = 2 and b = 5 this clears bit 5 of row 2, then bit 2 of row 5.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  matrixChanged();
}

int Physics2D::getLayerCollisionMask(int layer) {
  // A full row, 0xFFFFFFFF, reads as -1 in the int; the bits are unchanged.
  return validLayer(layer) ? static_cast<int>(settings().matrix[layer]) : 0;
}

bool Physics2D::autoSimulation() {
  auto w = PhysicsWorld::find();
  return !w || w->autoSimulation();
}

void Physics2D::setAutoSimulation(bool on) { PhysicsWorld::current()->setAutoSimulation(on); }
void Physics2D::simulate() { PhysicsWorld::current()->simulate(); }

void Physics2D::syncTransforms() {
  if (auto w = PhysicsWorld::find()) w->syncTransforms();
}

RaycastHit2D Physics2D::raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto w = PhysicsWorld::find();
  return w ? w->raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

Collider2D* Physics2D::overlapPoint(Vector2 point, int layerMask) {
  auto w = PhysicsWorld::find();
  return w ? w->overlapPoint(point, layerMask) : nullptr;
}

int Physics2D::overlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out) {
  // Cleared here too, so without a world the caller keeps no old results.
  out.clear();
  auto w = PhysicsWorld::find();
  return w ? w->overlapPointAll(point, layerMask, out) : 0;
}

Collider2D* Physics2D::overlapCircle(Vector2 center, float radius, int layerMask) {
  auto w = PhysicsWorld::find();
  return w ? w->overlapCircle(center, radius, layerMask) : nullptr;
}

int Physics2D::overlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  auto w = PhysicsWorld::find();
  return w ? w->overlapCircleAll(center, radius, layerMask, out) : 0;
}

// Collision2D's shortcuts live here with the rest of the contact types' code.
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace platform::physics
