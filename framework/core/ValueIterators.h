// A battle stat: a base value followed by an ordered list of operations, each addressed by the
// position it was added at so its owner can later change its amount (0 switches an add off)
// without disturbing the others. The result is cached until the base or an operation changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SkillStructEnums.h"

class ValueIterators {
 public:
  struct Opt {
    SkillStruct::ParamFun fun;
    float value;
  };

  ValueIterators() = default;
  explicit ValueIterators(float baseValue) : _baseValue(baseValue) {}

  float baseValue() const { return _baseValue; }
  void setBaseValue(float v);
  // Recomputed first when something changed.
  float value() const;

  // Returns the operation's id (its position).
  int addFun(SkillStruct::ParamFun fun, float value);
  int add(float value) { return addFun(SkillStruct::ParamFun::加, value); }
  int sub(float value) { return addFun(SkillStruct::ParamFun::减, value); }
  int mul(float value) { return addFun(SkillStruct::ParamFun::乘, value); }
  int div(float value) { return addFun(SkillStruct::ParamFun::除, value); }
  // Changes the amount of operation `id`; an unknown id logs and changes nothing.
  void set(int id, float value);
  bool contains(int id) const { return id >= 0 && id < static_cast<int>(optList.size()); }
  // Removes every operation; ids start again at 0.
  void clear();

  std::string ToString() const;
  // Numeric format texts: "F2"/"N2" (fixed decimals), "0.00"/"#.##" (decimals after the point).
  std::string ToString(std::string_view format) const;

  const std::vector<Opt>& operations() const { return optList; }

 private:
  std::vector<Opt> optList;
  float _baseValue = 0;
  mutable float _value = 0;
  mutable bool bDirty = true;
};

inline float operator+(const ValueIterators& a, float b) { return a.value() + b; }
inline float operator+(float a, const ValueIterators& b) { return a + b.value(); }
inline float operator-(const ValueIterators& a, float b) { return a.value() - b; }
inline float operator-(float a, const ValueIterators& b) { return a - b.value(); }
inline float operator*(const ValueIterators& a, float b) { return a.value() * b; }
inline float operator*(float a, const ValueIterators& b) { return a * b.value(); }
inline float operator/(const ValueIterators& a, float b) { return a.value() / b; }
inline float operator/(float a, const ValueIterators& b) { return a / b.value(); }
inline float operator*(const ValueIterators& a, const ValueIterators& b) { return a.value() * b.value(); }
