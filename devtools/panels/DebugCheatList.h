// The in-battle cheat list (mgrAlert.alertGameDebug): pauses the battle with the developer flag
// and offers eight common cheats and the cheats of the map's mode in the developer list; a
// choice runs its cheat, then the flag is lifted, as a cancel lifts it. Reached from the
// developer panel's "达人功能" and, once that has set the developer mode, from the HUD's ad
// buttons.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DebugCheatList {
 public:
  static constexpr int kItemWidth = 100;
  static constexpr const char* kStoneId = "13";  // upgrade stones
  static constexpr const char* kSickleCoinId = "30";

  using Table = std::vector<std::pair<std::string, std::function<void()>>>;

  // The table for the mode flags as they stand now.
  static Table table();
  static void open();
};
