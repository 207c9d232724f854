#include "platform/codec/Format.h"

#include "platform/core/Log.h"

namespace platform::codec {

void logFormatError(std::string_view text, const char* reason) {
  log::error(fmt::format("format text error: {} in \"{}\"", reason, text));
}

std::string formatTextList(std::string_view text, const std::vector<std::string>& args) {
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
