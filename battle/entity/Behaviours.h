// Small components on entity views: BehaviourScript links a view object back to its entity, so a
// collider found by a contact, a ray or an overlap maps to the entity that owns it; the relays
// forward contacts and visibility to callbacks their owner sets. A relay whose callback is not set
// yet ignores the event.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Component.h"

namespace platform::physics {
class Collider2D;
struct Collision2D;
}  // namespace platform::physics
class EntityBase;

class BehaviourScript : public platform::PassiveComponent {
 public:
  // The entity of the view; empty once the entity is gone.
  std::weak_ptr<EntityBase> entity;

  // The entity of the object's own BehaviourScript, else of the nearest one on its parents; null
  // when there is none or its entity is gone.
  static std::shared_ptr<EntityBase> findEntity(const platform::GameObject* go);
  static std::shared_ptr<EntityBase> findEntity(const platform::physics::Collider2D* collider);
};

class BehaviourTrigger : public platform::PassiveComponent {
 public:
  using Callback = std::function<void(platform::physics::Collider2D* other)>;
  void setTriggerCallback(Callback enter, Callback exit);

  void onTriggerEnter2D(platform::physics::Collider2D* other) override;
  void onTriggerExit2D(platform::physics::Collider2D* other) override;

 private:
  Callback enter_;
  Callback exit_;
};

class BehaviourCollision : public platform::PassiveComponent {
 public:
  using Callback = std::function<void(const platform::physics::Collision2D& collision)>;
  void setCollisionCallback(Callback enter, Callback exit);

  void onCollisionEnter2D(const platform::physics::Collision2D& collision) override;
  void onCollisionExit2D(const platform::physics::Collision2D& collision) override;

 private:
  Callback enter_;
  Callback exit_;
};

class BehaviourVisible : public platform::PassiveComponent {
 public:
  // Told true when a renderer of the object becomes visible to a camera, false when it stops.
  void setTriggerCallback(std::function<void(bool visible)> onVisible);

  void onBecameVisible() override;
  void onBecameInvisible() override;

 private:
  std::function<void(bool)> _onVisible;
};

// The 3D trigger relay: told the other collider when a contact starts and at every physics step
// while it lasts. The platform has no 3D physics, so nothing calls it; the calls exist for the
// views that carry it.
class PhysicsTrigger : public platform::PassiveComponent {
 public:
  using Callback = std::function<void(platform::Component* other)>;
  void setTriggerCallback(Callback callback);

  void onTriggerEnter(platform::Component* other);
  void onTriggerStay(platform::Component* other);

 private:
  Callback triggerCallback;
};
