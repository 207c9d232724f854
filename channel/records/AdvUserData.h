// The context of one ad request. Its JSON text travels in the userData of the SDK's ad records
// and comes back unchanged in the results, where it is read back to find the requesting point.
#pragma once

#include <optional>
#include <string>

#include "platform/codec/Fields.h"

struct AdvUserData {
  std::optional<std::string> advName;  // the ad point name
  std::optional<std::string> param;    // the caller's parameter; may be unset
  bool bClick = false;                 // set by a native-ad click

  // The JSON text: keys "advName", "param", "bClick" in this order, unset texts as null.
  std::string toText() const;
  // None (logged) when the text is unset, does not parse or does not fit.
  static std::optional<AdvUserData> fromText(const std::optional<std::string>& text);
};
GAME_FIELDS(AdvUserData, advName, param, bClick)
