// A 2D rigid body: its object's placement is the body's. Colliders on the object and below it
// (down to the next body) are its shapes. Dynamic bodies are moved by the world and write their
// placement back after each step; kinematic ones move only by their velocity; static ones not at
// all. Code that writes the object's transform teleports the body before the next step.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class b2Body;

namespace platform::physics {

class Collider2D;
class PhysicsWorld;
struct WorldImpl;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public PassiveComponent {
 public:
  // Its world role: how the physics world tells its bodies and colliders apart on an object.
  static constexpr uint8_t kRole = 1;
  Rigidbody2D() : PassiveComponent(kRole) {}
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  // Switching drops the body's contacts (exits follow); they form again at the next step.
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void setIsKinematic(bool k) { setBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  // Set directly (not from the colliders' areas); values below 0.0001 are taken as 0.0001.
  float mass() const { return mass_; }
  void setMass(float mass);
  Vector2 velocity() const;
  void setVelocity(Vector2 v);
  // Degrees per second.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool f);
  // Off: the body and its colliders take no part in the world (no contacts, not found by queries);
  // its contacts end (exits follow).
  bool simulated() const { return simulated_; }
  void setSimulated(bool s);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float g);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);

  // The body's placement in the world (the object's, until the body exists).
  Vector2 position() const;
  // Degrees.
  float rotation() const;
  void addForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  // Colliders that are this body's shapes now.
  const std::vector<Collider2D*>& attachedColliders() const { return state_->colliders; }

  // "bodyType" ("Dynamic", "Kinematic", "Static"), "isKinematic", "mass", "gravityScale",
  // "drag", "angularDrag", "freezeRotation", "simulated", "velocity".
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct WorldImpl;
  friend class Collider2D;
  struct State {
    std::weak_ptr<PhysicsWorld> world;
    b2Body* body = nullptr;  // set while enabled on an active object
    int index = -1;          // in the world's body list
    Vector2 pose;            // the transform's placement as last exchanged with it
    Quaternion rotation;     // and its rotation
    float angle = 0;         // radians
    Vector2 bodyPos;         // the body's placement as last written to the transform
    float bodyAngle = 0;
    std::vector<Collider2D*> colliders;
    int changedSlot = -1;  // in the world's list of changed bodies
    int dirtySlot = -1;    // in the world's list of bodies whose transform was written
    WorldImpl* home = nullptr;  // the world it is in (cleared when that world goes)
  };
  void refreshMass();

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  Vector2 velocity_;          // kept while there is no body
  float angularVelocity_ = 0;  // degrees per second, likewise
  bool freezeRotation_ = false;
  bool simulated_ = true;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  NotCopied<State> state_;
};

}  // namespace platform::physics
