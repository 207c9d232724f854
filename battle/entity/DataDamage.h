// A record of damage statistics; nothing in the battle builds or reads one yet, it is kept for
// the data tools.
#pragma once

#include "framework/core/ValueFloat.h"

class DataDamage {
 public:
  ValueFloat atkNormal, atkCritRate, atkCritDamageRate, secKillRate, atkAttr1, atkAttr1DamageRate, atkAttr2,
      atkAttr2DamageRate, atkAttr3, atkAttr3DamageRate;
  bool isCrit = false;
  float damageNormal = 0;

  void reset() {
    for (ValueFloat* v : {&atkNormal, &atkCritRate, &atkCritDamageRate, &secKillRate, &atkAttr1, &atkAttr1DamageRate,
                          &atkAttr2, &atkAttr2DamageRate, &atkAttr3, &atkAttr3DamageRate})
      v->reset();
  }
  float damageCrit() const { return atkNormal.value() * atkCritDamageRate.value(); }
};
