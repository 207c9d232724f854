// Plays the game through its interface as a player would: finds a shown UI node by a name path
// and taps its centre. A path is names split by '.', each found depth first below the previous
// one (levels in between may be skipped); only shown nodes count, so a hidden button of the same
// name elsewhere is passed over. The headless runs that play by themselves build on it.
#pragma once

#include <string>

namespace platform::ui {
class GComponent;
class GObject;
}  // namespace platform::ui

namespace app {

class Clicker {
 public:
  // The first shown node the path names, below `from` (the UI root when null); null when none.
  static platform::ui::GObject* findShown(const std::string& path, platform::ui::GComponent* from = nullptr);

  // Taps the centre of the shown node the path names; false (and no tap) when there is none.
  bool click(const std::string& path, platform::ui::GComponent* from = nullptr);
  // Taps made so far.
  int taps() const { return taps_; }

 private:
  int taps_ = 0;
};

}  // namespace app
