/*
 * Keeps a rigid body's settings in plain fields and mirrors them onto a Box2D body while one
 * exists. The numeric setters limit a value, store it and, when `state_->body` is set, pass it on
 * at once, so values can be set before the body is there. Velocity, position and rotation are read
 * from the live body first, since the simulation changes them there. Enabling joins the current
 * world; disabling and destruction leave it through a weak pointer, because the world may go
 * first.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include "platform/physics/Box2DWorld.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::physics {

namespace {
b2BodyType b2Type(RigidbodyType2D t) {
  return t == RigidbodyType2D::Kinematic ? b2_kinematicBody : t == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (auto w = state_->world.lock()) w->impl().removeBody(this);
}

void Rigidbody2D::onEnable() { PhysicsWorld::current()->impl().addBody(this); }

// With the world gone there is nobody to undo the registration, so the state is reset here;
// otherwise the body pointer and list slots would dangle.
void Rigidbody2D::onDisable() {
  if (auto w = state_->world.lock())
    w->impl().removeBody(this);
  else
    state_.value = State{};
}

void Rigidbody2D::refreshMass() {
  if (auto w = state_->world.lock()) w->impl().refreshMass(this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (b2Body* b = state_->body) {
    // Box2D drops the body's contacts (exits); the query triggers' overlaps go the same way.
    if (auto w = state_->world.lock())
      for (Collider2D* c : state_->colliders) w->impl().dropQueryOverlaps(c);
    // Overlaps have to be dropped before this call. Box2D also recomputes the mass from the
    // fixtures here, so the mass set on the component is applied again afterwards.
    b->SetType(b2Type(type));
    refreshMass();
  }
}

// The clamp keeps the mass positive: 0 and negative values become 0.0001.
void Rigidbody2D::setMass(float mass) {
  mass_ = std::clamp(within(mass, 1e9f, 1), 1e-4f, 1e9f);
  refreshMass();
}

Vector2 Rigidbody2D::velocity() const {
  if (const b2Body* b = state_->body) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return velocity_;
}

// The field is written even when a body exists, but it holds the last value set, not the simulated
// one; `velocity()` falls back to it without a body.
void Rigidbody2D::setVelocity(Vector2 v) {
  v = within(v, kMaxSpeed);
  velocity_ = v;
  if (b2Body* b = state_->body) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  if (const b2Body* b = state_->body) return b->GetAngularVelocity() * kRad2Deg;
  return angularVelocity_;
}

// Limited and stored in degrees; Box2D takes radians, so 180 reaches the body as about 3.14.
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  degreesPerSecond = within(degreesPerSecond, kMaxSpeed * kRad2Deg);
  angularVelocity_ = degreesPerSecond;
  if (b2Body* b = state_->body) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::setFreezeRotation(bool f) {
  freezeRotation_ = f;
  if (b2Body* b = state_->body) {
    // Changing fixed rotation makes Box2D recompute the mass data, hence the refresh.
    b->SetFixedRotation(f);
    refreshMass();
  }
}

void Rigidbody2D::setSimulated(bool s) {
  simulated_ = s;
  if (b2Body* b = state_->body) {
    // Overlaps are dropped on the change from enabled to disabled, while the body is still
    // enabled; a repeated false skips this.
    if (!s && b->IsEnabled())
      if (auto w = state_->world.lock())
        for (Collider2D* c : state_->colliders) w->impl().dropQueryOverlaps(c);
    b->SetEnabled(s);
  }
}

void Rigidbody2D::setGravityScale(float g) {
  g = within(g, 1e4f, 1);
  gravityScale_ = g;
  if (b2Body* b = state_->body) b->SetGravityScale(g);
}

void Rigidbody2D::setDrag(float d) {
  // Negative drag would speed the body up, so it is raised to 0.
  d = std::max(0.0f, within(d, 1e6f));
  drag_ = d;
  if (b2Body* b = state_->body) b->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
  d = std::max(0.0f, within(d, 1e6f));
  angularDrag_ = d;
  if (b2Body* b = state_->body) b->SetAngularDamping(d);
}

Vector2 Rigidbody2D::position() const {
  if (const b2Body* b = state_->body) return {b->GetPosition().x, b->GetPosition().y};
  return transform() ? transform()->position().xy() : Vector2{};
}

float Rigidbody2D::rotation() const {
  if (const b2Body* b = state_->body) return b->GetAngle() * kRad2Deg;
  return transform() ? zAngle(transform()->rotation()) * kRad2Deg : 0;
}

// Unlike the setters, nothing is stored: without a body, or with a non-finite force, the call has
// no effect. An impulse changes the velocity at once, while a force acts over the next step. The
// `true` wakes a sleeping body, which would otherwise ignore the push.
void Rigidbody2D::addForce(Vector2 force, ForceMode2D mode) {
  b2Body* b = state_->body;
  if (!b || !isFinite(force)) return;
  force = within(force, kMaxSpeed * 1e4f);
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    b->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::setFields(const nlohmann::ordered_json& f) {
  std::string type;
  if (fields::read(f, "bodyType", type))
    setBodyType(type == "Kinematic" ? RigidbodyType2D::Kinematic
                : type == "Static"  ? RigidbodyType2D::Static
                                    : RigidbodyType2D::Dynamic);
  // Read after "bodyType", so it wins when both are given: "Static" with `isKinematic` true ends
  // as Kinematic, and with false as Dynamic.
  if (bool k; fields::read(f, "isKinematic", k)) setIsKinematic(k);
  if (float m; fields::read(f, "mass", m)) setMass(m);
  // Through the setters, which keep the values within what the world takes.
  if (float g; fields::read(f, "gravityScale", g)) setGravityScale(g);
  if (float d; fields::read(f, "drag", d)) setDrag(d);
  if (float d; fields::read(f, "angularDrag", d)) setAngularDrag(d);
  if (bool r; fields::read(f, "freezeRotation", r)) setFreezeRotation(r);
  if (bool s; fields::read(f, "simulated", s)) setSimulated(s);
  if (Vector2 v; fields::read(f, "velocity", v)) setVelocity(v);
}

}  // namespace platform::physics
