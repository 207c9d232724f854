// The path-following agent: walks its object along a path to `destination` at `maxSpeed`, in the
// x-y plane. Each frame (while enabled) it asks shouldRecalculatePath() and, when true, calls
// searchPath() (a request through the object's Seeker, or the scene's world, answered at once);
// then, while `canMove`, it proposes the next position along the path and hands it to
// finalizeMovement(), which by default moves the object there. A derived agent overrides the four
// hooks: onCreated (after the base's set-up, at awake), shouldRecalculatePath, searchPath and
// finalizeMovement. The waypoint ahead is the end of the current segment; the agent moves on to
// the next segment once it is within `pickNextWaypointDist` of that point.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform::physics {
class Rigidbody2D;
}

namespace platform::pathfinding {

struct Path;

// Which local axis the proposed rotation turns towards the walking direction: +z keeps the
// rotation (a 3D-style agent), +y turns about z (a 2D agent whose top points where it walks).
enum class AgentOrientation { ZAxisForward, YAxisForward };

class PathAgent : public Component {
 public:
  static constexpr float kNoDestination = std::numeric_limits<float>::infinity();

  PathAgent() = default;

  // --- Settings ---
  Vector3 destination{kNoDestination, kNoDestination, kNoDestination};
  float maxSpeed = 1;
  bool canSearch = true;
  bool canMove = true;
  // The timed search of the base rule: a new path every `repathRate` seconds.
  bool autoRepath = true;
  float repathRate = 0.5f;
  // Keep the object inside the graph's rectangle.
  bool constrainInsideGraph = false;
  float pickNextWaypointDist = 2;
  float endReachedDistance = 0.2f;
  // Added to the walking velocity (units per second per second); 0 for a 2D agent.
  Vector3 gravity{0, 0, 0};
  AgentOrientation orientation = AgentOrientation::ZAxisForward;
  bool enableRotation = true;

  // --- State ---
  bool hasPath() const { return points_.size() >= 2; }
  const std::vector<Vector3>& pathPoints() const { return points_; }
  // The segment walked now: from point [i] to point [i + 1].
  int segmentIndex() const { return segment_; }
  float totalLength() const { return total_; }
  // Along the path from the simulated position to its end; +inf without a path.
  float remainingDistance() const;
  bool reachedEndOfPath() const { return reachedEnd_; }
  // Scaled time of the last search (-inf before the first).
  float lastRepathTime() const { return lastRepath_; }
  Vector3 simulatedPosition() const { return simulatedPosition_; }
  Vector3 accumulatedMovementDelta() const { return accumulatedDelta_; }
  // Estimated from the object's movement over the last step.
  Vector3 velocity() const { return velocity_; }
  physics::Rigidbody2D* rigidbody2D() const;

  // Replaces the path (first point = where it starts); an empty or one-point list clears it.
  void setPath(std::vector<Vector3> points);
  // Puts the object and the simulated position at a point.
  void teleport(Vector3 position);
  // An outside push, applied with the next movement step.
  void move(Vector3 delta) { accumulatedDelta_ += delta; }

  // --- Hooks ---
  virtual bool shouldRecalculatePath();
  virtual void searchPath();

  void awake() override;
  // Takes the object's position as the simulated one (a pooled object may have been moved).
  void onEnable() override;
  void update(float dt) override;
  // "destination", "maxSpeed", "canSearch", "canMove", "autoRepath", "repathRate", "constrainInsideGraph",
  // "pickNextWaypointDist", "endReachedDistance", "gravity", "orientation" ("YAxisForward" or
  // "ZAxisForward"), "enableRotation".
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  virtual void onCreated() {}
  // Default: the object goes to nextPosition + the accumulated delta (kept inside the graph when
  // asked), takes nextRotation when rotation is on, and the velocity estimate follows.
  virtual void finalizeMovement(Vector3 nextPosition, Quaternion nextRotation);
  // Velocity from the object's movement since the last call; each movement step calls it once.
  void updateVelocity();
  // A search's answer: a path replaces the current one; an error keeps it.
  virtual void onPathComplete(const Path& path);

  Vector3 simulatedPosition_;
  Vector3 accumulatedDelta_;
  float lastRepath_ = -std::numeric_limits<float>::infinity();

 private:
  void movementUpdate(float dt);

  std::vector<Vector3> points_;
  std::vector<float> suffix_;  // path length from point i to the end
  int segment_ = 0;
  float total_ = 0;
  bool reachedEnd_ = false;
  Vector3 velocity_;
  Vector3 gravityVelocity_;
  Vector3 lastPosition_;
  float lastDt_ = 0;
};

}  // namespace platform::pathfinding
