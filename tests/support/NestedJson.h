// JSON texts nested to a given depth, for the readers' nesting limit.
#pragma once

#include <string>

namespace testing_support {

// "[[...[]...]]" with `levels` arrays.
inline std::string nestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// {"a":{"a":...{"a":0}...}} with `levels` objects.
inline std::string nestedObjects(int levels) {
  std::string s;
  s.reserve(static_cast<size_t>(levels) * 6 + 1);
  for (int i = 0; i < levels; ++i) s += "{\"a\":";
  s += '0';
  s += std::string(levels, '}');
  return s;
}

}  // namespace testing_support
