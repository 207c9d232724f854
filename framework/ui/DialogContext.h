// What the yes/no dialog asks: its texts (empty or absent keeps the text of the UI item) and the
// actions of its buttons. A dialog without onNo shows no "no" button.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct DialogContext {
  std::optional<std::string> title;
  std::optional<std::string> desc;
  std::optional<std::string> yesText;
  std::optional<std::string> noText;
  std::function<void()> onYes;
  std::function<void()> onNo;
  // Runs when the dialog went away without yes or no (close button, or closed by code).
  std::function<void()> onClose;
};
