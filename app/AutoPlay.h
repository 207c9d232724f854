// The run of `game --autoplay`: plays the main road through the interface, as a player who never
// steers would. From the main menu (closing the notice first) it takes the normal start, the first
// card holding a map and the first card holding an owned role; in the battle it takes the first
// skill card at every level-up, opens the pause screen once after the first pick and continues,
// OK on an unlock notice, Back on the recruit screen and the skill shop, No on an ad offer and
// Close on the revive and game-over screens; on the result screen it shares the recording when the share screen offers it, prints the road line
// and presses OK. The run is over once the main menu is back. It answers the topmost screen of the road only, as a
// player would; each tap waits for its screen to be built and settled, and a tap that changed
// nothing is made again after a while. The climbing-tower road starts from the menu's hidden
// climbing-tower button instead (its action, as its click would run it), takes the first role and
// weapon of the selection, or continue on the continue screen, and plays the battle the same way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/Clicker.h"

class PanelBase;
namespace platform::ui {
class GObject;
}  // namespace platform::ui

namespace app {

class AutoPlay {
 public:
  enum class Road { Main, Climb };
  explicit AutoPlay(Road road = Road::Main) : road_(road) {}

  // Frames a built screen is left alone before the first tap (its open animation).
  static constexpr int kSettleFrames = 30;
  // Frames after a tap before the same screen is tapped again.
  static constexpr int kRetryFrames = 120;
  // Frames the result screen waits for the share screen it has asked for.
  static constexpr int kShareWaitFrames = 300;

  // Battle seconds before the picture of the battle, so that monsters are on the field.
  static constexpr float kBattleShotSeconds = 20;

  // When set, called with "menu", "maplist", "roles", "battle", "levelup" and "result", each once,
  // in the frame the road first finds that screen settled on top (before it taps anything there):
  // the frame just drawn shows the screen as the player sees it.
  std::function<void(const std::string& name)> onShot;

  // Called after every frame.
  void afterFrame();
  // The road line was printed and the main menu is back.
  bool finished() const { return finished_; }
  // "road map=<id> hero=<id> won=<true|false> time=<s> level=<n> kills=<n> coins=<n> picks=<n>
  // held=<coins held>", read from the battle as the result screen shows it; empty before.
  const std::string& roadLine() const { return roadLine_; }
  // What the run did and waits for, for the failure message.
  std::string report() const;

 private:
  static std::string screenName(const PanelBase& screen);
  // The topmost open screen of the road as the player sees it, once built; null while a loading or
  // wait screen covers everything or the top one builds.
  PanelBase* topScreen();
  // Built long enough for its open animation, and not tapped in the last kRetryFrames.
  bool settled(PanelBase& screen);
  // Taps the node (nothing when it is null or hidden) and remembers the tap on the screen.
  void tap(PanelBase& screen, platform::ui::GObject* node, const char* action);
  void printRoadLine();
  void shoot(const std::string& screen);
  std::set<std::string> shots_;

  // Runs the click handlers of the node, shown or not (the menu keeps the climbing-tower button
  // hidden); false when it is null.
  bool press(PanelBase& screen, platform::ui::GObject* node, const char* action);

  Road road_;
  Clicker clicker_;
  int frame_ = 0;
  int picks_ = 0;
  bool pauseOpened_ = false;
  bool finished_ = false;
  std::string roadLine_;
  std::string lastAction_ = "nothing yet";
  // Per screen object: the frame it was first seen built, and the frame of the last tap on it.
  struct Seen {
    std::weak_ptr<PanelBase> screen;
    int builtFrame = 0;
    int tapFrame = -1;
    bool counted = false;
  };
  std::map<const PanelBase*, Seen> seen_;
  int resultFrame_ = -1;
  bool shareTapped_ = false;
};

}  // namespace app
