// The 2D physics world of a scene (a SceneWorld: made with the scene's first body or collider,
// reset when the scene is replaced), on Box2D. Each frame's Physics phase advances it by the
// scaled frame time in fixed steps of 1/60 s (time scale 2: two steps). Before a step the
// transforms written by code reach the bodies and changed collider placements reach their shapes;
// after it dynamic and kinematic bodies write their placement back, then the contacts that began
// and ended are delivered to the components (onTriggerEnter2D ... onCollisionExit2D), ordered by
// the colliders' ids so that a seeded run replays exactly. Box2D's callbacks only queue; handlers
// may create, destroy, enable or move bodies. Sleeping is off and collision is discrete (no
// time-of-impact pass). Once warm a step allocates nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/physics/Contacts.h"
#include "platform/scene/Scene.h"

namespace platform::physics {

struct WorldImpl;

class PhysicsWorld : public SceneWorld, public std::enable_shared_from_this<PhysicsWorld> {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  // Box2D's solver iterations per step.
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  // More steps than this in one frame are dropped (a stalled frame does not snowball).
  static constexpr int kMaxStepsPerFrame = 8;
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current scene's world, made on first use.
  static std::shared_ptr<PhysicsWorld> current();
  // Null while the scene has none.
  static std::shared_ptr<PhysicsWorld> find();
  // Registers the Physics phase's work (once; later calls do nothing).
  static void installFrameHook();

  // Off: no step, no contact events (they wait), bodies keep their velocities.
  bool autoSimulation() const;
  void setAutoSimulation(bool on);
  // Adds scaled time and runs the fixed steps that are due, each followed by its events.
  void advance(float scaledDeltaTime);
  // One step now, whatever the switch, followed by its events.
  void simulate();
  int64_t stepCount() const;

  // Queries, against the shapes as of the last step (plus colliders enabled since); layerMask has
  // one bit per layer; triggers are included. A ray that starts inside a shape hits it at
  // distance 0; a zero direction tests the origin only.
  RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance = kInfinity, int layerMask = kAllLayers);
  // Every collider the ray meets, nearest first (out is cleared first); returns the count.
  int raycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask, std::vector<RaycastHit2D>& out);
  // The collider (lowest id when several) whose shape holds the point, or null.
  Collider2D* overlapPoint(Vector2 point, int layerMask = kAllLayers);
  int overlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out);
  Collider2D* overlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
  // Colliders by id (out is cleared first); returns the count.
  int overlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
  // Brings code-written transforms to the bodies now (the step does it by itself).
  void syncTransforms();

  int bodyCount() const;
  int colliderCount() const;
  // Contact events waiting for the next step's delivery.
  int pendingEventCount() const;

  void onSceneReplaced() override;

  // Box2D's side, internal to the physics module.
  WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<WorldImpl> impl_;
};

}  // namespace platform::physics
