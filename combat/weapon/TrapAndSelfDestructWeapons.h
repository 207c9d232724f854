// Weapons of roles other than the hero: the timer of a trap that acts on the monsters standing in
// it, a monster's self-destruct charge, and a weapon whose shot does nothing. Two empty view
// components that weapon views may carry come with them.
#pragma once

#include "battle/entity/EntityWeapon.h"
#include "platform/scene/Component.h"

// A trap's cadence: its shot asks the tower to trigger and reports the shot only when it did.
// It never makes bullets.
class WeaponTrapTrigger : public EntityWeapon {
 public:
  void shot() override;
};

// A monster's charge: the first blast a full row interval after the weapon is made (and again
// after it waits in the pool), then the monster blows itself up.
class WeaponMonBoom : public EntityWeapon {
 public:
  void init() override;
  void unuse() override;
  // The default shot, then the attacking monster's self-destruct.
  void shot() override;
};

// A weapon whose shot does nothing.
class WeaponHealMon : public EntityWeapon {
 public:
  void shot() override {}
};

// View components with no behaviour of their own.
class WeaponShotOnce : public platform::Component {
 public:
  void update(float) override {}
};
class WeaponYunShiSmall : public platform::Component {
 public:
  void update(float) override {}
};
