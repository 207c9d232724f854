// A tower or trap of tower defence, as the battle's tower factory makes it. The tower kinds come
// with the combat content and override these hooks.
#pragma once

#include "battle/entity/EntityBuilding.h"

class EntityTower : public EntityBuilding {
 public:
  // Turns a newly placed tower to its configured facing.
  virtual void initTowerDir() {}
  // A trap's weapon timer ran out: act on what stands in the trap. True when it did, which counts
  // as the trap's shot; false (nothing inside, or no trap) reports nothing.
  virtual bool trigger() { return false; }
};
