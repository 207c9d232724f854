/*
 * Checks ValueIterators, which applies a list of operations to a base value in order, and
 * ValueFloat, which follows one fixed formula. Adding an operation returns its position, and set
 * uses that position to change the amount later. The result is cached until an amount or the base
 * changes; the tests notice a recompute by counting the line that division by zero logs.
 */
#include "framework/core/ValueIterators.h"

#include <gtest/gtest.h>

#include "framework/core/ValueFloat.h"
#include "tests/support/GameTest.h"

using SkillStruct::ParamFun;

class StatValues : public testing_support::GameTest {};

TEST_F(StatValues, OperationsAreAddressedByTheirPositionAndSwitchedBySet) {
  ValueIterators v(10);
  int add = v.add(5);
  int mul = v.mul(2);
  EXPECT_EQ(add, 0);
  EXPECT_EQ(mul, 1);
  // (10 + 5) * 2 = 30; with the first amount set to 0 it is (10 + 0) * 2 = 20.
  EXPECT_FLOAT_EQ(v.value(), 30);
  v.set(0, 0);
  EXPECT_FLOAT_EQ(v.value(), 20);
  v.set(1, 1);
  EXPECT_FLOAT_EQ(v.value(), 10);
  v.setBaseValue(4);
  EXPECT_FLOAT_EQ(v.value(), 4);
  EXPECT_TRUE(v.contains(1));
  EXPECT_FALSE(v.contains(2));
  EXPECT_FALSE(v.contains(-1));
}

TEST_F(StatValues, ReplaceDiscardsWhatCameBeforeButNotWhatFollows) {
  struct Case {
    std::vector<ValueIterators::Opt> ops;
    float expected;
  };
  // In the first case 10 * 2 = 20 is thrown away for 7, and the addition that follows still
  // counts: 7 + 1 = 8.
  const Case cases[] = {
      {{{ParamFun::乘, 2}, {ParamFun::替换, 7}, {ParamFun::加, 1}}, 8},
      {{{ParamFun::减, 3}, {ParamFun::除, 2}}, 3.5f},
      {{{ParamFun::加, 1}, {static_cast<ParamFun>(9), 100}}, 11},  // unknown kind: no change
      {{}, 10},
  };
  for (const auto& c : cases) {
    ValueIterators v(10);
    for (const auto& op : c.ops) v.addFun(op.fun, op.value);
    EXPECT_FLOAT_EQ(v.value(), c.expected);
  }
}

TEST_F(StatValues, DivisionByZeroIsSkippedAndLoggedAtEveryRecompute) {
  ValueIterators v(10);
  int d = v.div(0);
  v.add(1);
  EXPECT_FLOAT_EQ(v.value(), 11);
  EXPECT_EQ(logs.count("被除数不能为0"), 1);
  EXPECT_FLOAT_EQ(v.value(), 11);  // cached: no second line
  EXPECT_EQ(logs.count("被除数不能为0"), 1);
  // A new base drops the cache, so the next read divides by zero again and logs a second line.
  v.setBaseValue(20);
  EXPECT_FLOAT_EQ(v.value(), 21);
  EXPECT_EQ(logs.count("被除数不能为0"), 2);
  // The division now takes part: 20 / 2 + 1 = 11.
  v.set(d, 2);
  EXPECT_FLOAT_EQ(v.value(), 11);
  EXPECT_EQ(logs.count("被除数不能为0"), 2);
}

TEST_F(StatValues, SetWithTheSameAmountKeepsTheCacheAndUnknownIdsAreRefused) {
  ValueIterators v(10);
  v.div(0);
  // This read fills the cache and writes the one log line counted below.
  v.value();
  v.set(0, 0);  // same amount: no recompute, so no new error line
  v.value();
  EXPECT_EQ(logs.count("被除数不能为0"), 1);
  v.set(3, 1);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "找不到id:3"));
  v.clear();
  // Clearing restarts the positions at 0 but keeps the base, so the value is 10 + 1.
  EXPECT_EQ(v.add(1), 0);
  EXPECT_FLOAT_EQ(v.value(), 11);
}

TEST_F(StatValues, TextsAndOperators) {
  ValueIterators v(2.5f);
  EXPECT_EQ(v.ToString(), "2.5");
  EXPECT_EQ(v.ToString("F2"), "2.50");
  EXPECT_EQ(v.ToString("0.0"), "2.5");
  EXPECT_FLOAT_EQ(v + 1, 3.5f);
  EXPECT_FLOAT_EQ(1 - v, -1.5f);
  EXPECT_FLOAT_EQ(v * v, 6.25f);
  EXPECT_FLOAT_EQ(5 / v, 2);
}

TEST_F(StatValues, ValueFloatIsModifyPlusBaseTimesOnePlusRate) {
  ValueFloat f(2);
  f.valueModify = 1;
  f.valueRate = 0.5f;
  // 1 + 2 * (1 + 0.5) = 4.
  EXPECT_FLOAT_EQ(f.value(), 4);
  // Halves round to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
  const std::pair<float, int> rounding[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {2.4f, 2}};
  for (auto [value, expected] : rounding) {
    ValueFloat r(value);
    EXPECT_EQ(r.intValue(), expected) << value;
  }
  ValueFloat copy;
  copy.copyFrom(f);
  EXPECT_FLOAT_EQ(copy.value(), 4);
  // Also resets the modifiers; otherwise the result would be 1 + 3 * 1.5 = 5.5.
  copy.reset(3);
  EXPECT_FLOAT_EQ(copy.value(), 3);
}

TEST_F(StatValues, RateEnableIsNeverAtZeroAndAlwaysFromOne) {
  // The value serves as a probability, so anything from 1 up is certain.
  ValueFloat never(0), always(1.2f), half(0.5f);
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(never.rateEnable());
    EXPECT_TRUE(always.rateEnable());
    hits += half.rateEnable();
  }
  EXPECT_GT(hits, 400);
  EXPECT_LT(hits, 600);
}
