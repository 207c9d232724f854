// Keys held by frame, for the headless runners (game, battle_sim): "KEY:FIRST-LAST" holds the
// key from frame FIRST to frame LAST (frames count from 1), KEY a key name ("D", "LeftControl",
// "F1"); several are given comma-separated or by repeating the option.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keyboard.h"

namespace app {

struct HeldKey {
  platform::input::Key key = platform::input::Key::None;
  int first = 0;
  int last = 0;
};

// Appends the keys of one option value; false with `error` set ("--keys needs ...") on a bad one.
bool parseHeldKeys(std::string_view text, std::vector<HeldKey>& out, std::string& error);
// Before frame `frame` runs: presses the keys held from it, releases those held up to the frame
// before. Presses and releases apply at that frame's Input phase.
void applyHeldKeys(const std::vector<HeldKey>& keys, int frame);

}  // namespace app
