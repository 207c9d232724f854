#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Box2DWorld.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"

// Section index: 1. helpers  2. bodies and colliders  3. the step  4. contact events  5. queries
//                6. the world object

namespace platform::physics {

// ---- 1. helpers ------------------------------------------------------------------------------

namespace {
constexpr float kFriction = 0.4f;
// Events raised by handlers are delivered in further rounds of the same phase, up to this many.
constexpr int kMaxDeliveryRounds = 4;
constexpr float kMaxRayDistance = 1e4f;
// Box2D welds polygon points closer than half its linear slop; smaller shapes are left out.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;
constexpr float kMinRadius = 1e-4f;
// What a query trigger's overlap lists (and a collider's list of the query triggers on it) hold
// before they grow.
constexpr size_t kOverlapRoom = 16;

b2Vec2 b2(Vector2 p) { return {p.x, p.y}; }
Vector2 vec(const b2Vec2& p) { return {p.x, p.y}; }

b2BodyType b2Type(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool inMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); }

// The object's layer; one outside 0..31 (set by code) counts as layer 0.
int layerOf(const Collider2D* c) {
  int layer = c->gameObject() ? c->gameObject()->layer() : 0;
  return layer >= 0 && layer < 32 ? layer : 0;
}

// The contact filter is ours, so a fixture's filter data only carries its collider's layer: the
// filter reads it without visiting the collider.
b2Filter layerFilter(int layer) {
  b2Filter f;
  f.categoryBits = static_cast<uint16_t>(layer);
  return f;
}

// A polygon for Box2D from body-space points: welded, and left out when too small.
bool makePolygon(const Vector2* pts, int count, b2PolygonShape& out) {
  b2Vec2 kept[b2_maxPolygonVertices];
  int n = 0;
  for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
    b2Vec2 p = b2(pts[i]);
    bool near = false;
    for (int j = 0; j < n && !near; ++j) near = b2DistanceSquared(p, kept[j]) < kWeldDistance * kWeldDistance;
    if (!near) kept[n++] = p;
  }
  if (n < 3) return false;
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(kept[i], kept[(i + 1) % n]);
  if (std::fabs(area) * 0.5f < kMinArea) return false;
  out.Set(kept, n);
  return true;
}
}  // namespace

// Where a body goes for its transform: within reach of Box2D (a place beyond is clamped, and said).
static Vector2 placeOf(const Transform* t, const GameObject* go) {
  Vector3 at = t->position();
  Vector2 p = within(at.xy(), kMaxCoordinate);
  if (p.x != at.x || p.y != at.y)
    log::warningf("physics: '{}' at ({}, {}) is out of reach; its body stays at ({}, {})", go ? go->name() : "?", at.x,
                  at.y, p.x, p.y);
  return p;
}

Collider2D* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

float zAngle(const Quaternion& q) {
  Vector3 r = q * Vector3::right();
  return std::atan2(r.y, r.x);
}

float Placement::scale() const { return std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3])); }

WorldImpl::WorldImpl(PhysicsWorld& o) : world(b2Vec2(0, 0)), owner(o) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetAllowSleeping(false);
  // Discrete steps only: roles and bullets move a small part of their size in a step, and Box2D's
  // time-of-impact pass walks every contact again for each impact it finds, which costs more than
  // the rest of a crowded step.
  world.SetContinuousPhysics(false);
  incoming.reserve(256);
  delivering.reserve(256);
  Transform::setWriteHook(&WorldImpl::transformWritten);
}

WorldImpl::~WorldImpl() {
  // Components may outlive their scene's world: nothing may list them here any more.
  for (Rigidbody2D* rb : bodies) {
    rb->state_->home = nullptr;
    rb->state_->dirtySlot = -1;
  }
  for (Collider2D* c : colliders) {
    c->state_->home = nullptr;
    c->state_->dirtySlot = -1;
  }
}

// ---- 2. bodies and colliders -----------------------------------------------------------------

void WorldImpl::addBody(Rigidbody2D* rb) {
  auto& st = rb->state_.value;
  if (st.body) return;
  Transform* t = rb->transform();
  Vector2 p = placeOf(t, rb->gameObject());
  float angle = within(zAngle(t->rotation()), kPi);
  b2BodyDef def;
  def.type = b2Type(rb->type_);
  def.position = b2(p);
  def.angle = angle;
  def.linearVelocity = b2(rb->velocity_);
  def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
  def.fixedRotation = rb->freezeRotation_;
  def.allowSleep = false;
  def.enabled = rb->simulated_;
  def.gravityScale = rb->gravityScale_;
  def.linearDamping = rb->drag_;
  def.angularDamping = rb->angularDrag_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  st.body = world.CreateBody(&def);
  st.world = owner.weak_from_this();
  st.pose = st.bodyPos = p;
  st.rotation = t->rotation();
  st.angle = st.bodyAngle = angle;
  st.index = static_cast<int>(bodies.size());
  bodies.push_back(rb);
  st.home = this;
  t->addWatch(1);
  // Colliders below that belong to this body now (static ones, or ones of a body further up).
  // attach and detach reach no game code, so the buffer is not refilled while walked.
  rb->gameObject()->getComponentsInChildren(below);
  for (Collider2D* c : below)
    if (c->state_->attached && c->state_->body != rb && findBody(c) == rb) {
      detach(c);
      attach(c);
    }
  refreshMass(rb);
}

void WorldImpl::removeBody(Rigidbody2D* rb) {
  auto& st = rb->state_.value;
  if (!st.body) return;
  moving.assign(st.colliders.begin(), st.colliders.end());
  for (Collider2D* c : moving) detach(c);
  // Kept for when the body comes back (a pooled object shown again).
  rb->velocity_ = vec(st.body->GetLinearVelocity());
  rb->angularVelocity_ = st.body->GetAngularVelocity() * kRad2Deg;
  forgetChangedBody(st.changedSlot);
  forgetDirty(dirtyBodies, st.dirtySlot);
  world.DestroyBody(st.body);  // its remaining contacts end here (exits are queued)
  st.body = nullptr;
  st.home = nullptr;
  if (Transform* t = rb->transform()) t->addWatch(-1);
  swapRemove(bodies, rb);
  for (Collider2D* c : moving)
    if (c->isActiveAndEnabled()) attach(c);
}

void WorldImpl::refreshMass(Rigidbody2D* rb) {
  b2Body* b = rb->state_->body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // The mass is set, not taken from the shapes: the inertia keeps its shape-given proportion.
  if (md.mass > 0) md.I *= rb->mass_ / md.mass;
  md.mass = rb->mass_;
  b->SetMassData(&md);
}

Rigidbody2D* WorldImpl::findBody(const Collider2D* c) {
  for (const GameObject* g = c->gameObject(); g; g = g->parent())
    for (const auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->alive() && rb->state_->body) return rb;
  return nullptr;
}

void WorldImpl::attach(Collider2D* c) {
  auto& st = c->state_.value;
  if (st.attached || !c->gameObject()) return;
  st.world = owner.weak_from_this();
  st.attached = true;
  st.index = static_cast<int>(colliders.size());
  colliders.push_back(c);
  st.layer = layerOf(c);
  st.multiShape = c->kind() == ColliderKind::Polygon || c->kind() == ColliderKind::Tilemap;
  st.home = this;
  c->transform()->addWatch(1);
  st.sourced = c->kind() == ColliderKind::Tilemap;
  if (st.sourced) sourced.push_back(c);
  st.query = c->isTrigger_ && c->queryTrigger_;
  if (st.query) {
    if (!st.queried) {
      st.queried = std::make_shared<QueryShapes>();
      // Room for a crowd at once, so a warm step does not grow them.
      st.queried->overlaps.reserve(kOverlapRoom);
      st.queried->fresh.reserve(kOverlapRoom);
    }
    st.queried->index = static_cast<int>(queryTriggers.size());
    queryTriggers.push_back(c);
  } else if (st.queriedBy.capacity() == 0) {
    // Likewise for the query triggers that may come to overlap it (kept when it leaves and comes back).
    st.queriedBy.reserve(kOverlapRoom);
  }
  st.body = findBody(c);
  if (st.body) {
    st.body->state_->colliders.push_back(c);
  } else {
    Transform* t = c->transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = b2(placeOf(t, c->gameObject()));
    def.angle = within(zAngle(t->rotation()), kPi);
    st.ownBody = world.CreateBody(&def);
  }
  rebuildShapes(c, placementOf(c));
  if (st.body) refreshMass(st.body);
}

void WorldImpl::detach(Collider2D* c) {
  auto& st = c->state_.value;
  if (!st.attached) return;
  dropQueryOverlaps(c);
  if (st.query) {
    QueryShapes& qs = *st.queried;
    if (qs.index >= 0 && qs.index < static_cast<int>(queryTriggers.size()) && queryTriggers[qs.index] == c) {
      queryTriggers[qs.index] = queryTriggers.back();
      queryTriggers[qs.index]->state_->queried->index = qs.index;
      queryTriggers.pop_back();
    }
    qs.index = -1;
    qs.shapes.clear();
    st.query = false;
  }
  b2Body* b = st.body ? st.body->state_->body : st.ownBody;
  // Destroying a shape ends its contacts: Box2D reports them, and the exits are queued.
  if (b)
    for (b2Fixture* f : st.fixtures) b->DestroyFixture(f);
  st.fixtures.clear();
  if (st.ownBody) {
    forgetChangedBody(st.changedSlot);
    world.DestroyBody(st.ownBody);
    st.ownBody = nullptr;
  }
  if (Rigidbody2D* rb = st.body) {
    auto& list = rb->state_->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    refreshMass(rb);
    st.body = nullptr;
  }
  forgetDirty(dirtyColliders, st.dirtySlot);
  if (st.sourced) {
    sourced.erase(std::remove(sourced.begin(), sourced.end(), c), sourced.end());
    st.sourced = false;
  }
  st.home = nullptr;
  // (Gone with its object when reached from a destructor: the object's counts go with it.)
  if (Transform* t = c->transform()) t->addWatch(-1);
  swapRemove(colliders, c);
  st.attached = false;
}

Placement WorldImpl::placementOf(const Collider2D* c) const {
  const auto& st = c->state_.value;
  Transform* t = c->transform();
  Placement p;
  // On its body's own object (most colliders) the shapes only take the object's scale.
  if (st.ownBody || (st.body && st.body->gameObject() == c->gameObject())) {
    Vector3 s = t->lossyScale();
    p.m[0] = s.x;
    p.m[3] = s.y;
    return p;
  }
  Vector3 o = t->transformPoint({0, 0, 0});
  Vector3 ex = t->transformPoint({1, 0, 0}) - o;
  Vector3 ey = t->transformPoint({0, 1, 0}) - o;
  const b2Body* b = st.body ? st.body->state_->body : st.ownBody;
  Vector2 origin = b ? vec(b->GetPosition()) : o.xy();
  float angle = b ? b->GetAngle() : zAngle(t->rotation());
  float cs = std::cos(-angle), sn = std::sin(-angle);
  auto rot = [cs, sn](Vector2 q) { return Vector2{cs * q.x - sn * q.y, sn * q.x + cs * q.y}; };
  Vector2 e1 = rot(ex.xy()), e2 = rot(ey.xy()), tr = rot(o.xy() - origin);
  p.m[0] = e1.x;
  p.m[1] = e1.y;
  p.m[2] = e2.x;
  p.m[3] = e2.y;
  p.m[4] = tr.x;
  p.m[5] = tr.y;
  return p;
}

b2Body* WorldImpl::bodyOf(const Collider2D* c) {
  const auto& st = c->state_.value;
  return st.body ? st.body->state_->body : st.ownBody;
}

void WorldImpl::rebuildShapes(Collider2D* c, const Placement& p) {
  auto& st = c->state_.value;
  b2Body* body = bodyOf(c);
  if (!body) return;
  sink.shapes.clear();
  c->buildShapes(sink);
  // Shapes in body space; too small ones are left out (a collider scaled to zero has none).
  built.clear();
  float grow = p.scale();
  for (const LocalShape& s : sink.shapes) {
    BuiltShape b;
    b.circle = s.circle;
    if (s.circle) {
      float r = within(s.radius * grow, kMaxExtent);
      Vector2 at = p.apply(s.center);
      if (!(r > kMinRadius) || !isFinite(at)) continue;
      b.circleShape.m_radius = r;
      b.circleShape.m_p = b2(within(at, kMaxExtent));
    } else {
      Vector2 pts[b2_maxPolygonVertices];
      bool finite = true;
      for (int i = 0; i < s.count; ++i) {
        pts[i] = p.apply(s.points[i]);
        finite = finite && isFinite(pts[i]);
        pts[i] = within(pts[i], kMaxExtent);
      }
      if (!finite || !makePolygon(pts, s.count, b.polygon)) continue;
    }
    built.push_back(b);
  }
  if (st.query) {
    // Not Box2D's: the next step's query takes the new shapes.
    st.queried->shapes.assign(built.begin(), built.end());
    std::memcpy(st.placement, p.m, sizeof st.placement);
    st.shapeChanged = false;
    st.sourceVersion = c->sourceVersion();
    return;
  }
  bool inPlace = built.size() == st.fixtures.size();
  for (size_t i = 0; inPlace && i < built.size(); ++i)
    inPlace = (st.fixtures[i]->GetType() == b2Shape::e_circle) == built[i].circle;
  if (inPlace) {
    // Same shapes, new sizes: the contacts go on (no exit and enter for a mere change of scale).
    for (size_t i = 0; i < built.size(); ++i) {
      b2Shape* shape = st.fixtures[i]->GetShape();
      if (built[i].circle)
        *static_cast<b2CircleShape*>(shape) = built[i].circleShape;
      else
        *static_cast<b2PolygonShape*>(shape) = built[i].polygon;
    }
  } else {
    // New shapes end the contacts the old ones had (exits), query triggers' overlaps included.
    dropQueryOverlaps(c);
    for (b2Fixture* f : st.fixtures) body->DestroyFixture(f);
    st.fixtures.clear();
    b2FixtureDef def;
    def.density = 1;
    def.friction = kFriction;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    def.filter = layerFilter(st.layer);
    for (const BuiltShape& b : built) {
      def.shape = b.circle ? static_cast<const b2Shape*>(&b.circleShape) : &b.polygon;
      st.fixtures.push_back(body->CreateFixture(&def));
    }
  }
  std::memcpy(st.placement, p.m, sizeof st.placement);
  st.shapeChanged = false;
  st.sourceVersion = c->sourceVersion();
  markBodyChanged(c);
}

void WorldImpl::markBodyChanged(Collider2D* c) {
  auto& st = c->state_.value;
  Rigidbody2D* rb = st.body;
  int& slot = rb ? rb->state_->changedSlot : st.changedSlot;
  if (slot >= 0) return;
  slot = static_cast<int>(changedBodies.size());
  changedBodies.push_back({rb ? rb->state_->body : st.ownBody, rb, rb ? nullptr : c});
}

void WorldImpl::forgetChangedBody(int& slot) {
  if (slot >= 0 && slot < static_cast<int>(changedBodies.size())) changedBodies[static_cast<size_t>(slot)] = {};
  slot = -1;
}

void WorldImpl::markDirty(Rigidbody2D* rb) {
  auto& st = rb->state_.value;
  if (st.dirtySlot >= 0 || !st.body) return;
  st.dirtySlot = static_cast<int>(dirtyBodies.size());
  dirtyBodies.push_back(rb);
}

void WorldImpl::markDirty(Collider2D* c) {
  auto& st = c->state_.value;
  if (st.dirtySlot >= 0 || !st.attached) return;
  st.dirtySlot = static_cast<int>(dirtyColliders.size());
  dirtyColliders.push_back(c);
}

namespace {
// Set while the world writes a body's placement back: that body and its own colliders already
// agree with it, only what hangs below them has to be looked at again.
const Transform* writingBack = nullptr;
}  // namespace

void WorldImpl::markTree(GameObject* go, bool self) {
  Transform* t = go->transform();
  if (self && t->watchSelf() > 0)
    for (const auto& comp : go->components()) {
      if (comp->worldRole() == Rigidbody2D::kRole) {
        auto* rb = static_cast<Rigidbody2D*>(comp.get());
        if (WorldImpl* w = rb->state_->home) w->markDirty(rb);
      } else if (comp->worldRole() == Collider2D::kRole) {
        auto* c = static_cast<Collider2D*>(comp.get());
        if (WorldImpl* w = c->state_->home) w->markDirty(c);
      }
    }
  if (t->watchTotal() > t->watchSelf())
    for (const auto& ch : go->children())
      if (ch->transform()->watchTotal() > 0) markTree(ch.get(), true);
}

void WorldImpl::transformWritten(Transform* t) {
  if (GameObject* go = t->gameObject()) markTree(go, t != writingBack);
}

// ---- 3. the step -----------------------------------------------------------------------------

void WorldImpl::syncBeforeStep() {
  if (syncAll) {
    for (Rigidbody2D* rb : bodies) markDirty(rb);
    for (Collider2D* c : colliders) markDirty(c);
  }
  for (Collider2D* c : sourced)
    if (c->sourceVersion() != c->state_->sourceVersion) markDirty(c);
  // Taken in the order of the world's lists, as a pass over all of them would: Box2D's results
  // depend on the order bodies move in. Nothing here reaches game code, so nothing is listed
  // while the lists are walked.
  auto byIndex = [](auto* x, auto* y) { return x->state_->index < y->state_->index; };
  dirtyBodies.erase(std::remove(dirtyBodies.begin(), dirtyBodies.end(), nullptr), dirtyBodies.end());
  dirtyColliders.erase(std::remove(dirtyColliders.begin(), dirtyColliders.end(), nullptr), dirtyColliders.end());
  std::sort(dirtyBodies.begin(), dirtyBodies.end(), byIndex);
  std::sort(dirtyColliders.begin(), dirtyColliders.end(), byIndex);
  for (Rigidbody2D* rb : dirtyBodies) rb->state_->dirtySlot = -1;
  for (Collider2D* c : dirtyColliders) c->state_->dirtySlot = -1;
  lastSynced = static_cast<int>(dirtyBodies.size() + dirtyColliders.size());
  for (Rigidbody2D* rb : dirtyBodies) {
    auto& st = rb->state_.value;
    Transform* t = rb->transform();
    Vector3 at = t->position();
    Quaternion q = t->rotation();
    if (at.x == st.pose.x && at.y == st.pose.y && q == st.rotation) continue;
    // Written by code since the last step: the body jumps there.
    Vector2 p = placeOf(t, rb->gameObject());
    float angle = within(zAngle(q), kPi);
    st.body->SetTransform(b2(p), angle);
    st.pose = at.xy();
    st.bodyPos = p;
    st.rotation = q;
    st.angle = st.bodyAngle = angle;
  }
  dirtyBodies.clear();
  for (Collider2D* c : dirtyColliders) {
    auto& st = c->state_.value;
    if (int layer = layerOf(c); layer != st.layer) {
      st.layer = layer;
      for (b2Fixture* f : st.fixtures) f->SetFilterData(layerFilter(layer));
    }
    if (st.ownBody) {
      Transform* t = c->transform();
      Vector2 p = placeOf(t, c->gameObject());
      float angle = within(zAngle(t->rotation()), kPi);
      const b2Vec2& at = st.ownBody->GetPosition();
      if (at.x != p.x || at.y != p.y || st.ownBody->GetAngle() != angle) st.ownBody->SetTransform(b2(p), angle);
    }
    Placement p = placementOf(c);
    if (st.shapeChanged || c->sourceVersion() != st.sourceVersion || std::memcmp(p.m, st.placement, sizeof p.m) != 0)
      rebuildShapes(c, p);
  }
  dirtyColliders.clear();
  refreshChangedBodies();
}

void WorldImpl::refreshChangedBodies() {
  // refreshMass reaches no game code, so nothing is listed while the list is walked.
  for (const ChangedBody& e : changedBodies) {
    if (!e.body) continue;  // destroyed since it was listed
    if (e.rb) e.rb->state_->changedSlot = -1;
    if (e.owner) e.owner->state_->changedSlot = -1;
    // Moving a body onto itself refreshes its shapes' places in the broad phase.
    e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());
    if (e.rb) refreshMass(e.rb);
  }
  changedBodies.clear();
}

void WorldImpl::refreshShapes(Collider2D* c) {
  if (!c->state_->attached) return;
  rebuildShapes(c, placementOf(c));
  refreshChangedBodies();
}

void WorldImpl::writeBack() {
  for (Rigidbody2D* rb : bodies) {
    auto& st = rb->state_.value;
    b2Body* b = st.body;
    if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    const b2Vec2& at = b->GetPosition();
    Transform* t = rb->transform();
    writingBack = t;
    if (at.x != st.bodyPos.x || at.y != st.bodyPos.y) {
      t->setPosition({at.x, at.y, t->position().z});
      st.bodyPos = vec(at);
      // What the transform reads back (a parent's placement may round it) is what the next step
      // compares with, so an untouched transform never teleports the body.
      st.pose = t->position().xy();
    }
    float angle = b->GetAngle();
    if (!rb->freezeRotation_ && angle != st.bodyAngle) {
      t->setRotation(Quaternion::euler(0, 0, angle * kRad2Deg));
      st.bodyAngle = angle;
      st.rotation = t->rotation();
      st.angle = zAngle(st.rotation);
    }
    writingBack = nullptr;
  }
}

void WorldImpl::step() {
  syncBeforeStep();
  // On the places Box2D tests its own contacts with: before the solver moves anything.
  queryStep();
  world.SetGravity(b2(Physics2D::gravity()));
  world.Step(PhysicsWorld::kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  ++steps;
  writeBack();
  deliver();
}

// ---- 4. contact events -----------------------------------------------------------------------

bool WorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  if (!colliderOf(fa) || !colliderOf(fb)) return false;
  return (Physics2D::collisionMatrix()[fa->GetFilterData().categoryBits] >> fb->GetFilterData().categoryBits) & 1u;
}

void WorldImpl::BeginContact(b2Contact* contact) { queue(contact, true); }
void WorldImpl::EndContact(b2Contact* contact) { queue(contact, false); }

bool WorldImpl::countPair(int64_t idA, int64_t idB, bool begin) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(idA, idB),
                             [](const PairCount& p, const std::pair<int64_t, int64_t>& k) {
                               return std::tie(p.idA, p.idB) < std::tie(k.first, k.second);
                             });
  bool found = it != pairs.end() && it->idA == idA && it->idB == idB;
  if (begin) {
    if (found) return ++it->touching, false;
    pairs.insert(it, {idA, idB, 1});
    return true;
  }
  if (!found || --it->touching > 0) return false;
  pairs.erase(it);
  return true;
}

ContactEvent* WorldImpl::pushEvent(ContactKind kind, Collider2D* ca, Collider2D* cb) {
  if (!pin(ca) || !pin(cb)) return nullptr;  // torn down with the scene: nobody is left to tell
  ContactEvent& e = incoming.emplace_back();
  e.kind = kind;
  e.seq = seq++;
  e.idA = ca->instanceId();
  e.idB = cb->instanceId();
  e.a = ca;
  e.b = cb;
  Rigidbody2D* ra = ca->state_->body;
  Rigidbody2D* rb = cb->state_->body;
  e.bodyA = ra && pin(ra) ? ra : nullptr;
  e.bodyB = rb && pin(rb) ? rb : nullptr;
  return &e;
}

void WorldImpl::queue(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = colliderOf(fa);
  Collider2D* cb = colliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  Vector2 normal;
  int pointCount = 0;
  Vector2 points[2];
  if (!trigger && begin) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    normal = vec(wm.normal);
    pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < pointCount; ++i) points[i] = vec(wm.points[i]);
  }
  if (ca->instanceId() > cb->instanceId()) {
    std::swap(ca, cb);
    std::swap(fa, fb);
    normal = -normal;
  }
  // (Also reached from a collider's destructor, so no virtual calls here.)
  if ((ca->state_->multiShape || cb->state_->multiShape) && !countPair(ca->instanceId(), cb->instanceId(), begin))
    return;
  ContactEvent* ev = pushEvent(trigger ? (begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit)
                                       : (begin ? ContactKind::CollisionEnter : ContactKind::CollisionExit),
                               ca, cb);
  if (!ev) return;
  ContactEvent& e = *ev;
  e.normal = normal;
  e.velocityA = vec(fa->GetBody()->GetLinearVelocity());
  e.velocityB = vec(fb->GetBody()->GetLinearVelocity());
  e.pointCount = pointCount;
  e.points[0] = points[0];
  e.points[1] = points[1];
}

void WorldImpl::queueTrigger(Collider2D* ca, Collider2D* cb, bool begin) {
  if (ca->instanceId() > cb->instanceId()) std::swap(ca, cb);
  ContactEvent* ev = pushEvent(begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit, ca, cb);
  if (!ev) return;
  ContactEvent& e = *ev;
  const b2Body* ba = bodyOf(ca);
  const b2Body* bb = bodyOf(cb);
  e.normal = {};
  e.velocityA = ba ? vec(ba->GetLinearVelocity()) : Vector2{};
  e.velocityB = bb ? vec(bb->GetLinearVelocity()) : Vector2{};
  e.pointCount = 0;
}

namespace {
size_t pinHash(const Object* o, size_t mask) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
}
}  // namespace

bool WorldImpl::pin(Object* o) {
  if (pinSlots.size() < 2 * (pinCount + 1)) {
    // Grown (rarely, and kept): every held object goes into the larger table.
    pinSlots.assign(std::max<size_t>(256, pinSlots.size() * 2), nullptr);
    const size_t mask = pinSlots.size() - 1;
    for (const auto& held : pinned) {
      size_t i = pinHash(held.get(), mask);
      while (pinSlots[i]) i = (i + 1) & mask;
      pinSlots[i] = held.get();
    }
  }
  const size_t mask = pinSlots.size() - 1;
  size_t i = pinHash(o, mask);
  for (; pinSlots[i]; i = (i + 1) & mask)
    if (pinSlots[i] == o) return true;
  auto held = o->weak_from_this().lock();
  if (!held) return false;  // being destroyed: its owner already let go
  pinSlots[i] = o;
  ++pinCount;
  pinned.push_back(std::move(held));
  return true;
}

void WorldImpl::releasePins() {
  if (pinned.empty()) return;
  std::fill(pinSlots.begin(), pinSlots.end(), nullptr);
  pinCount = 0;
  // Letting go may destroy objects whose teardown queues (and pins) again: that goes to the
  // emptied list.
  unpinning.swap(pinned);
  unpinning.clear();
}

void WorldImpl::dropQueryOverlaps(Collider2D* c) {
  auto& st = c->state_.value;
  if (st.query) {
    for (Collider2D* other : st.queried->overlaps) {
      auto& by = other->state_->queriedBy;
      by.erase(std::remove(by.begin(), by.end(), c), by.end());
      queueTrigger(c, other, false);
    }
    st.queried->overlaps.clear();
  }
  for (Collider2D* q : st.queriedBy) {
    auto& list = q->state_->queried->overlaps;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    queueTrigger(q, c, false);
  }
  st.queriedBy.clear();
}

namespace {
bool byId(const Collider2D* a, const Collider2D* b) { return a->instanceId() < b->instanceId(); }

// Gathers the colliders whose shapes overlap one query shape, with the pairs Box2D would make:
// not of the same body, at least one body dynamic, layers that meet.
struct OverlapFinder final : b2QueryCallback {
  const Collider2D* self = nullptr;
  const b2Body* body = nullptr;
  b2Transform at;
  const b2Shape* shape = nullptr;
  uint32_t meets = 0;
  bool dynamic = false;
  std::vector<Collider2D*>* out = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = colliderOf(f);
    const b2Body* other = f->GetBody();
    if (!c || c == self || other == body) return true;
    if (!dynamic && other->GetType() != b2_dynamicBody) return true;
    if (!((meets >> f->GetFilterData().categoryBits) & 1u)) return true;
    if (b2TestOverlap(shape, 0, f->GetShape(), 0, at, other->GetTransform())) out->push_back(c);
    return true;
  }
};
}  // namespace

void WorldImpl::queryStep() {
  if (queryTriggers.empty()) return;
  const auto& matrix = Physics2D::collisionMatrix();
  OverlapFinder finder;
  // queueTrigger reaches no game code, so the lists hold still while they are walked.
  for (Collider2D* q : queryTriggers) {
    auto& st = q->state_.value;
    QueryShapes& qs = *st.queried;
    qs.fresh.clear();
    const b2Body* b = bodyOf(q);
    if (b && b->IsEnabled()) {
      finder.self = q;
      finder.body = b;
      finder.at = b->GetTransform();
      finder.meets = matrix[static_cast<size_t>(st.layer)];
      finder.dynamic = b->GetType() == b2_dynamicBody;
      finder.out = &qs.fresh;
      for (const BuiltShape& s : qs.shapes) {
        finder.shape = &s.shape();
        b2AABB box;
        finder.shape->ComputeAABB(&box, finder.at, 0);
        world.QueryAABB(&finder, box);
      }
      std::sort(qs.fresh.begin(), qs.fresh.end(), byId);
      qs.fresh.erase(std::unique(qs.fresh.begin(), qs.fresh.end()), qs.fresh.end());
    }
    // What began and ended: the difference of the two sorted sets.
    auto was = qs.overlaps.begin(), now = qs.fresh.begin();
    while (was != qs.overlaps.end() || now != qs.fresh.end()) {
      if (now == qs.fresh.end() || (was != qs.overlaps.end() && byId(*was, *now))) {
        auto& by = (*was)->state_->queriedBy;
        by.erase(std::remove(by.begin(), by.end(), q), by.end());
        queueTrigger(q, *was++, false);
      } else if (was == qs.overlaps.end() || byId(*now, *was)) {
        (*now)->state_->queriedBy.push_back(q);
        queueTrigger(q, *now++, true);
      } else {
        ++was;
        ++now;
      }
    }
    qs.overlaps.swap(qs.fresh);
  }
}

void WorldImpl::deliver() {
  if (delivering_) return;
  delivering_ = true;
  for (int round = 0; round < kMaxDeliveryRounds && !incoming.empty(); ++round) {
    delivering.swap(incoming);
    std::sort(delivering.begin(), delivering.end(), [](const ContactEvent& x, const ContactEvent& y) {
      return std::tie(x.idA, x.idB, x.seq) < std::tie(y.idA, y.idB, y.seq);
    });
    for (const ContactEvent& e : delivering) deliverOne(e);
    deliveredEvents += static_cast<int64_t>(delivering.size());
    delivering.clear();
  }
  if (incoming.empty()) {
    seq = 0;
    releasePins();
  }
  delivering_ = false;
}

void WorldImpl::deliverOne(const ContactEvent& e) {
  const bool trigger = e.kind == ContactKind::TriggerEnter || e.kind == ContactKind::TriggerExit;
  auto send = [&](GameObject* go, Collider2D* other, const Collision2D& col) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return;
    // Held by the pins, so a handler that removes a component does not pull it away mid-loop.
    receivers.clear();
    for (const auto& comp : go->components())
      if (pin(comp.get())) receivers.push_back(comp.get());
    for (Component* comp : receivers) {
      if (!comp->alive()) continue;
      try {
        switch (e.kind) {
          case ContactKind::TriggerEnter: comp->onTriggerEnter2D(other); break;
          case ContactKind::TriggerExit: comp->onTriggerExit2D(other); break;
          case ContactKind::CollisionEnter: comp->onCollisionEnter2D(col); break;
          case ContactKind::CollisionExit: comp->onCollisionExit2D(col); break;
        }
      } catch (const std::exception& ex) {
        log::error(fmt::format("contact handler on '{}' failed: {}", go->name(), ex.what()));
      }
    }
    receivers.clear();
  };
  auto side = [&](Collider2D* self, Rigidbody2D* selfBody, Collider2D* other, Rigidbody2D* otherBody, bool isA) {
    if (!self->alive()) return;
    GameObject* go = self->gameObject();
    Collision2D col;
    if (!trigger) {
      col.collider = other;
      col.otherCollider = self;
      col.rigidbody = otherBody;
      col.otherRigidbody = selfBody;
      col.relativeVelocity = isA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
      col.contactCount = e.pointCount;
      Vector2 towardsSelf = isA ? -e.normal : e.normal;
      for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], towardsSelf};
    }
    send(go, other, col);
    if (selfBody && selfBody->alive() && selfBody->gameObject() != go) send(selfBody->gameObject(), other, col);
  };
  side(e.a, e.bodyA, e.b, e.bodyB, true);
  side(e.b, e.bodyB, e.a, e.bodyA, false);
}

void WorldImpl::refilterAll() {
  for (Collider2D* c : colliders)
    for (b2Fixture* f : c->state_->fixtures) f->Refilter();
}

// ---- 5. queries ------------------------------------------------------------------------------

namespace {
// Every fixture of the mask whose shape holds the point, by collider id.
template <class F>
void forEachAt(b2World& world, Vector2 point, int mask, F&& f) {
  struct Cb : b2QueryCallback {
    b2Vec2 p;
    int mask;
    F* fn;
    bool ReportFixture(b2Fixture* fixture) override {
      Collider2D* c = colliderOf(fixture);
      if (c && inMask(mask, layerOf(c)) && fixture->TestPoint(p)) (*fn)(c, fixture);
      return true;
    }
  } cb;
  cb.p = b2(point);
  cb.mask = mask;
  cb.fn = &f;
  b2AABB box;
  box.lowerBound = cb.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = cb.p + b2Vec2(1e-4f, 1e-4f);
  world.QueryAABB(&cb, box);
}

void sortUnique(std::vector<Collider2D*>& out) {
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->instanceId() < b->instanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

RaycastHit2D hitAt(Collider2D* c, Vector2 point, Vector2 normal, float distance, float length) {
  RaycastHit2D h;
  h.collider = c;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.fraction = length > 0 ? distance / length : 0;
  h.rigidbody = c->attachedRigidbody();
  return h;
}
}  // namespace

RaycastHit2D PhysicsWorld::raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D>& hits = impl_->rayHits;
  raycastAll(origin, direction, distance, layerMask, hits);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

int PhysicsWorld::raycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                             std::vector<RaycastHit2D>& out) {
  out.clear();
  if (!isFinite(origin) || !isFinite(direction) || !(distance >= 0)) return 0;
  origin = within(origin, kMaxCoordinate);
  float len = direction.magnitude();
  Vector2 dir = len > 1e-6f ? direction / len : Vector2{};
  float length = len > 1e-6f ? std::min(distance, kMaxRayDistance) : 0;
  // Box2D does not report a shape the ray starts in: those are hits at distance 0.
  forEachAt(impl_->world, origin, layerMask, [&](Collider2D* c, b2Fixture*) { out.push_back(hitAt(c, origin, -dir, 0, length)); });
  if (length > 0) {
    struct Cb : b2RayCastCallback {
      std::vector<RaycastHit2D>* out;
      int mask;
      float length;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = colliderOf(f);
        if (!c || !inMask(mask, layerOf(c))) return -1;  // not this layer: go on as if it were not there
        out->push_back(hitAt(c, vec(point), vec(normal), fraction * length, length));
        return 1;  // every hit, sorted below
      }
    } cb;
    cb.out = &out;
    cb.mask = layerMask;
    cb.length = length;
    impl_->world.RayCast(&cb, b2(origin), b2(origin + dir * length));
  }
  // Nearest first; a collider with several shapes counts once, at its nearest.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->instanceId() < b.collider->instanceId();
  });
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = i + 1; j < out.size();)
      if (out[j].collider == out[i].collider)
        out.erase(out.begin() + static_cast<long>(j));
      else
        ++j;
  return static_cast<int>(out.size());
}

Collider2D* PhysicsWorld::overlapPoint(Vector2 point, int layerMask) {
  auto& out = impl_->found;
  overlapPointAll(point, layerMask, out);
  return out.empty() ? nullptr : out.front();
}

int PhysicsWorld::overlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  if (!isFinite(point)) return 0;
  forEachAt(impl_->world, point, layerMask, [&](Collider2D* c, b2Fixture*) { out.push_back(c); });
  sortUnique(out);
  return static_cast<int>(out.size());
}

Collider2D* PhysicsWorld::overlapCircle(Vector2 center, float radius, int layerMask) {
  auto& out = impl_->found;
  overlapCircleAll(center, radius, layerMask, out);
  return out.empty() ? nullptr : out.front();
}

int PhysicsWorld::overlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  if (!isFinite(center) || !(radius == radius)) return 0;
  if (!(radius > 0)) return overlapPointAll(center, layerMask, out);
  radius = std::min(radius, kMaxExtent);
  struct Cb : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    int mask;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = colliderOf(f);
      if (c && inMask(mask, layerOf(c)) && b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
        out->push_back(c);
      return true;
    }
  } cb;
  cb.circle.m_radius = radius;
  cb.at.SetIdentity();
  cb.at.p = b2(center);
  cb.mask = layerMask;
  cb.out = &out;
  b2AABB box;
  box.lowerBound = b2(center) - b2Vec2(radius, radius);
  box.upperBound = b2(center) + b2Vec2(radius, radius);
  impl_->world.QueryAABB(&cb, box);
  sortUnique(out);
  return static_cast<int>(out.size());
}

void PhysicsWorld::syncTransforms() {
  impl_->syncBeforeStep();
}

// ---- 6. the world object ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>(*this)) { installFrameHook(); }
PhysicsWorld::~PhysicsWorld() = default;

std::shared_ptr<PhysicsWorld> PhysicsWorld::current() {
  return SceneManager::world<PhysicsWorld>();
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::find() { return SceneManager::findWorld<PhysicsWorld>(); }

void PhysicsWorld::installFrameHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Frame::addHook(
      FramePhase::Physics, "physics", [] { if (auto w = find()) w->advance(Time::deltaTime()); },
      HookPlace::PhysicsStep);
}

bool PhysicsWorld::autoSimulation() const { return impl_->autoSimulation; }

void PhysicsWorld::setAutoSimulation(bool on) {
  impl_->autoSimulation = on;
  impl_->accumulator = 0;
}

void PhysicsWorld::advance(float dt) {
  WorldImpl& w = *impl_;
  if (!w.autoSimulation || !(dt > 0)) return;
  // The float step as a double, so 1/60 s frames add up to whole steps exactly.
  const double step = static_cast<double>(kStep);
  w.accumulator += static_cast<double>(dt);
  int n = 0;
  while (w.accumulator + 1e-9 >= step && n < kMaxStepsPerFrame) {
    w.accumulator -= step;
    w.step();
    ++n;
    if (!w.autoSimulation) break;  // a handler switched the world off
  }
  if (n == kMaxStepsPerFrame) w.accumulator = 0;
  if (w.accumulator < 0) w.accumulator = 0;
}

void PhysicsWorld::simulate() { impl_->step(); }

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::pendingEventCount() const { return static_cast<int>(impl_->incoming.size()); }

void PhysicsWorld::onSceneReplaced() {
  // What is left belongs to persistent objects; the old scene's news goes with it.
  impl_->incoming.clear();
  // (A delivery under way lets go at its end: its handlers still hold what it pinned.)
  if (!impl_->delivering_) impl_->releasePins();
  impl_->seq = 0;
  impl_->accumulator = 0;
  impl_->autoSimulation = true;
}

}  // namespace platform::physics
