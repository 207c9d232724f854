// The two operation enumerations of the skill data that the framework's stat values and the battle's
// damage modifiers store. They live in the namespace `SkillStruct`, which SkillStruct.h extends
// with the skill records; values are kept as whole numbers, so unknown numbers from data are
// representable and read as "no change".
#pragma once

namespace SkillStruct {

enum class ParamFun : int {
  加 = 0,    // add
  减 = 1,    // subtract
  乘 = 2,    // multiply
  除 = 3,    // divide
  替换 = 4,  // replace
};

enum class DamageType : int {
  伤害类型 = 0,  // none
  普通 = 1,      // normal
  电流 = 2,      // electric
  寒冷 = 3,      // cold
  火焰 = 4,      // fire
  冻结 = 5,      // frozen
  所有伤害 = 6,  // every type (damage modifiers only)
  穿刺 = 7,      // pierce
};

}  // namespace SkillStruct
