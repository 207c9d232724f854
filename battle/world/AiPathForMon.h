// The path agent on the view of a monster that walks computed paths (MovePath). It decides itself
// when a new path is searched (below), moves the monster by the velocity of its 2D body at the full
// maximum speed instead of placing the object, and exposes the point that ends its current segment.
//
// A new path is searched, tested in this order: when there is none; when the path is not longer
// than 0.01; when a request is pending (bShouldRecalculatePath, cleared as it is honoured); with
// less than 2 left, once more than 1 s has passed since the last search; with less than half the
// path left, in every frame; otherwise once more than 20 s have passed.
#pragma once

#include "platform/pathfinding/PathAgent.h"

class AiPathForMon : public platform::pathfinding::PathAgent {
 public:
  static constexpr float kPickNextWaypointDist = 0.4f;
  static constexpr float kMinPathLength = 0.01f;
  static constexpr float kNearEnd = 2;
  static constexpr float kNearEndInterval = 1;
  static constexpr float kHalf = 0.5f;
  static constexpr float kLongInterval = 20;

  // The destination of the last search.
  platform::Vector3 lastDestination;
  // A one-shot request for a new path: set by the mover and by the traps that change the ground.
  bool bShouldRecalculatePath = false;

  // The end of the current segment; only meaningful while hasPath().
  platform::Vector3 nextPoint() const;

  bool shouldRecalculatePath() override;
  void searchPath() override;

 protected:
  void onCreated() override;
  void finalizeMovement(platform::Vector3 nextPosition, platform::Quaternion nextRotation) override;
};
