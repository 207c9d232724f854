/*
 * Runs a base value through the stored operations one after another, so their order counts: 10
 * with add 5, then multiply by 2, gives 30, and the reverse order gives 25.
 */
#include "battle/entity/DamageCalculator.h"

#include "platform/core/Log.h"

namespace {
constexpr const char* kDivideByZero = "被除数不能为0";
}

float DamageCalculator::getDamage(SkillStruct::DamageType type, float baseValue) const {
  float v = baseValue;
  for (const auto& opt : optList) {
    if (opt.damageType != type && opt.damageType != SkillStruct::DamageType::所有伤害) continue;
    switch (opt.fun) {
      case SkillStruct::ParamFun::加: v += opt.value; break;
      case SkillStruct::ParamFun::减: v -= opt.value; break;
      case SkillStruct::ParamFun::乘: v *= opt.value; break;
      case SkillStruct::ParamFun::除:
        // A zero divisor leaves v unchanged and the later operations still run.
        if (opt.value == 0) platform::log::error(kDivideByZero);
        else v /= opt.value;
        break;
      // Discards the base and all earlier results.
      case SkillStruct::ParamFun::替换: v = opt.value; break;
      default: break;
    }
  }
  return v;
}
