// Traps: low custom towers of the tower-defence maps that act on the monsters stepping on or
// against them. The plain trap senses by solid colliders and does nothing of its own; it differs
// from a tower only in drawing under every other object.
#pragma once

#include "combat/tower/TowerKinds.h"

class TrapBase : public TowerCustom {
 public:
  // Below every role and bullet: their orders are -100 y.
  static constexpr float kOrderBelow = -10000;

  // The drawing order is set once, from the world y.
  void setBornPosition(platform::Vector2 p) override;
  // A view that loads after the trap was placed takes the order then.
  void OnEntityLoaded() override;

  // Whether a mask of monster groups has the bit of `group` (bit group mod 32, taken
  // non-negative: 31 for -1).
  static bool maskHas(int mask, int group);

 private:
  void applySortOrder();
};
