// Placement of a scene object: local position, rotation and scale relative to the parent, and
// the world placement composed through the parents. Every object has exactly one, made with it.
// The hierarchy itself (parent, children) lives on GameObject; these are shortcuts to it.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform : public Component {
 public:
  Transform() = default;

  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    written();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    written();
  }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    written();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::euler(e)); }

  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
  // World scale as the product of the local scales (exact while rotations are about z only).
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  // Turns the object so that its right axis (x) points along dir.
  void setRight(const Vector3& dir);
  // Turns the object so that its up axis (y) points along dir.
  void setUp(const Vector3& dir);

  Vector3 transformPoint(const Vector3& local) const;
  Vector3 inverseTransformPoint(const Vector3& world) const;
  Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(const Vector3& world) const { return rotation().inverse() * world; }

  void translate(const Vector3& delta) { setPosition(position() + delta); }

  // Hierarchy shortcuts (see GameObject).
  Transform* parent() const;
  // worldPositionStays keeps the world placement (the local one is recomputed); otherwise the
  // local placement is kept and the object moves with its new parent.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* getChild(int index) const;
  // The direct child with this name, or a path "a/b/c" of direct children; null when none.
  Transform* find(const std::string& path) const;
  int getSiblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }

  std::shared_ptr<Component> clone() const override;

  // Watching: the physics world follows the placement of objects that carry its bodies and
  // colliders, so it registers them here and hears of every write to them or to a parent of
  // theirs (a placement, a new parent, a layer) instead of comparing every object each step.
  using WriteHook = void (*)(Transform*);
  static void setWriteHook(WriteHook hook) { writeHook_ = hook; }
  // `delta` registrations on this object (+1 on joining, -1 on leaving).
  void addWatch(int delta);
  // Registrations on this object, and on it and everything below it.
  int watchSelf() const { return watchSelf_; }
  int watchTotal() const { return watchTotal_; }
  // Tells the hook that this object's placement (or what it depends on) changed.
  void written() {
    placedAt_ = ++placements_;
    if (watchTotal_ != 0 && writeHook_) writeHook_(this);
  }

  // Placement stamps: every write to a placement (or a new parent) takes the next number, so
  // something worked out from the world placement at stamp N still holds while no object from
  // this one up to its root has a stamp above N.
  static uint64_t placements() { return placements_; }
  bool placedSince(uint64_t stamp) const;

 private:
  friend class GameObject;
  friend class SceneRuntime;
  // Adds this subtree's registrations to every parent above `from` (negative: takes them off).
  void carryWatch(GameObject* from, int delta);

  static inline WriteHook writeHook_ = nullptr;
  static inline uint64_t placements_ = 0;
  uint64_t placedAt_ = 0;
  int watchSelf_ = 0;
  int watchTotal_ = 0;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace platform
