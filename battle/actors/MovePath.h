// The path mover of monsters. The path agent on the monster's view (AiPathForMon) searches paths
// and drives the body; this mover gives it its speed and destination (the dead mode's core
// building, else the hero) and watches the walk: a short check every 0.3 s (first after 1.5 s)
// finds a monster jammed in a crowd, jostles its collider radius and asks for a new path when the
// destination moved more than 5; a long check every 3 s (first after 5 s) asks for a new path
// when the monster moved less than 0.5 since the last one.
#pragma once

#include "battle/actors/MoveBase.h"
#include "platform/core/Object.h"

class AiPathForMon;
class Monster;
namespace platform::pathfinding {
class Seeker;
}

class MovePath : public MoveBase {
 public:
  static constexpr float kShortCheck = 0.3f;
  static constexpr float kLongCheck = 3;
  static constexpr float kFirstShortCheck = 1.5f;
  static constexpr float kFirstLongCheck = 5;
  // Moved less than this x the move scale in a short check: stuck.
  static constexpr float kStuckDistance = 0.1f;
  static constexpr float kLongStuckDistance = 0.5f;
  static constexpr float kDestinationMoved = 5;
  static constexpr float kJostleMin = 0.8f;
  static constexpr float kJostleMax = 1;
  // isNextAroundPoint grows the rectangle by this on every side.
  static constexpr float kAroundMargin = 1;

  platform::Ptr<AiPathForMon> aiPath;
  platform::Ptr<platform::pathfinding::Seeker> seeker;
  // The role when it is a monster.
  Monster* mon = nullptr;
  float originSpeed = 0;
  platform::Vector2 selfLastPos, selfLastPos1;
  float leftPosTime = 0, leftPosTime1 = 0;

  // Also binds the agent and seeker of the role's view and sets the destination.
  void reset(EntityRole* r) override;
  // The agent heads for the core building when there is one, else the hero.
  void updateDest();
  // The agent on, with a new path asked for.
  void start() override;
  void stop() override;
  void onUpdate(float dt) override;
  // Whether the agent's next path point lies in `size` grown by 1 on every side (false without a
  // path); traps use it to find monsters about to cross them. `pos` is not used.
  bool isNextAroundPoint(platform::Vector3 pos, platform::Rect size) const;
};
