// Base of the towers, traps and walls of tower defence, as the battle controller drives them. The
// building kinds come with the combat content and override these hooks.
#pragma once

#include "battle/entity/EntityRole.h"

class EntityBuilding : public EntityRole {
 public:
  // A free time between waves begins (true) or ends (false).
  virtual void onFreeTime(bool /*isFree*/) {}
  // A tap on the building.
  virtual void onClick() {}
  // Shows the upgrade sign when an upgrade or repair is affordable during free time.
  virtual void updatelvupSign(bool /*isFreeTime*/) {}
};
