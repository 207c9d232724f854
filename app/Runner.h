// The command-line runner of the game executable: option parsing and the run loop. A run with
// --frames runs that many frames as fast as it can; without, it is paced to 60 frames a second of
// wall time until the game quits or SIGINT / SIGTERM arrives. Every end goes through the normal
// quit: the open screens printed, the quit hooks (the save record flushed), the entry object
// destroyed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until the game quits, paced to wall time
  uint64_t seed = 1;
  std::string dataDir;  // empty: defaultDataDir()
  std::string contentDir;  // empty: the build's own
  std::optional<std::string> story;  // --story NAME: play that story once the menu is open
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
// Runs the game; returns the process exit code: 0, or 1 when the start-up failed or the save
// record could not be read or written (the reason on standard error). With a story: 0 once the
// story player closes after playing a step, 1 when it played none or had not closed by the last
// frame.
int run(const Options& options);

}  // namespace app
