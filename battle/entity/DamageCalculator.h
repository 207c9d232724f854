// Turns a bullet's base attack into its damage before the attacker's power factor: an ordered
// list of operations, each bound to one damage type or to all types. Every shooter owns one;
// weapon set-up and skills append to it.
#pragma once

#include <vector>

#include "framework/core/SkillStructEnums.h"

class DamageCalculator {
 public:
  struct Opt {
    SkillStruct::ParamFun fun;
    SkillStruct::DamageType damageType;
    float value;
  };

  void addFun(SkillStruct::ParamFun fun, SkillStruct::DamageType damageType, float value) {
    optList.push_back({fun, damageType, value});
  }
  // The base run through every operation of this type or of all types, in the order added.
  float getDamage(SkillStruct::DamageType type, float baseValue) const;

  std::vector<Opt> optList;
};
