// Checked reads of a UI package description, which is outside input for the UI code: a member of
// the wrong kind or out of its range gives one error line naming the package, the item (and the
// child) and the member, and the member's default; nothing throws. A missing or null member gives
// its default quietly.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform::ui {

struct PackageItem;

class DescReader {
 public:
  using Json = nlohmann::ordered_json;

  // `where` names the object for the error lines ("UI package main, item Panel_x, child cc_a").
  // The object must outlive the reader; a value that is not an object reads as empty.
  DescReader(const Json& object, std::string where, std::string prefix = {});
  // The description of a component item.
  static DescReader ofItem(const PackageItem& item);
  // A child entry of a component item.
  static DescReader ofChild(const PackageItem* owner, const Json& entry);

  const Json& json() const { return *obj_; }
  const std::string& where() const { return where_; }
  // Present and not null.
  bool has(std::string_view key) const;

  float number(std::string_view key, float def, float lo = -kFloatMax, float hi = kFloatMax) const;
  double real(std::string_view key, double def) const;  // double precision (bar values)
  int whole(std::string_view key, int def, int lo = INT_MIN, int hi = INT_MAX) const;
  bool flag(std::string_view key, bool def) const;
  std::string text(std::string_view key, const std::string& def = {}) const;
  // [x, y]; both must be numbers.
  Vector2 pair(std::string_view key, Vector2 def) const;
  // One of `names` (a text); anything else gives its line and `def`.
  template <size_t N>
  int choice(std::string_view key, const char* const (&names)[N], int def) const {
    return choiceOf(key, names, N, def);
  }
  // An array or object member: null when missing; an error line and null when of another kind.
  const Json* array(std::string_view key) const;
  const Json* object(std::string_view key) const;
  // The reader of an object member; its member names read "key.member".
  DescReader sub(std::string_view key) const;
  // The reader of an object that is an element of one of our members ("children[2]"); its member
  // names read "<name>.member".
  DescReader element(const Json& v, std::string_view name) const;

  // Checked reads of values that are not members of this object (array elements, map values),
  // named `member` in the error line.
  float numberValue(const Json& v, std::string_view member, float def) const;
  int wholeValue(const Json& v, std::string_view member, int def, int lo = INT_MIN, int hi = INT_MAX) const;
  std::string textValue(const Json& v, std::string_view member, const std::string& def = {}) const;
  Vector2 pairValue(const Json& v, std::string_view member, Vector2 def) const;

  // "<where>: member "<prefix><member>": <why>; <consequence>".
  void error(std::string_view member, std::string_view why, std::string_view consequence) const;

  static constexpr float kFloatMax = 3.4028234e38f;

 private:
  int choiceOf(std::string_view key, const char* const* names, size_t count, int def) const;
  const Json* find(std::string_view key) const;

  const Json* obj_;
  std::string where_;
  std::string prefix_;
};

}  // namespace platform::ui
