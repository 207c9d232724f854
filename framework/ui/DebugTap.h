// The hidden developer node of the settings and pause screens: each screen counts the taps on it
// from its opening, and the tap that reaches debugTapCount opens the developer panel. The panel
// belongs to the developer tools, which install the opener.
#pragma once

#include <functional>

namespace platform::ui {
class GObject;
}

class DebugTap {
 public:
  static constexpr int debugTapCount = 5;
  static constexpr const char* kNoPanelLog = "developer panel is not installed; tap ignored";

  // Opens the developer panel as a single instance; unset, the last tap is logged and ignored.
  static inline std::function<void()> openDebugMain;

  DebugTap() = default;
  // attach() binds a click to this object: it stays where its screen holds it.
  DebugTap(const DebugTap&) = delete;
  DebugTap& operator=(const DebugTap&) = delete;

  // Starts the count at 0 and counts every click on the node; `opened` runs after the panel has
  // opened (the screen closes itself there).
  void attach(platform::ui::GObject* node, std::function<void()> opened);
  // Counts one tap. On the tap that reaches debugTapCount the panel opens and true comes back
  // (the screen then closes itself); every other tap answers false.
  bool tap();
  int count() const { return count_; }

  static void resetForTests();

 private:
  int count_ = 0;
  std::function<void()> opened_;
};
