/*
 * Turns the context of an ad request into JSON text and back. fromText() catches parse and
 * conversion exceptions, so bad text gives a logged none, while unset text or a JSON null gives
 * none silently.
 */
#include "channel/records/AdvUserData.h"

#include "platform/core/Log.h"

std::string AdvUserData::toText() const { return platform::codec::toJsonText(*this); }

std::optional<AdvUserData> AdvUserData::fromText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  try {
    platform::Json tree = platform::codec::parseJson(*text);
    // "null" is no context at all, not an empty one.
    if (tree.is_null()) return std::nullopt;
    return platform::codec::fromJson<AdvUserData>(tree, {.strict = true});
  } catch (const std::exception& e) {
    platform::log::warning(std::string("AdvUserData: unreadable userData: ") + e.what());
    return std::nullopt;
  }
}
