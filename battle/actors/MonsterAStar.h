// A monster that always walks a computed path (to the dead mode's core building, else the hero),
// whatever move type its spawn order asks for.
#pragma once

#include "battle/actors/Monster.h"

class MonsterAStar : public Monster {
 public:
  using Monster::setMoveType;
  // Always a path mover; `dest` is passed on unused.
  void setMoveType(int type, platform::Vector3 dest) override;
};
