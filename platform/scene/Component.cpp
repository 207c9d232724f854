/*
 * Keeps a component's enabled flag in step with its enable and disable hooks, and hands routines
 * to the scene runtime with the component as their owner.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"

namespace platform {

Component::Component() = default;
Component::~Component() = default;

// The copy has no owner and its life-cycle flags are at their defaults, so it can get its own
// awake and onEnable. The cloner comes along so that a copy can be cloned again.
Component::Component(const Component& other)
    : Object(other.name()), enabled_(other.enabled_), worldRole_(other.worldRole_), cloner_(other.cloner_) {}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!alive() || !gameObject_ || !awoken_) return;
  // enableCalled_ changes before the hook runs, so a hook that calls setEnabled itself still gets
  // matching onEnable and onDisable calls.
  if (enabled && gameObject_->activeInHierarchy() && !enableCalled_) {
    enableCalled_ = true;
    SceneRuntime::callHook(this, "onEnable", [&] { onEnable(); });
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    SceneRuntime::callHook(this, "onDisable", [&] { onDisable(); });
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive() && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
  return SceneRuntime::startRoutine(this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
  if (handle.valid()) SceneRuntime::stopRoutine(handle.id());
}

void Component::stopAllRoutines() { SceneRuntime::stopRoutinesOf(this); }

std::shared_ptr<Component> Component::clone() const { return cloner_ ? cloner_(*this) : nullptr; }

}  // namespace platform
