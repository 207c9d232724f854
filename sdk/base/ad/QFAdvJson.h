// Readers of the show list's per-index arrays ("argWeightsData", "loadTypes", "tidWeights",
// "subAids"). A whole number counts only when it fits an int, as with the SDK's other readers
// (QFTools::asInt).
#pragma once

#include "platform/codec/Json.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

// Element i of a JSON array when it is such a whole number; else def.
inline int intElement(const platform::Json& array, size_t i, int def) {
  if (!array.is_array() || i >= array.size()) return def;
  return Tools::QFTools::asInt(array[i]).value_or(def);
}

// The member when it is an array, else an empty array.
inline platform::Json arrayMember(const platform::Json& object, const char* key) {
  if (!object.is_object()) return platform::Json::array();
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : platform::Json::array();
}

}  // namespace QFSDK::Base::Ad
