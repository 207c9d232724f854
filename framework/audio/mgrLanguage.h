// The interface language and the translation of text ids through the language table. A component
// of the persistent entry object whose state and operations are static.
#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"

enum class Language { Chinese = 0, English = 1, FanTi = 2 };

class mgrLanguage : public platform::Component {
 public:
  static inline Language language = Language::Chinese;

  // "zh-cn" Chinese; "zhtw" or "zh-tw" FanTi; anything else, also none, English (case counts).
  static void setLanguage(const std::optional<std::string>& code);
  // The row's text in the current language (an empty text stays empty); the id itself when there
  // is no row, or before the tables are loaded.
  static std::string get(const std::string& id);

  static void resetForTests();
};
