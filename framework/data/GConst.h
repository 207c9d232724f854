// UI design size and the developer switch.
#pragma once

class GConst {
 public:
  static constexpr int designWidth = 1024;
  static constexpr int designHeight = 576;
  // The tallest UI the layout grows to on tall screens.
  static constexpr int maxUiHeight = 648;
  // Set from the developer panel: ad buttons of the battle open the developer alert instead.
  static inline bool daren_mode = false;
};
