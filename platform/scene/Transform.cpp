/*
 * World placement is worked out on demand by walking up the parents; no world value is stored, so
 * a read costs one step per ancestor. World setters convert into the parent's space, store the
 * local value and call written(), which stamps the write and may tell the hook. Hierarchy calls
 * pass through to the GameObject, and watch counts travel up the same chain.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// An axis scaled to zero gives 0 instead of infinity or NaN, so a point taken into a flattened
// parent's space stays finite.
float safeDiv(float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; }
Vector3 divide(const Vector3& a, const Vector3& b) { return {safeDiv(a.x, b.x), safeDiv(a.y, b.y), safeDiv(a.z, b.z)}; }

// Shortest rotation turning `from` into `to`.
Quaternion fromTo(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (b.sqrMagnitude() == 0 || a.sqrMagnitude() == 0) return Quaternion::identity();
  Vector3 axis = Vector3::cross(a, b);
  float angle = Vector3::angle(a, b);
  // The cross product of unit vectors has the length of the sine of their angle, so this catches
  // directions within about 1e-6 radians of parallel or opposite.
  if (axis.sqrMagnitude() < 1e-12f) {
    if (Vector3::dot(a, b) > 0) return Quaternion::identity();
    // Opposite: any axis at right angles; the screen axis first, as the game turns in the plane.
    axis = std::fabs(a.z) < 0.9f ? Vector3::forward() : Vector3::cross(a, Vector3::right());
  }
  return Quaternion::angleAxis(angle, axis);
}
}  // namespace

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->transform() : nullptr;
}

// Scale, then rotation, then translation; the parent takes the result as a point in its own space.
// With scale 2, no rotation and position x = 5, local x = 1 becomes 7.
Vector3 Transform::transformPoint(const Vector3& p) const {
  Vector3 q = localRotation_ * Vector3::scale(localScale_, p) + localPosition_;
  Transform* par = parent();
  return par ? par->transformPoint(q) : q;
}

// Undoes transformPoint in reverse, from the root down: x = 7 in that example comes back as (7 -
// 5) / 2 = 1.
Vector3 Transform::inverseTransformPoint(const Vector3& w) const {
  Transform* par = parent();
  Vector3 q = par ? par->inverseTransformPoint(w) : w;
  return divide(localRotation_.inverse() * (q - localPosition_), localScale_);
}

Vector3 Transform::position() const {
  Transform* par = parent();
  return par ? par->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
  Transform* par = parent();
  localPosition_ = par ? par->inverseTransformPoint(p) : p;
  written();
}

Quaternion Transform::rotation() const {
  Transform* par = parent();
  return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
  Transform* par = parent();
  // The inverse stands on the left because rotation() multiplies the parent from the left, which
  // then cancels to q.
  localRotation_ = par ? par->rotation().inverse() * q : q;
  written();
}

Vector3 Transform::lossyScale() const {
  Transform* par = parent();
  return par ? Vector3::scale(par->lossyScale(), localScale_) : localScale_;
}

bool Transform::placedSince(uint64_t stamp) const {
  // written() stamps only the object written to, so a moved ancestor is found only by walking up.
  for (const Transform* t = this; t; t = t->parent())
    if (t->placedAt_ > stamp) return true;
  return false;
}

void Transform::setRight(const Vector3& dir) { setRotation(fromTo(Vector3::right(), dir)); }
void Transform::setUp(const Vector3& dir) { setRotation(fromTo(Vector3::up(), dir)); }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (GameObject* go = gameObject()) go->setParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }

Transform* Transform::getChild(int index) const {
  GameObject* c = gameObject() ? gameObject()->child(index) : nullptr;
  return c ? c->transform() : nullptr;
}

// Takes the first live match for each part and does not go back: with two children named a, "a/b"
// gives null if only the second has a b. An empty path stays on this object, which the last line
// turns into null.
Transform* Transform::find(const std::string& path) const {
  const GameObject* cur = gameObject();
  std::stringstream ss(path);
  std::string part;
  while (cur && std::getline(ss, part, '/')) {
    const GameObject* next = nullptr;
    for (auto& ch : cur->children())
      if (ch->alive() && ch->name() == part) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return cur && cur != gameObject() ? cur->transform() : nullptr;
}

int Transform::getSiblingIndex() const { return gameObject() ? gameObject()->siblingIndex() : 0; }
void Transform::setSiblingIndex(int index) {
  if (gameObject()) gameObject()->setSiblingIndex(index);
}
void Transform::setAsLastSibling() {
  if (GameObject* go = gameObject()) go->setSiblingIndex(1 << 30);
}

void Transform::addWatch(int delta) {
  // Never below zero: a count that stays too high only costs a look, one too low would miss writes.
  if (delta < 0 && watchSelf_ + delta < 0) delta = -watchSelf_;
  if (delta == 0) return;
  watchSelf_ += delta;
  watchTotal_ = std::max(0, watchTotal_ + delta);
  // Parents get the clamped delta: with watchSelf_ at 1, a delta of -3 takes only 1 off their
  // totals too.
  if (GameObject* go = gameObject()) carryWatch(go->parent(), delta);
}

void Transform::carryWatch(GameObject* from, int delta) {
  for (GameObject* g = from; g; g = g->parent()) {
    Transform* t = g->transform();
    if (!t) break;
    // A total includes the object's own registrations, so it is never left below them.
    t->watchTotal_ = std::max(t->watchSelf_, t->watchTotal_ + delta);
  }
}

// Watch counts start at zero in the copy, since nothing has registered on it; copied counts would
// never be taken off.
std::shared_ptr<Component> Transform::clone() const {
  auto t = std::make_shared<Transform>();
  t->localPosition_ = localPosition_;
  t->localRotation_ = localRotation_;
  t->localScale_ = localScale_;
  return t;
}

}  // namespace platform
