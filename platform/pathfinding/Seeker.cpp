/*
 * Computes each path inside the call and returns a reference whose contents the next startPath
 * overwrites.
 */
#include "platform/pathfinding/Seeker.h"

namespace platform::pathfinding {

const Path& Seeker::startPath(Vector3 start, Vector3 goal, const Callback& callback) {
  last_.value = PathfindingWorld::current()->findPath(start, goal);
  if (callback) callback(last_.value);
  return last_.value;
}

}  // namespace platform::pathfinding
