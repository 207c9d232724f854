/*
 * Command-line front of the battle simulator: it parses the options, runs one simulation and
 * prints its result lines on standard output, with exit code 2 for bad options and 1 for no
 * result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/BattleSim.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::parseBattleSimOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "battle_sim: %s\n%s", error.c_str(), app::battleSimUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::battleSimUsage().c_str(), stdout);
    return 0;
  }
  auto result = app::runBattleSim(*options);
  if (!result) return 1;
  for (const auto& line : result->lines()) std::printf("%s\n", line.c_str());
  return 0;
}
