// An item and a count, as rewards and tips pass them around.
#pragma once

#include <string>

struct ItemInfo {
  std::string itemId;
  int count = 0;
  std::string reason;
};
