/*
 * Connects scene objects with the battle code. A lookup starts at a collider or view object and
 * climbs to the nearest link that names an entity, while the relays pass engine events straight to
 * stored callbacks. The callbacks can be set at a later time, since an event without one is
 * dropped.
 */
#include "battle/entity/Behaviours.h"

#include "battle/entity/EntityBase.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

std::shared_ptr<EntityBase> BehaviourScript::findEntity(const platform::GameObject* go) {
  if (!go) return nullptr;
  auto* link = go->getComponentInParent<BehaviourScript>();
  // The returned shared_ptr keeps the entity alive while the caller holds it. An entity waiting in
  // its pool is still found, so a result can be one that is dead.
  return link ? link->entity.lock() : nullptr;
}

std::shared_ptr<EntityBase> BehaviourScript::findEntity(const platform::physics::Collider2D* collider) {
  return collider ? findEntity(collider->gameObject()) : nullptr;
}

void BehaviourTrigger::setTriggerCallback(Callback enter, Callback exit) {
  // Both callbacks are replaced together; passing an empty one switches that event off.
  enter_ = std::move(enter);
  exit_ = std::move(exit);
}
void BehaviourTrigger::onTriggerEnter2D(platform::physics::Collider2D* other) {
  if (enter_) enter_(other);
}
void BehaviourTrigger::onTriggerExit2D(platform::physics::Collider2D* other) {
  if (exit_) exit_(other);
}

void BehaviourCollision::setCollisionCallback(Callback enter, Callback exit) {
  enter_ = std::move(enter);
  exit_ = std::move(exit);
}
void BehaviourCollision::onCollisionEnter2D(const platform::physics::Collision2D& collision) {
  if (enter_) enter_(collision);
}
void BehaviourCollision::onCollisionExit2D(const platform::physics::Collision2D& collision) {
  if (exit_) exit_(collision);
}

void BehaviourVisible::setTriggerCallback(std::function<void(bool)> onVisible) { _onVisible = std::move(onVisible); }
void BehaviourVisible::onBecameVisible() {
  if (_onVisible) _onVisible(true);
}
void BehaviourVisible::onBecameInvisible() {
  if (_onVisible) _onVisible(false);
}

void PhysicsTrigger::setTriggerCallback(Callback callback) { triggerCallback = std::move(callback); }
void PhysicsTrigger::onTriggerEnter(platform::Component* other) {
  if (triggerCallback) triggerCallback(other);
}
// Shares the callback with onTriggerEnter, so the receiver cannot tell a new contact from a
// lasting one.
void PhysicsTrigger::onTriggerStay(platform::Component* other) {
  if (triggerCallback) triggerCallback(other);
}
