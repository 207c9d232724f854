// The command-line runner of the game executable: option parsing and the run loop. Without
// --headless the game opens its desktop window (and sound device); headless it has neither. A run
// with --frames runs that many frames as fast as it can; without, it is paced to 60 fixed frames a
// second of wall time until the game quits (closing the window quits) or SIGINT / SIGTERM arrives.
// Every end goes through the normal quit: the open screens printed, the quit hooks (the save
// record flushed), the entry object destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/HeldKeys.h"
#include "platform/core/FramePacer.h"

namespace app {

// Exit code of a windowed run without a display.
inline constexpr int kExitNoWindow = 3;

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until the game quits, paced to wall time
  uint64_t seed = 1;
  std::string dataDir;  // empty: defaultDataDir()
  std::string contentDir;  // empty: the build's own
  std::optional<std::string> story;  // --story NAME: play that story once the menu is open
  bool autoplay = false;  // --autoplay: play the main road from the menu to the result and back
  std::string road = "main";  // --road: the road --autoplay plays, "main" or "climb"
  std::string screenshot;  // PNG of the last frame (needs --frames); empty: none
  std::string shotsDir;  // --screenshots DIR (needs --autoplay): a PNG of each screen of the road
  std::vector<HeldKey> keys;  // --keys: keys held by frame (from 1)
  bool help = false;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();
// The build's content folder (bundles and built-in resources).
std::string defaultContentDir();
// The persistent data folder without --data-dir: $XDG_DATA_HOME/survivor, else
// $HOME/.local/share/survivor; "" when neither names an absolute folder.
std::string defaultDataDir();
// Runs the game; returns the process exit code: 0, or 1 when the data folder is held by another
// game (before anything in it is read), the start-up failed, the save record could not be read or
// written or the screenshot not written, or kExitNoWindow when the window cannot open (the reason
// on standard error). With a story: 0 once the story player closes after playing a step, 1 when it
// played none or had not closed by the last frame. With --autoplay: 0 once the main menu is back
// after the result screen, 1 (with the open screens on standard error) when the frames ran out
// first. SIGINT or SIGTERM ends either the normal way, with 0. With a story or --autoplay the
// screenshot is written whatever the exit code.
int run(const Options& options);

// Pacing of open-ended runs: fixed 1/60 s frames as wall time makes them due, at most
// kMaxCatchUpSteps of them back to back after a stall (the others are dropped). A vsync window
// presents its last frame again while it waits (the display paces it); otherwise the wait sleeps.
inline constexpr int kMaxCatchUpSteps = 4;
struct PacingClock {
  platform::FramePacer::Clock clock = platform::FramePacer::steadySeconds;
  platform::FramePacer::Sleep sleep = platform::FramePacer::sleepFor;
};
// `presentAgain` (vsync only) shows the last frame once more, returning at the display's next frame.
platform::FramePacer makeFramePacer(bool vsync, std::function<void()> presentAgain, PacingClock clock = {});
// One turn of the paced loop: waits for the due steps and runs them; returns how many ran.
int runPacedTurn(platform::FramePacer& pacer, const std::function<void()>& step);

}  // namespace app
