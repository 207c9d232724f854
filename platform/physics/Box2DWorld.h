// Internal to the physics module: the Box2D world behind PhysicsWorld, the queued contact events
// and the shapes colliders build. Not for game code.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform::physics {

// What Box2D is handed stays within these bounds (it asserts on values that are not finite, and
// its arithmetic overflows far before float does): places within +-kMaxCoordinate, shapes within
// kMaxExtent of their body, speeds up to kMaxSpeed. Values beyond are clamped (once logged).
inline constexpr float kMaxCoordinate = 1e6f;
inline constexpr float kMaxExtent = 1e4f;
inline constexpr float kMaxSpeed = 1e4f;

// v within +-limit; `fallback` when it is not a number.
inline float within(float v, float limit, float fallback = 0) {
  if (!(v == v)) return fallback;
  return v < -limit ? -limit : v > limit ? limit : v;
}
inline Vector2 within(Vector2 v, float limit) { return {within(v.x, limit), within(v.y, limit)}; }
inline bool isFinite(Vector2 v) { return v.x - v.x == 0 && v.y - v.y == 0; }

// A collider's shapes in its object's local space.
struct LocalShape {
  bool circle = false;
  Vector2 center;
  float radius = 0;
  int count = 0;
  Vector2 points[b2_maxPolygonVertices];
};

struct ShapeSink {
  std::vector<LocalShape> shapes;
  void circle(Vector2 center, float radius);
  // A convex outline of 3 to 8 points (larger or concave outlines go through polygon()).
  void convex(const Vector2* points, int count);
  void box(Vector2 lo, Vector2 hi);
  // Any simple outline: convex ones of up to 8 points stay whole, others become triangles.
  void polygon(const std::vector<Vector2>& points, Vector2 offset);
};

// Local -> body space: x' = a x + c y + tx, y' = b x + d y + ty.
struct Placement {
  float m[6] = {1, 0, 0, 1, 0, 0};
  Vector2 apply(Vector2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
  // How much a length grows: the larger of the two axes (circles stay round).
  float scale() const;
};

enum class ContactKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct ContactEvent {
  ContactKind kind;
  uint32_t seq;
  int64_t idA, idB;  // the colliders' ids, idA < idB
  // Held alive by the world's pins until the event is delivered.
  Collider2D *a, *b;
  Rigidbody2D *bodyA, *bodyB;
  // Collisions: the normal points from a to b.
  Vector2 normal;
  Vector2 velocityA, velocityB;
  int pointCount = 0;
  Vector2 points[2];
};

// A shape in body space, ready for Box2D.
struct BuiltShape {
  bool circle = false;
  b2CircleShape circleShape;
  b2PolygonShape polygon;
  const b2Shape& shape() const { return circle ? static_cast<const b2Shape&>(circleShape) : polygon; }
};

// A query trigger's side: its shapes in body space, the colliders it overlaps (by id) and its
// place in the world's list of query triggers.
struct QueryShapes {
  std::vector<BuiltShape> shapes;
  std::vector<Collider2D*> overlaps, fresh;
  int index = -1;
};

struct WorldImpl final : b2ContactListener, b2ContactFilter {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl() override;
  b2World world;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<ContactEvent> incoming, delivering;
  std::vector<Collider2D*> queryTriggers;
  // What the queued events name, kept alive until they are delivered: one hold per object, however
  // many events name it. pinSlots is an open-addressed set of the held objects.
  std::vector<std::shared_ptr<Object>> pinned, unpinning;
  std::vector<const Object*> pinSlots;
  size_t pinCount = 0;
  // Collider pairs whose contacts may come from several shapes (tile maps, split outlines): one
  // enter for the first touching shape pair, one exit after the last.
  struct PairCount {
    int64_t idA, idB;
    int touching;
  };
  std::vector<PairCount> pairs;
  // Bodies whose shapes changed since their broad-phase places and mass were last refreshed. Each
  // one is listed once: its owner (the rigid body, or the collider of its own static body)
  // remembers its slot, which is emptied when the body is destroyed first.
  struct ChangedBody {
    b2Body* body;
    Rigidbody2D* rb;
    Collider2D* owner;
  };
  std::vector<ChangedBody> changedBodies;
  // What the next step must look at: bodies and colliders whose object (or a parent) was written
  // since the last one, each listed once (its slot remembers where; emptied when it leaves).
  // Colliders whose shapes come from elsewhere (tile maps) are looked at every step.
  std::vector<Rigidbody2D*> dirtyBodies;
  std::vector<Collider2D*> dirtyColliders;
  std::vector<Collider2D*> sourced;
  // Tests: look at everything each step, as if every object had been written.
  bool syncAll = false;
  // Bodies and colliders the last sync looked at (read by tests).
  int lastSynced = 0;
  // Scratch buffers, kept between steps so a warm step allocates nothing.
  std::vector<Component*> receivers;
  std::vector<BuiltShape> built;
  std::vector<Collider2D*> moving;
  std::vector<RaycastHit2D> rayHits;
  std::vector<Collider2D*> found;
  std::vector<Collider2D*> below;  // addBody: the colliders under a body
  ShapeSink sink;
  uint32_t seq = 0;
  // Contact events delivered since the world was made (read by the benchmarks).
  int64_t deliveredEvents = 0;
  double accumulator = 0;
  bool autoSimulation = true;
  bool delivering_ = false;
  int64_t steps = 0;

  PhysicsWorld& owner;  // components hold it weakly: owner.weak_from_this()

  // --- Bodies and colliders (called by the components) ---
  void addBody(Rigidbody2D* rb);
  // Its colliders move to the next body above or become static (inactive ones just leave).
  void removeBody(Rigidbody2D* rb);
  void refreshMass(Rigidbody2D* rb);
  // The nearest enabled body on the collider's object or above it, or null.
  static Rigidbody2D* findBody(const Collider2D* c);
  void attach(Collider2D* c);
  void detach(Collider2D* c);
  // The Box2D body the collider's shapes are on, or null.
  static b2Body* bodyOf(const Collider2D* c);
  // A query trigger's shapes in body space; null for any other collider.
  static const std::vector<BuiltShape>* queryShapesOf(const Collider2D* c) {
    return c->state_->query && c->state_->queried ? &c->state_->queried->shapes : nullptr;
  }
  // Ends every query-trigger overlap the collider takes part in now (exits queued).
  void dropQueryOverlaps(Collider2D* c);
  // Finds each query trigger's overlaps at the step's start and queues what began and ended.
  void queryStep();
  // Holds the object until the next delivery ends; false when it is being destroyed.
  bool pin(Object* o);
  void releasePins();
  // Queues a trigger enter or exit between two colliders.
  void queueTrigger(Collider2D* a, Collider2D* b, bool begin);
  // Local -> the frame of the body the collider belongs to.
  Placement placementOf(const Collider2D* c) const;
  // Builds the shapes for the placement: in place when their number and kinds stay.
  void rebuildShapes(Collider2D* c, const Placement& p);
  // A size setting changed: rebuilds now and refreshes the body (broad phase, mass).
  void refreshShapes(Collider2D* c);
  void refreshChangedBodies();
  // Lists the body the collider's shapes are on for the next refresh.
  void markBodyChanged(Collider2D* c);
  // Takes a body that is about to be destroyed off that list.
  void forgetChangedBody(int& slot);
  // Lists them for the next sync (once each).
  void markDirty(Rigidbody2D* rb);
  void markDirty(Collider2D* c);
  // Takes one off its list (it leaves the world).
  template <class T>
  static void forgetDirty(std::vector<T*>& list, int& slot) {
    if (slot >= 0 && slot < static_cast<int>(list.size())) list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
  }
  // The scene's hook: an object that carries bodies or colliders (or a parent of one) was written.
  static void transformWritten(Transform* t);
  // Lists the bodies and colliders on the object (unless `self` is false) and below it.
  static void markTree(GameObject* go, bool self);

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  void step();
  void syncBeforeStep();
  void writeBack();
  void deliver();
  void deliverOne(const ContactEvent& e);
  void queue(b2Contact* contact, bool begin);
  // A new event between two pinned colliders, ids and bodies filled; null when either is gone.
  ContactEvent* pushEvent(ContactKind kind, Collider2D* ca, Collider2D* cb);
  // Counts touching shape pairs of multi-shape colliders; true when the pair's state changed.
  bool countPair(int64_t idA, int64_t idB, bool begin);
  void refilterAll();

  // Takes `item` out of `list` at its recorded index (the last item fills the gap and learns its
  // new index); the order of these lists carries no meaning.
  template <class T>
  static void swapRemove(std::vector<T*>& list, T* item) {
    int& index = item->state_->index;
    if (index >= 0 && index < static_cast<int>(list.size()) && list[index] == item) {
      list[index] = list.back();
      list[index]->state_->index = index;
      list.pop_back();
    }
    index = -1;
  }
};

Collider2D* colliderOf(const b2Fixture* f);
// The collider placement's rotation about z, in radians.
float zAngle(const Quaternion& q);

}  // namespace platform::physics
