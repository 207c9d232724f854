// The one JSON tree of the game: nlohmann's ordered_json, so objects keep document order when
// walked and written. Parsing and writing helpers that never leak nlohmann's exception types.
// Every text the game reads passes through parseJson or tryParseJson, which refuse nesting deeper
// than the depth setting: copying or writing a tree recurses once per level, so a hostile text of
// 100,000 brackets would otherwise end the process when the tree is copied or dumped.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

// Malformed JSON text, or a value that does not fit the record it is read into.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace codec {

inline constexpr int kDefaultMaxJsonDepth = 512;

struct JsonSettings {
  // Deepest nesting of arrays and objects a parsed text may have (the top value is level 1).
  int maxDepth = kDefaultMaxJsonDepth;
};
// The process-wide settings (tests reset them to the defaults).
JsonSettings& jsonSettings();

// Parses a whole JSON text; throws JsonError with the parser's message when malformed or nested
// deeper than jsonSettings().maxDepth.
Json parseJson(std::string_view text);
// As parseJson, but null when the text is malformed or too deep (nothing logged).
std::optional<Json> tryParseJson(std::string_view text);
// Compact text (indent < 0) or indented; invalid UTF-8 inside strings is replaced, never thrown.
std::string dumpJson(const Json& json, int indent = -1);
// "null", "boolean", "number", "string", "array" or "object" (integers and floats are numbers).
const char* jsonKindName(const Json& json);

}  // namespace codec
}  // namespace platform
