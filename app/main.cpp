/*
 * Turns the command line into options, then exits with 2 on a parse error, with 0 after printing
 * help, or with app::run's result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), app::usageText().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  return app::run(*options);
}
