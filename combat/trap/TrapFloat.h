// The lifter: a weapon trap that makes the monsters of its groups float. Its float time is
// battle-wide: skills lengthen it during a battle (role operation 12), monsters read it, and
// every new battle object starts again from the default.
#pragma once

#include "combat/trap/TrapWeaponTrigger.h"

class TrapFloat : public TrapWeaponTrigger {
 public:
  static constexpr float kDefaultFloatTime = 0.5f;
  static constexpr const char* kWeaponId = "tskill_13_0";
  static inline float floatTime = kDefaultFloatTime;

  static void reset();

  std::string getWeaopnId() const override { return kWeaponId; }
  // Monsters of a group in the mask (role_db.floatGroup) float.
  void triggerMonster(Monster& monster) override;
};
