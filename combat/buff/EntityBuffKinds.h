// The status effects of a role that do something of their own: burning, electric stun, cold that
// builds up to freezing, frozen and shrink (the oil effect lives with the battle's EntityBuff).
// Made for every role by BattleSeams::combat.createBuff once its view has loaded.
#pragma once

#include <memory>

#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntityBuff.h"

// Every tick: fireAtk of fire damage and its number.
class EntityBuffFire : public EntityBuff {
 public:
  EntityBuffFire(platform::GameObject* viewObject, EntityRole& role);
};

// The role cannot move while it runs (the slot it shares with the frozen effect).
class EntityBuffEle : public EntityBuff {
 public:
  using EntityBuff::EntityBuff;

 protected:
  void onStart() override;
  void onStop() override;
};

// Slows the role; cold kept up for cold_buff_frozen_time seconds of ticks freezes it.
class EntityBuffCold : public EntityBuff {
 public:
  EntityBuffCold(platform::GameObject* viewObject, EntityRole& role);
  float coldTotalTime = 0;

 protected:
  void onStart() override;
  void onStop() override;
};

// Stops the role, makes it heavy and tints it; a role immune to freezing is left as it is.
class EntityBuffFrozen : public EntityBuff {
 public:
  using EntityBuff::EntityBuff;

 protected:
  void onStart() override;
  void onStop() override;

 private:
  bool immune() const;
};

// Shrinks the role to smallScale of its born scale and takes 40 % of its HP; ends only by stop.
class EntityBuffSmall : public EntityBuff {
 public:
  using EntityBuff::EntityBuff;
  float smallScale = 0.6f;
  // The born scale when the effect started: a role's scale may be set after its view loads.
  float baseScale = 1;

 protected:
  void onStart() override;
  void onStop() override;

 private:
  bool shrunk_ = false;
};

namespace EntityBuffKinds {
// The effect of that kind for the role; the oil kind is the battle's EntityBuffOil.
std::shared_ptr<EntityBuff> create(BuffKind kind, platform::GameObject* viewObject, EntityRole& role);
}  // namespace EntityBuffKinds
