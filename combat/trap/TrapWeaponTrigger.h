// A trap that fires its own weapon at the monsters on it. The weapon (a trap-trigger weapon)
// keeps its interval and asks the trap to act on each shot; a shot that finds the trap empty
// arms it instead, and the next monster that steps on sets it off at once.
#pragma once

#include <memory>
#include <string>

#include "combat/trap/TrapBase.h"

class EntityWeapon;
class Monster;

class TrapWeaponTrigger : public TrapBase {
 public:
  // Armed: the next monster that steps on fires the weapon at once.
  bool bTriggerImm = false;
  // The trap's weapon, added when its view is loaded.
  std::shared_ptr<EntityWeapon> weapon;

  virtual std::string getWeaopnId() const = 0;
  // Acts on every monster recorded on the trap (true), or arms the trap when none is (false).
  bool trigger() override;
  virtual void triggerMonster(Monster& monster) = 0;

  // The group mask starts at group 0; the trap's own shooting data carries role_db.atkDelta.
  void init() override;
  void OnEntityLoaded() override;
  void initPhy() override;
  void onTriggerEnter(platform::physics::Collider2D* other) override;
  // Monsters do not damage weapon traps by touch.
  void updateAttack() override {}
};
