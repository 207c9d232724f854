// A tower or trap of tower defence, as the battle's tower factory makes it. The tower kinds come
// with the combat content and override these hooks.
#pragma once

#include "battle/entity/EntityBuilding.h"

class EntityTower : public EntityBuilding {
 public:
  // Turns a newly placed tower to its configured facing.
  virtual void initTowerDir() {}
};
