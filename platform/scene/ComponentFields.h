// Reading a component's prefab fields (Component::setFields): each helper keeps `value` when the
// member is missing or of another kind, so a malformed row never throws and never half-applies a
// value. Colours are [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)"; vectors are [x, y(, z)].
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform::fields {

using Json = nlohmann::ordered_json;

inline const Json* member(const Json& j, const char* name) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

inline bool read(const Json& j, const char* name, bool& value) {
  const Json* m = member(j, name);
  if (!m || !m->is_boolean()) return false;
  value = m->get<bool>();
  return true;
}

inline bool read(const Json& j, const char* name, int& value) {
  const Json* m = member(j, name);
  if (!m || !m->is_number_integer()) return false;
  value = m->get<int>();
  return true;
}

inline bool read(const Json& j, const char* name, float& value) {
  const Json* m = member(j, name);
  if (!m || !m->is_number()) return false;
  value = m->get<float>();
  return true;
}

inline bool read(const Json& j, const char* name, std::string& value) {
  const Json* m = member(j, name);
  if (!m || !m->is_string()) return false;
  value = m->get<std::string>();
  return true;
}

// [x, y] (a third number is ignored).
inline bool toVector2(const Json& m, Vector2& value) {
  if (!m.is_array() || m.size() < 2 || !m[0].is_number() || !m[1].is_number()) return false;
  value = {m[0].get<float>(), m[1].get<float>()};
  return true;
}

inline bool read(const Json& j, const char* name, Vector2& value) {
  const Json* m = member(j, name);
  return m && toVector2(*m, value);
}

inline bool read(const Json& j, const char* name, Vector3& value) {
  const Json* m = member(j, name);
  Vector2 xy;
  if (!m || !toVector2(*m, xy)) return false;
  value = {xy.x, xy.y, m->size() > 2 && (*m)[2].is_number() ? (*m)[2].get<float>() : 0.0f};
  return true;
}

// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out); false for anything else.
inline bool parseHtmlColor(const std::string& text, Color& value) {
  std::string s = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  if (s.size() != 6 && s.size() != 8) return false;
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = hex(s[i]), lo = hex(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  value = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

inline bool toColor(const Json& m, Color& value) {
  if (m.is_string()) return parseHtmlColor(m.get<std::string>(), value);
  if (!m.is_array() || m.size() < 3) return false;
  for (size_t i = 0; i < m.size() && i < 4; ++i)
    if (!m[i].is_number()) return false;
  value = {m[0].get<float>(), m[1].get<float>(), m[2].get<float>(), m.size() > 3 ? m[3].get<float>() : 1.0f};
  return true;
}

inline bool read(const Json& j, const char* name, Color& value) {
  const Json* m = member(j, name);
  return m && toColor(*m, value);
}

}  // namespace platform::fields
