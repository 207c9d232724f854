// The system's "{0}"-style message texts ("Buy {0} Success!", "can't find data in ... [{0}]"),
// filled through fmt. Texts may come from the configuration, so a malformed text or a
// placeholder without an argument is logged and the text is returned unfilled, never thrown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/args.h>
#include <fmt/format.h>

namespace platform::codec {

// Widest field width or precision a text may ask for: "{0:>1000000000}" would build a string of
// a gigabyte.
inline constexpr long long kMaxFormatWidth = 1000;

// Logs "format text error: <reason> in \"<text>\"".
void logFormatError(std::string_view text, const char* reason);
// False (logged like a malformed text) when a field of the text asks for a width or precision
// above kMaxFormatWidth.
bool checkFormatWidths(std::string_view text);

template <class... A>
std::string formatText(std::string_view text, const A&... args) {
  if (!checkFormatWidths(text)) return std::string(text);
  try {
    return fmt::vformat(fmt::string_view(text.data(), text.size()), fmt::make_format_args(args...));
  } catch (const std::exception& e) {
    logFormatError(text, e.what());
    return std::string(text);
  }
}

// The same with arguments known only at run time (language texts with parameters).
std::string formatTextList(std::string_view text, const std::vector<std::string>& args);

}  // namespace platform::codec
