/*
 * Builds the table from field names to storage out of the one macro list, so declarations, table
 * and reset cannot drift apart. Lookups by name walk that table and hand back pointers to the live
 * statics, so a write through one is seen at once by code that reads the field directly. A reset
 * assigns the built-in expressions again in place, which keeps those pointers valid.
 */
#include "framework/data/vex_db.h"

#include "platform/codec/Fields.h"
#include "platform/core/Frame.h"

namespace db {

namespace {

// There is no general definition, so a row of a type without a specialization below fails to build
// instead of getting a wrong tag.
template <class T>
constexpr vex_db::FieldType fieldTypeOf();
template <> constexpr vex_db::FieldType fieldTypeOf<int>() { return vex_db::FieldType::Int; }
template <> constexpr vex_db::FieldType fieldTypeOf<float>() { return vex_db::FieldType::Float; }
template <> constexpr vex_db::FieldType fieldTypeOf<std::string>() { return vex_db::FieldType::String; }
template <> constexpr vex_db::FieldType fieldTypeOf<bool>() { return vex_db::FieldType::Bool; }
template <> constexpr vex_db::FieldType fieldTypeOf<vex_db::Ints>() { return vex_db::FieldType::IntList; }
template <> constexpr vex_db::FieldType fieldTypeOf<vex_db::Strings>() { return vex_db::FieldType::StringList; }

const int kResetHook = platform::registerResetHook("vex_db", [] { vex_db::resetToDefaults(); });

}  // namespace

const char* vex_db::Field::typeName() const {
  switch (type) {
    case FieldType::Int: return "int";
    case FieldType::Float: return "float";
    case FieldType::String: return "string";
    case FieldType::Bool: return "bool";
    case FieldType::IntList: return "int[]";
    case FieldType::StringList: return "string[]";
  }
  return "unknown";
}

platform::Json vex_db::Field::toJson() const {
  return std::visit([](auto* p) { return platform::codec::toJson(*p); }, value);
}

const std::vector<vex_db::Field>& vex_db::fields() {
  (void)kResetHook;
  using Ints = vex_db::Ints;
  using Strings = vex_db::Strings;
  static const std::vector<Field> table = {
#define VEX_DB_FIELD(type, name, value) {#name, fieldTypeOf<type>(), Accessor(&vex_db::name)},
      VEX_DB_FIELDS(VEX_DB_FIELD)
#undef VEX_DB_FIELD
  };
  return table;
}

const vex_db::Field* vex_db::findField(std::string_view name) {
  for (const auto& f : fields())
    if (f.name == name) return &f;
  return nullptr;
}

vex_db::Ints* vex_db::intList(std::string_view name) {
  const Field* f = findField(name);
  if (!f) return nullptr;
  // get_if answers null when the field holds another type, so "gold_rain_cd", an int, gives null
  // just like an unknown name.
  auto* const* list = std::get_if<Ints*>(&f->value);
  return list ? *list : nullptr;
}

void vex_db::resetToDefaults() {
#define VEX_DB_RESET(type, name, value) name = value;
  VEX_DB_FIELDS(VEX_DB_RESET)
#undef VEX_DB_RESET
}

}  // namespace db
