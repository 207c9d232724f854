/*
 * Steps copies of another Box2D world's bodies with simple movement rules, to give a cost to
 * compare against. The caller sets the seed and copies the settings and bodies first; copyBody()
 * sorts moving bodies into the monster and bullet lists. Each step() then steers the monsters,
 * teleports the bullets and runs the Box2D step, during which the contact listener counts events.
 */
#include "BareWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

struct BareWorld::Counter final : b2ContactListener {
  int events = 0;
  void BeginContact(b2Contact*) override { ++events; }
  void EndContact(b2Contact*) override { ++events; }
};

BareWorld::BareWorld() : counter_(std::make_unique<Counter>()) {
  // Bodies at rest would otherwise fall asleep and drop out of the solver's work.
  world_.SetAllowSleeping(false);
  world_.SetContactListener(counter_.get());
}

// Defaulted here because destroying the unique_ptr needs the complete Counter type, which the
// header only declares.
BareWorld::~BareWorld() = default;

void BareWorld::copySettings(const b2World& from) {
  world_.SetContinuousPhysics(from.GetContinuousPhysics());
  world_.SetSubStepping(from.GetSubStepping());
  world_.SetWarmStarting(from.GetWarmStarting());
}

void BareWorld::copyBody(const b2Body& from, Kind kind, const b2Filter& filter, const std::vector<const b2Shape*>& sensors) {
  b2BodyDef bd;
  bd.type = from.GetType();
  bd.position = from.GetPosition();
  bd.angle = from.GetAngle();
  bd.linearVelocity = from.GetLinearVelocity();
  bd.fixedRotation = from.IsFixedRotation();
  bd.linearDamping = from.GetLinearDamping();
  bd.angularDamping = from.GetAngularDamping();
  bd.gravityScale = from.GetGravityScale();
  bd.bullet = from.IsBullet();
  bd.enabled = from.IsEnabled();
  b2Body* body = world_.CreateBody(&bd);
  for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();  // cloned by CreateFixture
    fd.isSensor = f->IsSensor();
    fd.density = f->GetDensity();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.filter = filter;
    body->CreateFixture(&fd);
  }
  for (const b2Shape* shape : sensors) {
    b2FixtureDef fd;
    fd.shape = shape;
    fd.isSensor = true;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.filter = filter;
    body->CreateFixture(&fd);
  }
  // Must follow the last CreateFixture, which recomputes the mass from fixture densities; the
  // added sensors have density 1 and would otherwise make the copy heavier than its source.
  if (bd.type == b2_dynamicBody) {
    b2MassData mass;
    from.GetMassData(&mass);
    body->SetMassData(&mass);
  }
  if (kind == Kind::Monster) {
    b2Vec2 v = from.GetLinearVelocity();
    // Normalize() returns the old length, so a monster that is standing still gets +x as its
    // heading instead of a zero vector.
    if (v.Normalize() < b2_epsilon) v = {1, 0};
    monsters_.push_back({body, v});
  } else if (kind == Kind::Bullet) {
    bullets_.push_back({body, randomDirection()});
  }
}

b2Vec2 BareWorld::randomDirection() {
  // Zero marks the generator as unseeded, so seed is read on the first draw.
  if (rng_ == 0) rng_ = seed * 6364136223846793005ull + 1442695040888963407ull;
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  // The top 24 bits, which a float holds exactly, become a fraction from 0 up to but not including
  // 1 of a full turn. A value of 2^23 gives 0.5, an angle of pi and the direction (-1, 0).
  const float angle = static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24) * 2 * b2_pi;
  return {std::cos(angle), std::sin(angle)};
}

void BareWorld::step() {
  for (Mover& m : monsters_) {
    b2Vec2 to = hero - m.body->GetPosition();
    if (to.Normalize() > b2_epsilon) {
      // The signed angle from the heading to the hero, positive counterclockwise. With heading (1,
      // 0), the hero straight above and maxTurn 0.1745, the angle is about 1.571 and the monster
      // turns only 0.1745 in this step.
      const float angle = std::atan2(b2Cross(m.direction, to), b2Dot(m.direction, to));
      const float turn = std::clamp(angle, -maxTurn, maxTurn);
      m.direction = b2Mul(b2Rot(turn), m.direction);
    }
    m.body->SetLinearVelocity(monsterSpeed * m.direction);
  }
  const float advance = bulletSpeed * platform::physics::PhysicsWorld::kStep;
  for (Mover& b : bullets_) {
    b2Vec2 p = b.body->GetPosition() + advance * b.direction;
    if (p.x < screen.lowerBound.x || p.y < screen.lowerBound.y || p.x > screen.upperBound.x || p.y > screen.upperBound.y) {
      // The body is reused rather than destroyed, so the number of bullets stays constant.
      p = hero;
      b.direction = randomDirection();
    }
    b.body->SetTransform(p, 0);
  }
  // Cleared just before Step(), which fires the callbacks, so the count covers one step only.
  counter_->events = 0;
  world_.Step(platform::physics::PhysicsWorld::kStep, platform::physics::PhysicsWorld::kVelocityIterations,
              platform::physics::PhysicsWorld::kPositionIterations);
}

int BareWorld::touchingContacts() const {
  int n = 0;
  // Box2D's contact list also holds pairs whose bounding boxes overlap but whose shapes don't
  // touch, hence the test.
  for (const b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
  return n;
}

int BareWorld::lastStepEvents() const { return counter_->events; }

int BareWorld::bodyCount() const { return world_.GetBodyCount(); }
