/*
 * Turns JSON text into a tree and back, with a nesting cap read from process-wide settings. The
 * parser feeds events to a builder that counts open arrays and objects and hands the events on to
 * nlohmann's tree builder. Both public parse functions share one routine that yields a tree or an
 * error text; one throws that text, the other drops it.
 */
#include "platform/codec/Json.h"

#include <fmt/format.h>

#include "platform/core/Frame.h"

namespace platform::codec {

namespace {

// Assigns into the existing object, so references already obtained from jsonSettings() see the
// defaults too.
const int kResetHook = registerResetHook("codec.json", [] { jsonSettings() = JsonSettings{}; });

// nlohmann's own tree builder behind a depth counter: the parser itself keeps its state on the
// heap, so stopping at the first level too deep bounds everything built from the text.
class DepthLimitedBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  DepthLimitedBuilder(Json& root, int maxDepth) : dom_(root, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  // The depth check comes first: when it fails, the tree builder never opens the container and the
  // false result stops the parse.
  bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
  bool key(Json::string_t& k) { return dom_.key(k); }
  bool end_object() {
    // Leaving a container gives its level back, so siblings do not add up: "[[],[]]" peaks at
    // depth 2.
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  bool enter() {
    // With maxDepth_ at 2, "[[1]]" reaches depth 2 and passes, while the third bracket of
    // "[[[1]]]" makes it 3 and fails.
    if (++depth_ <= maxDepth_) return true;
    error_ = fmt::format("JSON nested deeper than {} levels", maxDepth_);
    return false;
  }

  Dom dom_;
  int maxDepth_;
  int depth_ = 0;
  std::string error_;
};

// The tree, or the reason it could not be read.
std::optional<Json> parseLimited(std::string_view text, std::string& error) {
  Json root;
  DepthLimitedBuilder builder(root, jsonSettings().maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!ok) {
    error = builder.error().empty() ? std::string("malformed JSON") : builder.error();
    return std::nullopt;
  }
  return root;
}

}  // namespace

JsonSettings& jsonSettings() {
  static JsonSettings settings;
  (void)kResetHook;
  return settings;
}

Json parseJson(std::string_view text) {
  std::string error;
  auto j = parseLimited(text, error);
  if (!j) throw JsonError(error);
  // Moving out of the optional avoids copying the whole tree, which would recurse once per level.
  return std::move(*j);
}

std::optional<Json> tryParseJson(std::string_view text) {
  std::string error;
  return parseLimited(text, error);
}

std::string dumpJson(const Json& json, int indent) {
  return json.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

const char* jsonKindName(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    // Discarded values land here as well as binary ones.
    default: return "binary";
  }
}

}  // namespace platform::codec
