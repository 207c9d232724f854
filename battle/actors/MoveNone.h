// The standing mover: bosses that place themselves, buildings and loot objects.
#pragma once

#include "battle/actors/MoveBase.h"

class MoveNone : public MoveBase {
 public:
  void onUpdate(float) override {}
};
