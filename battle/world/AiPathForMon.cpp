#include "battle/world/AiPathForMon.h"

#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"

using platform::Vector3;

Vector3 AiPathForMon::nextPoint() const {
  const auto& points = pathPoints();
  size_t next = static_cast<size_t>(segmentIndex()) + 1;
  return next < points.size() ? points[next] : Vector3{};
}

void AiPathForMon::onCreated() {
  PathAgent::onCreated();
  // Searches are decided by shouldRecalculatePath alone.
  autoRepath = false;
  constrainInsideGraph = false;
  pickNextWaypointDist = kPickNextWaypointDist;
  gravity = Vector3{};
  orientation = platform::pathfinding::AgentOrientation::YAxisForward;
}

bool AiPathForMon::shouldRecalculatePath() {
  if (!hasPath()) return true;
  if (totalLength() <= kMinPathLength) return true;
  if (bShouldRecalculatePath) {
    bShouldRecalculatePath = false;
    return true;
  }
  const float remaining = remainingDistance();
  const float sinceLast = platform::Time::time() - lastRepathTime();
  if (remaining < kNearEnd) return sinceLast > kNearEndInterval;
  if (remaining / totalLength() < kHalf) return true;
  return sinceLast > kLongInterval;
}

void AiPathForMon::searchPath() {
  PathAgent::searchPath();
  lastDestination = destination;
}

void AiPathForMon::finalizeMovement(Vector3 nextPosition, platform::Quaternion) {
  auto* body = rigidbody2D();
  if (!body) {
    // A view without a body: walk by placing the object, as the base does, without turning.
    PathAgent::finalizeMovement(nextPosition, transform()->rotation());
    return;
  }
  // Always the full speed, also on the last, shorter step before the destination.
  Vector3 dir = (nextPosition + accumulatedDelta_ - simulatedPosition_).normalized();
  body->setVelocity(dir.xy() * maxSpeed);
  accumulatedDelta_ = {};
  simulatedPosition_ = transform()->position();
  updateVelocity();
}
