// Switches and addresses fixed by the build.
#pragma once

#include <string_view>

class build_config {
 public:
  // Base address of the downloadable asset bundles.
  static constexpr std::string_view url_path =
      "https://res.survivor.example/h5_games_res/proj71/modu/StreamingAssets/";
  // Test behaviour of the SDK facade and the ad manager; nothing in the game sets it.
  static inline bool DEBUG_MODE = false;
  // The game's id sent when jumping to another game.
  static constexpr std::string_view GAME_ID = "proj71";
};
