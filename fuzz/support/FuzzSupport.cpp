#include "fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace fuzz {

void initOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  // FUZZ_LOG=1 keeps the log on standard error, to see what a harness makes of an input.
  const char* keep = std::getenv("FUZZ_LOG");
  if (!keep || !*keep) platform::log::setConsoleEnabled(false);
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path() / ("survivor-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir, ec);
  platform::Application::setPersistentDataPath(dir.string());
  // Leave nothing behind in the temporary folder.
  std::atexit([] {
    std::error_code e;
    std::filesystem::remove_all(std::filesystem::path(platform::Application::persistentDataPath()), e);
  });
}

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
