// The "{0}" format texts (the configuration's and the language texts, filled with run-time
// arguments) and the URL encodings of queries and forms: a text either fills or comes back as it
// is, and an encoding holds only unreserved characters and %XX.
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/codec/Format.h"
#include "platform/net/Http.h"

namespace {
bool encoded(const std::string& s, bool allowPairs) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') continue;
    if (allowPairs && (c == '=' || c == '&')) continue;
    if (c != '%' || i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
      return false;
    i += 2;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::string text(fuzz::text(data, size));
  platform::codec::formatTextList(text, {"7", "coin", ""});
  platform::codec::formatText(text, 3, 2.5, "x");
  platform::codec::formatText(text);

  std::string enc = platform::net::percentEncode(text);
  if (!encoded(enc, false)) fuzz::fail("percent encoding left a reserved character");
  size_t eq = text.find('=');
  platform::net::QueryMap query{{text.substr(0, eq), eq == std::string::npos ? "" : text.substr(eq + 1)}, {"k", text}};
  if (!encoded(platform::net::formEncode(query), true)) fuzz::fail("form encoding left a reserved character");
  platform::net::buildQueryUrl("http://127.0.0.1/q", query);
  return 0;
}
