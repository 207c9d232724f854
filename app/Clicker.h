// Plays the game through its interface as a player would: finds a shown UI node by a name path
// and taps its centre. A path is names split by '.', each found depth first below the previous
// one (levels in between may be skipped); only shown nodes count, so a hidden button of the same
// name elsewhere is passed over. The headless runs that play by themselves build on it.
#pragma once

#include <functional>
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

  // The first shown row (child) of the shown list the path names for which `holds` is true: the
  // rows as a player sees them, top first. Null when there is none.
  static platform::ui::GObject* firstRow(const std::string& listPath, platform::ui::GComponent* from,
                                         const std::function<bool(platform::ui::GComponent& row)>& holds);

  // Taps the centre of the shown node the path names; false (and no tap) when there is none.
  bool click(const std::string& path, platform::ui::GComponent* from = nullptr);
  // Taps the centre of the node; false (and no tap) when it is null or not shown.
  bool click(platform::ui::GObject* node);
  // Taps made so far.
  int taps() const { return taps_; }

 private:
  int taps_ = 0;
};

}  // namespace app
