/*
 * Computes a stat by running its operations over the base value in the order they were added, and
 * formats the result as text. Changes only mark the cache dirty; the next value() call does the
 * work, and both ToString forms go through it.
 */
#include "framework/core/ValueIterators.h"

#include <cctype>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace {
constexpr const char* kDivideByZero = "被除数不能为0";
constexpr const char* kIdNotFound = "找不到id:";

// Decimals asked by a numeric format text, or -1 when it is not one we know.
int decimalsOf(std::string_view format) {
  if (format.empty()) return -1;
  char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  if (kind == 'F' || kind == 'N') {
    // A bare letter means two decimals.
    if (format.size() == 1) return 2;
    int n = 0;
    for (char c : format.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
      n = n * 10 + (c - '0');
      // The cap also keeps a long digit run from overflowing n.
      if (n > 20) return -1;
    }
    return n;
  }
  auto dot = format.find('.');
  for (char c : format)
    if (c != '0' && c != '#' && c != '.') return -1;
  // "0.00" has 4 characters with the point at 1, giving 2 decimals; "0" has no point and gives 0.
  return dot == std::string_view::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}
}  // namespace

void ValueIterators::setBaseValue(float v) {
  _baseValue = v;
  bDirty = true;
}

float ValueIterators::value() const {
  if (!bDirty) return _value;
  float result = _baseValue;
  // Order matters: base 10, add 5, multiply by 2 gives 30, but multiplying first gives 25.
  for (const auto& opt : optList) {
    switch (opt.fun) {
      case SkillStruct::ParamFun::加: result += opt.value; break;
      case SkillStruct::ParamFun::减: result -= opt.value; break;
      case SkillStruct::ParamFun::乘: result *= opt.value; break;
      case SkillStruct::ParamFun::除:
        // A zero divisor is logged and the step skipped, so the running result carries on
        // unchanged.
        if (opt.value == 0) platform::log::error(kDivideByZero);
        else result /= opt.value;
        break;
      // Discards the base and all earlier steps; later ones still apply.
      case SkillStruct::ParamFun::替换: result = opt.value; break;
      default: break;
    }
  }
  _value = result;
  bDirty = false;
  return _value;
}

int ValueIterators::addFun(SkillStruct::ParamFun fun, float value) {
  optList.push_back({fun, value});
  bDirty = true;
  return static_cast<int>(optList.size()) - 1;
}

void ValueIterators::set(int id, float value) {
  if (!contains(id)) {
    platform::log::error(std::string(kIdNotFound) + std::to_string(id));
    return;
  }
  // An equal amount keeps the cached result valid.
  if (optList[id].value == value) return;
  optList[id].value = value;
  bDirty = true;
}

void ValueIterators::clear() {
  optList.clear();
  bDirty = true;
}

std::string ValueIterators::ToString() const { return fmt::format("{}", value()); }

std::string ValueIterators::ToString(std::string_view format) const {
  int decimals = decimalsOf(format);
  if (decimals < 0) return ToString();
  return fmt::format("{:.{}f}", value(), decimals);
}
