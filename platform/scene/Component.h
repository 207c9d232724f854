// Base of everything attached to a scene object: life-cycle hooks called by the frame runner,
// get-component shortcuts and frame-spanning routines. Components are owned by their object;
// hold them elsewhere through Ptr<T>.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Routine.h"

namespace platform {

class GameObject;
class Transform;
namespace physics {
class Collider2D;
struct Collision2D;
}  // namespace physics

class Component : public Object {
 public:
  Component();
  ~Component() override;

  // The owning object; null only before the component is added (or after destroyImmediate).
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  // Disabled components get no update, late update or start; routines keep running.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, alive and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Runs the routine at once up to its first wait; it then resumes in the Routines phase. It stops
  // when this component is destroyed or its object deactivated.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  // --- Hooks (the scene calls them; a throwing hook is logged and the frame goes on) ---
  // Once, when the object is first active in the hierarchy (at add for an active object).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Once, before the first update.
  virtual void start() {}
  // Every frame with the scaled frame time.
  virtual void update(float /*dt*/) {}
  virtual void lateUpdate(float /*dt*/) {}
  // False for a class that runs nothing in start, update and late update and seals them with
  // `final` (so no subclass adds one): the frame passes never visit it.
  virtual bool framePasses() const { return true; }
  // When destroyed, for components that had their awake.
  virtual void onDestroy() {}
  // Contacts delivered by the physics module after each step, to the components of the
  // collider's object and of its body's object (disabled components included). `other` is never
  // null; on an exit caused by its destruction it reads as destroyed (alive() false).
  virtual void onTriggerEnter2D(physics::Collider2D* /*other*/) {}
  virtual void onTriggerExit2D(physics::Collider2D* /*other*/) {}
  virtual void onCollisionEnter2D(const physics::Collision2D& /*collision*/) {}
  virtual void onCollisionExit2D(const physics::Collision2D& /*collision*/) {}
  // A renderer of this object became visible to a camera, or no longer is (Draw phase).
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  // The object or one of its parents got a new parent (enabled components on active objects).
  virtual void onTransformParentChanged() {}

  // A fresh copy for instantiate, not yet attached. The default copy-constructs the concrete type
  // when it was added through addComponent<T> (or registered by name) and T is copyable; null means
  // "cannot be copied" and instantiate leaves it out with a warning.
  virtual std::shared_ptr<Component> clone() const;
  // Sets fields from a prefab's JSON object; unknown members are ignored. May throw on bad data.
  virtual void setFields(const nlohmann::ordered_json& /*fields*/) {}

  // What a world module (physics) knows the component as, so that it finds its own components on
  // an object without a type test each: 0 for none; the module's classes set their own.
  uint8_t worldRole() const { return worldRole_; }

  // How to copy the concrete type; addComponent<T> and the registry set it.
  using Cloner = std::function<std::shared_ptr<Component>(const Component&)>;
  void setCloner(Cloner cloner) { cloner_ = std::move(cloner); }
  template <class T>
  static Cloner clonerFor();

 protected:
  // Copying keeps the settings (name, enabled, derived fields) but none of the attachment state.
  Component(const Component& other);
  explicit Component(uint8_t worldRole) : worldRole_(worldRole) {}

 private:
  friend class GameObject;
  friend class SceneRuntime;
  friend class SceneCloner;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // onEnable ran without a matching onDisable
  bool pendingDestroy_ = false;
  bool destroyHooksRun_ = false;
  int64_t order_ = 0;  // creation order, for the update order
  uint8_t worldRole_ = 0;
  Cloner cloner_;
};

// A component that runs nothing in start, update or late update (a subclass cannot add them): the
// frame passes never visit it.
class PassiveComponent : public Component {
 public:
  PassiveComponent() = default;
  explicit PassiveComponent(uint8_t worldRole) : Component(worldRole) {}

  bool framePasses() const final { return false; }
  void start() final {}
  void update(float) final {}
  void lateUpdate(float) final {}
};

// A member that a copy of its component (instantiate) does not take over: run-time state such as
// handles into a world. The copy starts from T's default.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

template <class T>
Component::Cloner Component::clonerFor() {
  if constexpr (std::is_copy_constructible_v<T>) {
    return [](const Component& c) -> std::shared_ptr<Component> {
      return std::make_shared<T>(static_cast<const T&>(c));
    };
  } else {
    return nullptr;
  }
}

}  // namespace platform

// The template members above need GameObject.
#include "platform/scene/GameObject.h"
