// The command-line runner of the game executable: option parsing and the headless run loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until the game quits
  uint64_t seed = 1;
  std::string dataDir;
  std::string contentDir;  // empty: the build's own
  bool help = false;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();
// The build's content folder (bundles and built-in resources).
std::string defaultContentDir();
// Runs the game; returns the process exit code.
int run(const Options& options);

}  // namespace app
