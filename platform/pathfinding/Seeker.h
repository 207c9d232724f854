// The path request component of an agent: asks the scene's PathfindingWorld for a path and answers
// at once, before startPath returns (the callback runs inside the call: requests are computed on
// the spot, never queued). It keeps the last answer.
#pragma once

#include <functional>

#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/scene/Component.h"

namespace platform::pathfinding {

class Seeker : public Component {
 public:
  using Callback = std::function<void(const Path&)>;

  Seeker() = default;
  // The answer, also handed to `callback` (when given) before returning.
  const Path& startPath(Vector3 start, Vector3 goal, const Callback& callback = {});
  const Path& lastPath() const { return last_.value; }

 private:
  NotCopied<Path> last_;
};

}  // namespace platform::pathfinding
