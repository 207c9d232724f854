// The walls of tower defence as the battle controller makes them (createWall): EntityWall for
// class 0 and EntityWall2 for class 14. The wall's own behaviour (its build spots, the air area of
// the second kind) comes with the combat content, which extends these classes.
#pragma once

#include "battle/entity/EntityBuilding.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

class EntityWall : public EntityBuilding {
 public:
  static constexpr const char* kFingerName = "finger";

  // The view's "finger" child: the tap hint of the player's first tower-defence battle. None
  // without such a child, and once the first tap on a building destroyed it.
  platform::Ptr<platform::GameObject> finger;

  // Binds the hint; outside the first game it is hidden.
  void OnEntityLoaded() override;
};

class EntityWall2 : public EntityWall {};
