/*
 * Moves an object along a path of points, searching for a new route at intervals and stepping
 * toward the next point on each update. A search, through the object's Seeker if it has one or
 * else the PathfindingWorld, ends in setPath, which also precomputes the distance left from each
 * point. movementUpdate computes the next position and rotation, and finalizeMovement applies them
 * and measures the velocity. simulatedPosition_ is the position that steering and searching start
 * from, so it must be kept equal to the transform whenever the agent is placed.
 */
#include "platform/pathfinding/PathAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform::pathfinding {

namespace {
// Ignores z, so waypoint and end distances are measured in the plane.
float planar(const Vector3& a, const Vector3& b) { return Vector2::distance(a.xy(), b.xy()); }
bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

physics::Rigidbody2D* PathAgent::rigidbody2D() const { return getComponent<physics::Rigidbody2D>(); }

void PathAgent::awake() {
  simulatedPosition_ = transform()->position();
  lastPosition_ = simulatedPosition_;
  onCreated();
}

// The object may have been moved while disabled. Taking its position afresh keeps that move out of
// the next velocity.
void PathAgent::onEnable() {
  simulatedPosition_ = transform()->position();
  lastPosition_ = simulatedPosition_;
}

// Distance to the next point plus the stored length after it. On (0,0), (3,0), (3,4), an agent at
// (1,0) in the first segment has 2 + 4 = 6 left.
float PathAgent::remainingDistance() const {
  if (!hasPath()) return std::numeric_limits<float>::infinity();
  size_t next = static_cast<size_t>(segment_) + 1;
  return planar(simulatedPosition_, points_[next]) + suffix_[next];
}

void PathAgent::setPath(std::vector<Vector3> points) {
  points_ = std::move(points);
  segment_ = 0;
  reachedEnd_ = false;
  suffix_.assign(points_.size(), 0);
  // Runs backward because each entry builds on the one after it: (0,0), (3,0), (3,4) give 7, 4, 0.
  for (size_t i = points_.size(); i-- > 1;) suffix_[i - 1] = suffix_[i] + planar(points_[i - 1], points_[i]);
  total_ = suffix_.empty() ? 0 : suffix_[0];
  // A single point forms no segment, and the movement code reads points_[segment_ + 1], so such a
  // path is stored as none.
  if (points_.size() < 2) {
    points_.clear();
    suffix_.clear();
    total_ = 0;
  }
}

// Setting lastPosition_ as well keeps the jump from showing up as velocity. The current path is
// kept.
void PathAgent::teleport(Vector3 position) {
  transform()->setPosition(position);
  simulatedPosition_ = position;
  lastPosition_ = position;
}

bool PathAgent::shouldRecalculatePath() {
  return canSearch && autoRepath && Time::time() - lastRepath_ >= repathRate && finite(destination);
}

void PathAgent::searchPath() {
  // Stamped before the search, so a failed one also waits for repathRate before the automatic
  // retry.
  lastRepath_ = Time::time();
  if (!finite(destination)) return;
  Vector3 start = simulatedPosition_;
  if (auto* seeker = getComponent<Seeker>())
    onPathComplete(seeker->startPath(start, destination));
  else
    onPathComplete(PathfindingWorld::current()->findPath(start, destination));
}

void PathAgent::onPathComplete(const Path& path) {
  // A failed search leaves the previous path in place, and the agent goes on following it.
  if (path.error) return;
  setPath(path.vectorPath);
}

void PathAgent::update(float dt) {
  // Searching first lets this frame's step already follow the new route.
  if (shouldRecalculatePath()) searchPath();
  if (canMove) movementUpdate(dt);
}

void PathAgent::movementUpdate(float dt) {
  lastDt_ = dt;
  Vector3 pos = simulatedPosition_;
  Vector3 next = pos;
  Vector3 dir;
  if (hasPath()) {
    // Index of the final segment: 2 for four points. The loop may skip several close points in one
    // step but stops at this index, so the target below exists.
    const int last = static_cast<int>(points_.size()) - 2;
    while (segment_ < last && planar(pos, points_[segment_ + 1]) <= pickNextWaypointDist) ++segment_;
    const Vector3& target = points_[segment_ + 1];
    reachedEnd_ = segment_ == last && remainingDistance() <= endReachedDistance;
    Vector3 toTarget{target.x - pos.x, target.y - pos.y, 0};
    float dist = toTarget.magnitude();
    dir = toTarget.normalized();
    // The step is capped at the distance to the target so it cannot overshoot: speed 5 and dt 0.1
    // allow 0.5, but a target 0.3 away gets 0.3. A negative speed counts as 0.
    next = pos + dir * std::min(std::max(maxSpeed, 0.0f) * dt, dist);
  }
  // Falling speed builds up from frame to frame and is reset once gravity is zero.
  gravityVelocity_ = gravity == Vector3{} ? Vector3{} : gravityVelocity_ + gravity * dt;
  next += gravityVelocity_ * dt;
  Quaternion rot = transform()->rotation();
  // Zero degrees points along +y: direction (0,1) gives 0 and (1,0) gives -90. Without a direction
  // the old rotation stays.
  if (orientation == AgentOrientation::YAxisForward && dir.sqrMagnitude() > 0)
    rot = Quaternion::angleAxis(std::atan2(-dir.x, dir.y) * kRad2Deg, Vector3::forward());
  finalizeMovement(next, rot);
}

void PathAgent::finalizeMovement(Vector3 nextPosition, Quaternion nextRotation) {
  Vector3 p = nextPosition + accumulatedDelta_;
  // Cleared once used, so an accumulated shift applies to one step only. It is added before the
  // clamp so that it cannot push the agent out of the graph's rectangle.
  accumulatedDelta_ = {};
  if (constrainInsideGraph) {
    if (GridGraph* g = PathfindingWorld::current()->graph()) {
      Rect b = g->worldBounds();
      p.x = std::clamp(p.x, b.xMin(), b.xMax());
      p.y = std::clamp(p.y, b.yMin(), b.yMax());
    }
  }
  simulatedPosition_ = p;
  transform()->setPosition(p);
  if (enableRotation) transform()->setRotation(nextRotation);
  // Must follow setPosition, because the velocity is measured from the transform.
  updateVelocity();
}

void PathAgent::updateVelocity() {
  Vector3 now = transform()->position();
  // Uses the distance actually covered, including gravity and clamping, not maxSpeed; a zero dt
  // gives zero velocity instead of a division by zero.
  velocity_ = lastDt_ > 0 ? (now - lastPosition_) / lastDt_ : Vector3{};
  lastPosition_ = now;
}

void PathAgent::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "destination", destination);
  fields::read(f, "maxSpeed", maxSpeed);
  fields::read(f, "canSearch", canSearch);
  fields::read(f, "canMove", canMove);
  fields::read(f, "autoRepath", autoRepath);
  fields::read(f, "repathRate", repathRate);
  fields::read(f, "constrainInsideGraph", constrainInsideGraph);
  fields::read(f, "pickNextWaypointDist", pickNextWaypointDist);
  fields::read(f, "endReachedDistance", endReachedDistance);
  fields::read(f, "gravity", gravity);
  fields::read(f, "enableRotation", enableRotation);
  // An unknown orientation name leaves the current setting unchanged.
  std::string o;
  if (fields::read(f, "orientation", o)) {
    if (o == "YAxisForward") orientation = AgentOrientation::YAxisForward;
    if (o == "ZAxisForward") orientation = AgentOrientation::ZAxisForward;
  }
}

}  // namespace platform::pathfinding
