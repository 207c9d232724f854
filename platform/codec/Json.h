// The one JSON tree of the game: nlohmann's ordered_json, so objects keep document order when
// walked and written. Parsing and writing helpers that never leak nlohmann's exception types.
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

// Parses a whole JSON text; throws JsonError with the parser's message when malformed.
Json parseJson(std::string_view text);
// As parseJson, but null when the text is malformed (nothing logged).
std::optional<Json> tryParseJson(std::string_view text);
// Compact text (indent < 0) or indented; invalid UTF-8 inside strings is replaced, never thrown.
std::string dumpJson(const Json& json, int indent = -1);
// "null", "boolean", "number", "string", "array" or "object" (integers and floats are numbers).
const char* jsonKindName(const Json& json);

}  // namespace codec
}  // namespace platform
