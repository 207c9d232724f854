/*
 * Checks how a base damage is changed by a list of added operations, and how critical damage is
 * derived from its two factors. Operations run in the order they were added, and one takes part
 * when its type is the asked one or 所有伤害. They pile up inside a calculator, so each case builds a
 * new one.
 */
#include "battle/entity/DamageCalculator.h"

#include <gtest/gtest.h>

#include "battle/entity/DataDamage.h"
#include "tests/support/GameTest.h"

using SkillStruct::DamageType;
using SkillStruct::ParamFun;

class DamageModifiers : public testing_support::GameTest {};

TEST_F(DamageModifiers, OperationsApplyInOrderForTheirTypeAndForAllTypes) {
  struct Op {
    ParamFun fun;
    DamageType type;
    float value;
  };
  struct Case {
    std::vector<Op> ops;
    DamageType asked;
    float expected;
  };
  // With a base of 10, the first case gives 10 * 2 + 5 = 25; asked for 寒冷, the addition does not
  // apply and 20 remains. 替换 drops the running value, so 普通 gives 3 * 2 = 6, while 电流 skips it and
  // gives (10 + 5) * 2 = 30.
  const Case cases[] = {
      {{{ParamFun::乘, DamageType::所有伤害, 2}, {ParamFun::加, DamageType::火焰, 5}}, DamageType::火焰, 25},
      {{{ParamFun::乘, DamageType::所有伤害, 2}, {ParamFun::加, DamageType::火焰, 5}}, DamageType::寒冷, 20},
      {{{ParamFun::加, DamageType::所有伤害, 5}, {ParamFun::替换, DamageType::普通, 3}, {ParamFun::乘, DamageType::所有伤害, 2}},
       DamageType::普通, 6},
      {{{ParamFun::加, DamageType::所有伤害, 5}, {ParamFun::替换, DamageType::普通, 3}, {ParamFun::乘, DamageType::所有伤害, 2}},
       DamageType::电流, 30},
      {{{ParamFun::减, DamageType::穿刺, 4}, {ParamFun::除, DamageType::穿刺, 3}}, DamageType::穿刺, 2},
      {{}, DamageType::普通, 10},
  };
  for (const auto& c : cases) {
    DamageCalculator calc;
    for (const auto& op : c.ops) calc.addFun(op.fun, op.type, op.value);
    EXPECT_FLOAT_EQ(calc.getDamage(c.asked, 10), c.expected);
  }
}

// The zero divisor leaves the running value at 10, and later operations still apply: 10 + 1 = 11.
TEST_F(DamageModifiers, DivisionByZeroIsSkippedWithOneErrorLine) {
  DamageCalculator calc;
  calc.addFun(ParamFun::除, DamageType::所有伤害, 0);
  calc.addFun(ParamFun::加, DamageType::普通, 1);
  EXPECT_FLOAT_EQ(calc.getDamage(DamageType::普通, 10), 11);
  EXPECT_EQ(logs.count("被除数不能为0"), 1);
}

TEST_F(DamageModifiers, DataDamageCritIsNormalTimesCritRate) {
  DataDamage d;
  d.atkNormal.reset(10);
  d.atkCritDamageRate.reset(1.5f);
  EXPECT_FLOAT_EQ(d.damageCrit(), 15);
  d.reset();
  EXPECT_FLOAT_EQ(d.damageCrit(), 0);
}
