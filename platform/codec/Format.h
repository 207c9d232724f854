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

// Logs "format text error: <reason> in \"<text>\"".
void logFormatError(std::string_view text, const char* reason);

template <class... A>
std::string formatText(std::string_view text, const A&... args) {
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
