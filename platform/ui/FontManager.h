// Dynamic fonts known to the UI by name (text fields name their font; UIConfig::defaultFont is
// used when they name none).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace platform::ui {

class FontManager {
 public:
  // A later font of the same name replaces the earlier one.
  static void registerFont(const std::string& name, std::shared_ptr<platform::Object> font);
  // Null when no font of that name is registered.
  static std::shared_ptr<platform::Object> getFont(const std::string& name);
  static void resetForTests();
};

}  // namespace platform::ui
