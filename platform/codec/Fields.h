// Declare-once field lists for plain records (configuration rows, save records, SDK commands).
// One line after the struct gives JSON reading and writing and access to members by name:
//
//   namespace db_d {
//   struct item_db { std::string id; std::string name; int price = 0; std::vector<int> tags; };
//   GAME_FIELDS(item_db, id, name, price, tags)
//   }
//
// Rules:
// - Write GAME_FIELDS in the struct's own namespace (it defines free functions found by
//   argument-dependent lookup), after the struct, listing public data members; static members
//   may be listed too (they are read and written through any instance).
// - The member names are the JSON keys; writing follows the order of the list.
// - Member types: bool, any integer type, enums (as their integer), float, double, std::string,
//   std::optional<X> (null when unset: the way to declare a nullable text), platform::Json (kept
//   as a raw tree), std::vector<X>, std::map<std::string, X>, platform::codec::OrderedMap<X> (an
//   object that keeps its document's key order), and other records with a field list.
// - Reading: a missing key keeps the member's current (default) value; keys the record lacks
//   are ignored; a value of the wrong JSON kind throws FieldError naming the member path
//   ("rows[2].price"). A JSON null clears a text, list or map, resets an optional and keeps a
//   number, bool or nested record as it is. ReadOptions::strict (for SDK records) also refuses
//   null for numbers and bools and a fractional-free float (5.0) for a whole-number member.
// - The macro also defines nlohmann's to_json/from_json, so `Json j = row;` and
//   `j.get<item_db>()` work too (reading with the default options).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace platform::codec {

struct ReadOptions {
  // Refuse null for numbers and bools, and floats for whole-number members.
  bool strict = false;
  // When set, each mismatch is appended here (with its member path) and reading goes on,
  // leaving that member unchanged; nothing is thrown. Used by the content validator.
  std::vector<std::string>* problems = nullptr;
};

// A text-keyed map that keeps the order its keys came in (lookups by key are linear).
template <class X>
using OrderedMap = nlohmann::ordered_map<std::string, X>;

// A JSON value that does not fit its member. what() reads "<member path>: <reason>".
class FieldError : public JsonError {
 public:
  FieldError(std::string member, const std::string& reason)
      : JsonError((member.empty() ? std::string("(root)") : member) + ": " + reason),
        member_(std::move(member)) {}
  const std::string& member() const { return member_; }

 private:
  std::string member_;
};

// Anchor for the unqualified call below; the real overloads come from GAME_FIELDS via ADL.
void gameVisitFields() = delete;

namespace detail {
struct NoopVisitor {
  template <class M>
  void operator()(std::string_view, M&) const {}
};
template <class T> struct IsVector : std::false_type {};
template <class X, class A> struct IsVector<std::vector<X, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class X, class C, class A>
struct IsStringMap<std::map<std::string, X, C, A>> : std::true_type {};
template <class X, class C, class A>
struct IsStringMap<nlohmann::ordered_map<std::string, X, C, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class X> struct IsOptional<std::optional<X>> : std::true_type {};
}  // namespace detail

// A type with a GAME_FIELDS list.
template <class T>
concept Record = requires(T& t) { gameVisitFields(t, detail::NoopVisitor{}); };

// Calls visit(std::string_view name, Member& member) for each listed member, in list order.
template <Record T, class V>
void forEachField(T& obj, V&& visit) {
  gameVisitFields(obj, visit);
}

// A short name of a member type for messages ("int", "float", "string", "list", ...).
template <class T>
constexpr const char* typeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, int>) return "int";
  else if constexpr (std::is_same_v<T, int64_t>) return "int64";
  else if constexpr (std::is_enum_v<T>) return "enum";
  else if constexpr (std::is_integral_v<T>) return "integer";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, Json>) return "json";
  else if constexpr (detail::IsOptional<T>::value) return "optional";
  else if constexpr (detail::IsVector<T>::value) return "list";
  else if constexpr (detail::IsStringMap<T>::value) return "map";
  else if constexpr (Record<T>) return "record";
  else return "unknown";
}

namespace detail {

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
inline double widenFloat(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

class Reader {
 public:
  explicit Reader(const ReadOptions& options) : options_(options) {}

  template <class T>
  void read(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, Json>) {
      out = j;
    } else if constexpr (IsOptional<T>::value) {
      if (j.is_null()) {
        out.reset();
      } else {
        typename T::value_type v{};
        int before = failures_;
        read(j, v);
        if (failures_ == before) out = std::move(v);
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) out = j.get<bool>();
      else if (!j.is_null() || options_.strict) mismatch("true or false", j);
    } else if constexpr (std::is_enum_v<T>) {
      auto raw = static_cast<std::underlying_type_t<T>>(out);
      readWhole(j, raw);
      out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
      readWhole(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (j.is_number()) {
        double d = j.get<double>();
        // A double past the float range has no float value (1e300 into a float member).
        if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
          return fail(fmt::format("{} is out of range for {}", d, typeName<T>()));
        out = static_cast<T>(d);
      } else if (!j.is_null() || options_.strict) {
        mismatch("a number", j);
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) out = j.get_ref<const std::string&>();
      else if (j.is_null()) out.clear();
      else mismatch("a string", j);
    } else if constexpr (IsVector<T>::value) {
      if (j.is_null()) {
        out.clear();
      } else if (!j.is_array()) {
        mismatch("an array", j);
      } else {
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
          size_t mark = path_.size();
          path_ += fmt::format("[{}]", i);
          typename T::value_type v{};
          read(j[i], v);
          out.push_back(std::move(v));
          path_.resize(mark);
        }
      }
    } else if constexpr (IsStringMap<T>::value) {
      if (j.is_null()) {
        out.clear();
      } else if (!j.is_object()) {
        mismatch("an object", j);
      } else {
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
          size_t mark = path_.size();
          path_ += "[" + it.key() + "]";
          typename T::mapped_type v{};
          read(it.value(), v);
          out[it.key()] = std::move(v);
          path_.resize(mark);
        }
      }
    } else if constexpr (Record<T>) {
      if (j.is_null()) return;
      if (!j.is_object()) return mismatch("an object", j);
      forEachField(out, [&](std::string_view name, auto& member) {
        auto it = j.find(std::string(name));
        if (it == j.end()) return;
        size_t mark = path_.size();
        if (!path_.empty()) path_ += '.';
        path_ += name;
        read(*it, member);
        path_.resize(mark);
      });
    } else {
      static_assert(sizeof(T) == 0, "member type not supported by GAME_FIELDS");
    }
  }

  // Names the value being read (a by-name overwrite starts at its member).
  void setPath(std::string_view path) { path_ = path; }
  // Mismatches recorded so far (only with a problems sink; otherwise the first one throws).
  int failures() const { return failures_; }

 private:
  template <class T>
  void readWhole(const Json& j, T& out) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(L::max())) return fail(fmt::format("{} is out of range for {}", v, typeName<T>()));
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      if ((L::is_signed && v < static_cast<int64_t>(L::min())) ||
          (!L::is_signed && v < 0) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())))
        return fail(fmt::format("{} is out of range for {}", v, typeName<T>()));
      out = static_cast<T>(v);
    } else if (j.is_number_float() && !options_.strict) {
      double d = j.get<double>();
      if (!std::isfinite(d) || d != std::trunc(d))
        return fail(fmt::format("{} is not a whole number for {}", d, typeName<T>()));
      // L::max() rounds up to 2^digits as a double, so the upper bound is that power, excluded.
      if (d < static_cast<double>(L::min()) || d >= std::ldexp(1.0, L::digits))
        return fail(fmt::format("{} is out of range for {}", d, typeName<T>()));
      out = static_cast<T>(d);
    } else if (!j.is_null() || options_.strict) {
      mismatch("a whole number", j);
    }
  }

  void mismatch(const char* expected, const Json& found) {
    fail(fmt::format("expected {}, found {}", expected, jsonKindName(found)));
  }
  void fail(const std::string& reason) {
    if (!options_.problems) throw FieldError(path_, reason);
    options_.problems->push_back((path_.empty() ? std::string("(root)") : path_) + ": " + reason);
    ++failures_;
  }

  const ReadOptions& options_;
  std::string path_;
  int failures_ = 0;
};

template <class T>
Json write(const T& v) {
  if constexpr (std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (IsOptional<T>::value) {
    return v ? write(*v) : Json(nullptr);
  } else if constexpr (std::is_same_v<T, bool>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(widenFloat(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(v);
  } else if constexpr (IsVector<T>::value) {
    Json arr = Json::array();
    if constexpr (std::is_same_v<typename T::value_type, bool>) {
      for (bool b : v) arr.push_back(Json(b));
    } else {
      for (const auto& item : v) arr.push_back(write(item));
    }
    return arr;
  } else if constexpr (IsStringMap<T>::value) {
    Json obj = Json::object();
    for (const auto& [key, item] : v) obj[key] = write(item);
    return obj;
  } else if constexpr (Record<T>) {
    Json obj = Json::object();
    forEachField(v, [&](std::string_view name, const auto& member) { obj[std::string(name)] = write(member); });
    return obj;
  } else {
    static_assert(sizeof(T) == 0, "member type not supported by GAME_FIELDS");
  }
}

}  // namespace detail

// ---- JSON reading and writing ----------------------------------------------------------------

// Fills `out` from `json` by the rules above; throws FieldError on the first mismatch (unless
// options.problems collects them).
template <class T>
void readJson(const Json& json, T& out, const ReadOptions& options = {}) {
  detail::Reader reader(options);
  reader.read(json, out);
}

// Reads one value (a member of an outside document) into `out` by the same rules, never
// throwing: on a mismatch `out` keeps its value and the reason is returned ("expected a number,
// found string", "1e+10 is out of range for int"); "" when it was read.
template <class T>
std::string readValueChecked(const Json& json, T& out) {
  std::vector<std::string> problems;
  ReadOptions options;
  options.problems = &problems;
  T value = out;
  detail::Reader reader(options);
  reader.read(json, value);
  if (problems.empty()) {
    out = std::move(value);
    return {};
  }
  constexpr std::string_view kRoot = "(root): ";
  std::string_view why = problems.front();
  if (why.substr(0, kRoot.size()) == kRoot) why.remove_prefix(kRoot.size());
  return std::string(why);
}

template <class T>
T fromJson(const Json& json, const ReadOptions& options = {}) {
  T out{};
  readJson(json, out, options);
  return out;
}

// Parses the text and reads it into a fresh T; throws JsonError (malformed) or FieldError.
template <class T>
T fromJsonText(std::string_view text, const ReadOptions& options = {}) {
  return fromJson<T>(parseJson(text), options);
}

// Records become objects with their members in list order; unset optionals become null.
template <class T>
Json toJson(const T& value) {
  return detail::write(value);
}

template <class T>
std::string toJsonText(const T& value, int indent = -1) {
  return dumpJson(toJson(value), indent);
}

// ---- Access by member name -------------------------------------------------------------------

// Whether T lists a member of that name (false for an empty name).
template <Record T>
bool containField(std::string_view name) {
  if (name.empty()) return false;
  static const T probe{};
  bool found = false;
  forEachField(probe, [&](std::string_view n, const auto&) { found = found || n == name; });
  return found;
}

// Logs "getFieldValue error:<reason>" (the engine's line for a failed by-name read).
void logFieldValueError(const std::string& reason);

// The member of that name as a V. An empty or unknown name gives V{} silently; a member of
// another type than V gives V{} and logs "getFieldValue error:...". A nullable text reads as
// a plain text ("" when unset).
template <class V, Record T>
V getFieldValue(const T& obj, std::string_view name) {
  V result{};
  if (name.empty()) return result;
  bool found = false;
  forEachField(obj, [&](std::string_view n, const auto& member) {
    if (found || n != name) return;
    found = true;
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_same_v<M, V>) {
      result = member;
    } else if constexpr (std::is_same_v<V, std::string> && std::is_same_v<M, std::optional<std::string>>) {
      result = member.value_or(std::string());
    } else {
      logFieldValueError(fmt::format("member '{}' is {}, not {}", n, typeName<M>(), typeName<V>()));
    }
  });
  return result;
}

// A class-wide (static) member read through a default instance.
template <Record T, class V>
V getStaticFieldValue(std::string_view name) {
  static const T probe{};
  return getFieldValue<V>(probe, name);
}

template <Record T>
int getIntField(const T& obj, std::string_view name) {
  return getFieldValue<int>(obj, name);
}

template <Record T>
std::string getStringField(const T& obj, std::string_view name) {
  return getFieldValue<std::string>(obj, name);
}

// Sets the member of that name from a JSON value by the reading rules. False when T has no such
// member; throws FieldError on a wrong kind (unless options.problems collects it).
template <Record T>
bool setFieldFromJson(T& obj, std::string_view name, const Json& value, const ReadOptions& options = {}) {
  bool found = false;
  forEachField(obj, [&](std::string_view n, auto& member) {
    if (found || n != name) return;
    found = true;
    detail::Reader reader(options);
    reader.setPath(n);
    reader.read(value, member);
  });
  return found;
}

// A new Dest whose members are copied from the same-named members of `src`; members without a
// namesake keep their defaults. Throws FieldError when namesakes differ in type.
template <Record Dest, Record Src>
Dest convertType(const Src& src) {
  Dest dest{};
  forEachField(dest, [&](std::string_view name, auto& to) {
    bool done = false;
    forEachField(src, [&](std::string_view srcName, const auto& from) {
      if (done || srcName != name) return;
      done = true;
      using D = std::remove_cvref_t<decltype(to)>;
      using S = std::remove_cvref_t<decltype(from)>;
      if constexpr (std::is_same_v<D, S>) to = from;
      else throw FieldError(std::string(name), fmt::format("cannot copy {} into {}", typeName<S>(), typeName<D>()));
    });
  });
  return dest;
}

}  // namespace platform::codec

// ---- The macro -------------------------------------------------------------------------------

#define GAME_FIELDS_PARENS ()
#define GAME_FIELDS_EXPAND(...) GAME_FIELDS_EXPAND4(GAME_FIELDS_EXPAND4(GAME_FIELDS_EXPAND4(GAME_FIELDS_EXPAND4(__VA_ARGS__))))
#define GAME_FIELDS_EXPAND4(...) GAME_FIELDS_EXPAND3(GAME_FIELDS_EXPAND3(GAME_FIELDS_EXPAND3(GAME_FIELDS_EXPAND3(__VA_ARGS__))))
#define GAME_FIELDS_EXPAND3(...) GAME_FIELDS_EXPAND2(GAME_FIELDS_EXPAND2(GAME_FIELDS_EXPAND2(GAME_FIELDS_EXPAND2(__VA_ARGS__))))
#define GAME_FIELDS_EXPAND2(...) GAME_FIELDS_EXPAND1(GAME_FIELDS_EXPAND1(GAME_FIELDS_EXPAND1(GAME_FIELDS_EXPAND1(__VA_ARGS__))))
#define GAME_FIELDS_EXPAND1(...) __VA_ARGS__
#define GAME_FIELDS_FOR_EACH(m, ...) __VA_OPT__(GAME_FIELDS_EXPAND(GAME_FIELDS_FOR_EACH_HELPER(m, __VA_ARGS__)))
#define GAME_FIELDS_FOR_EACH_HELPER(m, a1, ...) m(a1) __VA_OPT__(GAME_FIELDS_FOR_EACH_AGAIN GAME_FIELDS_PARENS(m, __VA_ARGS__))
#define GAME_FIELDS_FOR_EACH_AGAIN() GAME_FIELDS_FOR_EACH_HELPER
#define GAME_FIELDS_VISIT_ONE(f) gfVisit(std::string_view(#f), gfSelf.f);

// GAME_FIELDS(Type, member, member, ...): see the top of this file. Up to about 300 members.
#define GAME_FIELDS(Type, ...)                                                              \
  template <class GfSelf, class GfVisitor>                                                  \
    requires std::is_same_v<std::remove_const_t<GfSelf>, Type>                              \
  inline void gameVisitFields(GfSelf& gfSelf, GfVisitor&& gfVisit) {                        \
    (void)gfSelf;                                                                           \
    (void)gfVisit;                                                                          \
    GAME_FIELDS_FOR_EACH(GAME_FIELDS_VISIT_ONE, __VA_ARGS__)                                \
  }                                                                                         \
  [[maybe_unused]] inline void to_json(::platform::Json& gfJson, const Type& gfValue) {     \
    gfJson = ::platform::codec::toJson(gfValue);                                            \
  }                                                                                         \
  [[maybe_unused]] inline void from_json(const ::platform::Json& gfJson, Type& gfValue) {   \
    ::platform::codec::readJson(gfJson, gfValue);                                           \
  }
