#include "platform/codec/Format.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::codec {

void logFormatError(std::string_view text, const char* reason) {
  log::error(fmt::format("format text error: {} in \"{}\"", reason, text));
}

bool checkFormatWidths(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;  // "{{" is a plain brace
      continue;
    }
    // The field up to its matching brace (a nested "{1}" counts as part of it).
    size_t end = i + 1;
    for (int depth = 1; end < text.size() && depth > 0; ++end) {
      if (text[end] == '{') ++depth;
      else if (text[end] == '}') --depth;
    }
    std::string_view field = text.substr(i + 1, end - i - 1);
    size_t colon = field.find(':');
    if (colon != std::string_view::npos && field.find('{', colon) != std::string_view::npos) {
      // "{0:{1}}" takes the width from an argument, which the cap below could not see.
      logFormatError(text, "a field width or precision taken from an argument");
      return false;
    }
    if (colon != std::string_view::npos) {
      // Every number of the spec is a width or a precision; a fill character is a single digit.
      // Counting saturates, so a long run of digits cannot overflow.
      long long run = -1;
      for (size_t k = colon + 1; k <= field.size(); ++k) {
        char c = k < field.size() ? field[k] : '\0';
        if (c >= '0' && c <= '9') {
          run = std::min(run < 0 ? c - '0' : run * 10 + (c - '0'), kMaxFormatWidth + 1);
        } else {
          if (run > kMaxFormatWidth) {
            logFormatError(text, fmt::format("a field width or precision above {}", kMaxFormatWidth).c_str());
            return false;
          }
          run = -1;
        }
      }
    }
    i = end - 1;
  }
  return true;
}

std::string formatTextList(std::string_view text, const std::vector<std::string>& args) {
  if (!checkFormatWidths(text)) return std::string(text);
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const auto& a : args) store.push_back(a);
  try {
    return fmt::vformat(fmt::string_view(text.data(), text.size()), store);
  } catch (const std::exception& e) {
    logFormatError(text, e.what());
    return std::string(text);
  }
}

}  // namespace platform::codec
