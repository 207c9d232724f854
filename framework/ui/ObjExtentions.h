// Small shortcuts the screens use everywhere.
#pragma once

#include <string>

class ObjExtentions {
 public:
  // The text of a language id in the current language (the id itself when it has none).
  static std::string Lang(const std::string& id);
};
