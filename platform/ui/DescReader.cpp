/*
 * Turns members of a JSON object into typed values, with a default for what can't be used. A keyed
 * read goes through find(), which treats missing and null alike, and then through a kind check;
 * whole, text and pair hand the found value to their Value counterparts, which callers can also
 * use directly. Failures meet in error(), which builds the line from where_ and prefix_. The
 * reader only points into the JSON, and sub() and element() make further readers with a longer
 * prefix.
 */
#include "platform/ui/DescReader.h"

#include <fmt/format.h>

#include "platform/codec/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

namespace {

// A static object, because readers keep a pointer to it beyond the call that asked for it.
const DescReader::Json& emptyObject() {
  static const DescReader::Json empty = DescReader::Json::object();
  return empty;
}

// The overload follows the argument's type: a bare const char* would convert to bool and print as
// true, so names are wrapped in std::string first.
std::string shown(float v) { return fmt::format("{}", v); }
std::string shown(int v) { return fmt::format("{}", v); }
std::string shown(bool v) { return v ? "true" : "false"; }
std::string shown(const std::string& v) { return fmt::format("\"{}\"", v); }
std::string shown(Vector2 v) { return fmt::format("[{}, {}]", v.x, v.y); }

}  // namespace

// A value of another kind is swapped for the shared empty object, so obj_ is never null and later
// lookups simply find nothing.
DescReader::DescReader(const Json& object, std::string where, std::string prefix)
    : obj_(object.is_object() ? &object : &emptyObject()), where_(std::move(where)), prefix_(std::move(prefix)) {}

DescReader DescReader::ofItem(const PackageItem& item) {
  std::string pkg = item.owner ? item.owner->name() : std::string("?");
  return DescReader(item.desc, fmt::format("UI package {}, item {}", pkg, item.name));
}

DescReader DescReader::ofChild(const PackageItem* owner, const Json& entry) {
  std::string where = owner ? fmt::format("UI package {}, item {}", owner->owner ? owner->owner->name() : "?",
                                          owner->name)
                            : std::string("UI object");
  auto name = entry.is_object() ? entry.find("name") : entry.end();
  if (entry.is_object() && name != entry.end() && name->is_string())
    where += ", child " + name->get<std::string>();
  return DescReader(entry, std::move(where));
}

const DescReader::Json* DescReader::find(std::string_view key) const {
  auto it = obj_->find(std::string(key));
  if (it == obj_->end() || it->is_null()) return nullptr;
  return &*it;
}

bool DescReader::has(std::string_view key) const { return find(key) != nullptr; }

void DescReader::error(std::string_view member, std::string_view why, std::string_view consequence) const {
  log::errorf("{}: member \"{}{}\": {}; {}", where_, prefix_, member, why, consequence);
}

float DescReader::number(std::string_view key, float def, float lo, float hi) const {
  const Json* v = find(key);
  if (!v) return def;
  float out = numberValue(*v, key, def);
  // Both ends of the range are allowed, and a value beyond them gives the default rather than the
  // nearest end: 1.5 with range 0..1 and default 0.2 reads as 0.2.
  if (out < lo || out > hi) {
    error(key, fmt::format("{} is outside {}..{}", out, lo, hi), "using " + shown(def));
    return def;
  }
  return out;
}

float DescReader::numberValue(const Json& v, std::string_view member, float def) const {
  float out = def;
  // An empty string from the codec means success. The kind is tested as well, so a value the codec
  // might convert without complaint still has to be a JSON number.
  if (std::string why = codec::readValueChecked(v, out); !why.empty() || !v.is_number()) {
    error(member, why.empty() ? fmt::format("expected a number, found {}", codec::jsonKindName(v)) : why,
          "using " + shown(def));
    return def;
  }
  return out;
}

double DescReader::real(std::string_view key, double def) const {
  const Json* v = find(key);
  if (!v) return def;
  if (!v->is_number()) {
    // The default is formatted directly: shown() has no overload for double, and the call would be
    // ambiguous between float, int and bool.
    error(key, fmt::format("expected a number, found {}", codec::jsonKindName(*v)), fmt::format("using {}", def));
    return def;
  }
  return v->get<double>();
}

int DescReader::whole(std::string_view key, int def, int lo, int hi) const {
  const Json* v = find(key);
  return v ? wholeValue(*v, key, def, lo, hi) : def;
}

int DescReader::wholeValue(const Json& v, std::string_view member, int def, int lo, int hi) const {
  int out = def;
  // why holds the first failure found, so a value gives one line at most; the range is tested only
  // after the read worked, when out holds the real value.
  std::string why = v.is_number() ? codec::readValueChecked(v, out)
                                  : fmt::format("expected a whole number, found {}", codec::jsonKindName(v));
  if (why.empty() && (out < lo || out > hi)) why = fmt::format("{} is outside {}..{}", out, lo, hi);
  if (!why.empty()) {
    error(member, why, "using " + shown(def));
    return def;
  }
  return out;
}

bool DescReader::flag(std::string_view key, bool def) const {
  const Json* v = find(key);
  if (!v) return def;
  if (!v->is_boolean()) {
    error(key, fmt::format("expected true or false, found {}", codec::jsonKindName(*v)), "using " + shown(def));
    return def;
  }
  return v->get<bool>();
}

std::string DescReader::text(std::string_view key, const std::string& def) const {
  const Json* v = find(key);
  return v ? textValue(*v, key, def) : def;
}

std::string DescReader::textValue(const Json& v, std::string_view member, const std::string& def) const {
  if (!v.is_string()) {
    error(member, fmt::format("expected a string, found {}", codec::jsonKindName(v)), "using " + shown(def));
    return def;
  }
  return v.get<std::string>();
}

Vector2 DescReader::pair(std::string_view key, Vector2 def) const {
  const Json* v = find(key);
  return v ? pairValue(*v, key, def) : def;
}

Vector2 DescReader::pairValue(const Json& v, std::string_view member, Vector2 def) const {
  float x = 0, y = 0;
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number() &&
      codec::readValueChecked(v[0], x).empty() && codec::readValueChecked(v[1], y).empty())
    return {x, y};
  error(member, "expected [x, y] of two numbers", "using " + shown(def));
  return def;
}

int DescReader::choiceOf(std::string_view key, const char* const* names, size_t count, int def) const {
  const Json* v = find(key);
  if (!v) return def;
  if (v->is_string()) {
    // Names match exactly, case included, and the result is the position in the list, so a caller
    // that casts it to an enum must keep both in the same order.
    for (size_t i = 0; i < count; ++i)
      if (v->get_ref<const std::string&>() == names[i]) return static_cast<int>(i);
  }
  std::string known;
  for (size_t i = 0; i < count; ++i) known += (i ? ", " : "") + std::string(names[i]);
  // A default outside the list, such as -1, has no name to print, so the line says "ignored" and
  // the caller gets that default back.
  error(key, v->is_string() ? fmt::format("\"{}\" is not one of {}", v->get<std::string>(), known)
                            : fmt::format("expected one of {}, found {}", known, codec::jsonKindName(*v)),
        def >= 0 && static_cast<size_t>(def) < count ? "using " + shown(std::string(names[def])) : "ignored");
  return def;
}

const DescReader::Json* DescReader::array(std::string_view key) const {
  const Json* v = find(key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    error(key, fmt::format("expected an array, found {}", codec::jsonKindName(*v)), "ignored");
    return nullptr;
  }
  return v;
}

const DescReader::Json* DescReader::object(std::string_view key) const {
  const Json* v = find(key);
  if (!v) return nullptr;
  if (!v->is_object()) {
    error(key, fmt::format("expected an object, found {}", codec::jsonKindName(*v)), "ignored");
    return nullptr;
  }
  return v;
}

DescReader DescReader::element(const Json& v, std::string_view name) const {
  // The prefix grows with depth: element(v, "children[2]") on a reader without a prefix reports a
  // bad "width" as "children[2].width".
  return DescReader(v, where_, prefix_ + std::string(name) + ".");
}

DescReader DescReader::sub(std::string_view key) const {
  const Json* v = object(key);
  // A missing member, or one of the wrong kind, still gives a usable reader whose reads yield
  // their defaults; object() has already logged the wrong kind.
  return DescReader(v ? *v : emptyObject(), where_, prefix_ + std::string(key) + ".");
}

}  // namespace platform::ui
