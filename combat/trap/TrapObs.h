// The obstacle: a solid trap that makes paths avoid it through a penalty on the path-finding
// grid, and that the monsters it blocks break when no other way is left.
#pragma once

#include <memory>

#include "combat/trap/TrapBase.h"

class Timer;

class TrapObs : public TrapBase {
 public:
  static constexpr int kPenalty = 5000;
  static constexpr float kScanDelay = 0.1f;
  static constexpr float kRepathDelay = 0.3f;

  // The world bounds of the main collider, and the same as a rectangle, taken by scanMap.
  platform::Rect bounds;
  platform::Rect rect;

  // The grid penalty arrives shortly after the view loads.
  void OnEntityLoaded() override;
  // Takes the penalty back, unless the battle itself is being torn down.
  void dispose() override;
  // Monsters of the path mover that stand still before it, their next point on it, hit it.
  void updateAttack() override;

  void scanMap();
  // Every path mover looks for a new path a little later.
  void resetPathFinding();

 private:
  // The penalty is on the grid: only then is there one to take back.
  bool penaltyAdded_ = false;
  std::shared_ptr<Timer> scanTimer_;
  std::shared_ptr<Timer> repathTimer_;
};
