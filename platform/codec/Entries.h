// Reading a stored value entry by entry, so that one entry that does not fit loses only itself.
#pragma once

#include <string>
#include <vector>

#include "platform/codec/Fields.h"

namespace platform::codec {

// One entry of a value read entry by entry that did not fit: its key (a map key, a list
// position, a member name; "" for the value as a whole) and the reason.
struct EntryProblem {
  std::string entry;
  std::string reason;
};

// Reads a stored value entry by entry, so one bad entry costs only itself. A map keeps the
// entries that read and drops the others; a list keeps the items that read, in order; a record
// reads member by member, a member that does not fit keeping its value in `out`. Any other type,
// and a value of the wrong kind as a whole, is read as one ("" entry) and leaves `out` as it is.
// A null value leaves `out` as it is and is no problem.
template <class T>
std::vector<EntryProblem> readEntriesChecked(const Json& json, T& out) {
  std::vector<EntryProblem> problems;
  if (json.is_null()) return problems;
  auto whole = [&](const char* expected) {
    problems.push_back({"", fmt::format("expected {}, found {}", expected, jsonKindName(json))});
  };
  if constexpr (detail::IsStringMap<T>::value) {
    if (!json.is_object()) {
      whole("an object");
      return problems;
    }
    T read;
    for (auto it = json.begin(); it != json.end(); ++it) {
      typename T::mapped_type v{};
      if (std::string why = readValueChecked(it.value(), v); !why.empty())
        problems.push_back({it.key(), std::move(why)});
      else
        read[it.key()] = std::move(v);
    }
    out = std::move(read);
  } else if constexpr (detail::IsVector<T>::value) {
    if (!json.is_array()) {
      whole("an array");
      return problems;
    }
    T read;
    for (size_t i = 0; i < json.size(); ++i) {
      typename T::value_type v{};
      if (std::string why = readValueChecked(json[i], v); !why.empty())
        problems.push_back({std::to_string(i), std::move(why)});
      else
        read.push_back(std::move(v));
    }
    out = std::move(read);
  } else if constexpr (Record<T>) {
    if (!json.is_object()) {
      whole("an object");
      return problems;
    }
    forEachField(out, [&](std::string_view name, auto& member) {
      auto it = json.find(std::string(name));
      if (it == json.end()) return;
      if (std::string why = readValueChecked(*it, member); !why.empty())
        problems.push_back({std::string(name), std::move(why)});
    });
  } else {
    if (std::string why = readValueChecked(json, out); !why.empty()) problems.push_back({"", std::move(why)});
  }
  return problems;
}

}  // namespace platform::codec
