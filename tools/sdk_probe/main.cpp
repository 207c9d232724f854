// sdk_probe: starts the in-process SDK with a package configuration, waits for its start
// permission, feeds it the command texts read from standard input (one per line), runs the
// frames for the given number of seconds and prints every text the SDK delivers to the game on
// its own line on standard output. Logging goes to standard error.
//
//   printf '%s\n' '{"cmd":"/c/setVersion","data":{}}' | sdk_probe --config cConfig.json --seconds 1

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

#include "channel/bridge/QFSdkMiddleware.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/files/Files.h"
#include "sdk/reflecter/NativeBridge.h"

namespace fs = std::filesystem;
using QFSDK::Reflecter::QFSdkMiddleware;

namespace {

constexpr const char* kUsage =
    "usage: sdk_probe --config FILE [--seconds N] [--data-dir DIR]\n"
    "  --config FILE    the package configuration (the SDK's \"cConfig\")\n"
    "  --seconds N      seconds of frames to run after the commands (default 1)\n"
    "  --data-dir DIR   the persistent data folder (default: a fresh temporary folder)\n";
constexpr float kStartTimeoutSeconds = 30;

struct Args {
  std::string config;
  float seconds = 1;
  std::string dataDir;
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (k == "--config") {
      const char* v = next();
      if (!v) return false;
      a.config = v;
    } else if (k == "--seconds") {
      const char* v = next();
      if (!v) return false;
      char* end = nullptr;
      a.seconds = std::strtof(v, &end);
      if (!end || *end || a.seconds < 0) return false;
    } else if (k == "--data-dir") {
      const char* v = next();
      if (!v) return false;
      a.dataDir = v;
    } else {
      return false;
    }
  }
  return !a.config.empty();
}

// One frame, paced to the wall clock so network replies have real time to arrive.
void paceFrame() {
  auto start = std::chrono::steady_clock::now();
  platform::Frame::runFrame();
  auto budget = std::chrono::duration<double>(platform::Time::fixedStep());
  std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!parse(argc, argv, args)) {
    std::cerr << kUsage;
    return 2;
  }
  std::string configText;
  try {
    configText = platform::files::readFile(args.config);
  } catch (const std::exception& e) {
    std::cerr << "sdk_probe: cannot read " << args.config << ": " << e.what() << "\n";
    return 2;
  }

  std::error_code ec;
  fs::path work = fs::temp_directory_path() / ("sdk_probe_" + std::to_string(::getpid()));
  fs::create_directories(work / "Resources", ec);
  platform::files::writeFileAtomic(work / "Resources" / "cConfig.json", configText);
  platform::Resources::setRoot((work / "Resources").string());
  fs::path data = args.dataDir.empty() ? work / "data" : fs::path(args.dataDir);
  fs::create_directories(data, ec);
  platform::Application::setPersistentDataPath(data.string());

  QFSdkMiddleware::installBridge(std::make_shared<QFSDK::Reflecter::NativeBridge>());
  QFSdkMiddleware::respone([](const std::string& text) {
    std::cout << text << '\n';
    std::cout.flush();
  });
  QFSdkMiddleware::init();

  int rc = 0;
  int startFrames = static_cast<int>(kStartTimeoutSeconds / platform::Time::fixedStep());
  for (int i = 0; i < startFrames && !QFSdkMiddleware::isAllowStartGame; ++i) paceFrame();
  if (!QFSdkMiddleware::isAllowStartGame) {
    platform::log::error("sdk_probe: the SDK did not allow the start within 30 s");
    rc = 1;
  } else {
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      QFSdkMiddleware::request(line, nullptr);
    }
    int frames = static_cast<int>(args.seconds / platform::Time::fixedStep() + 0.5f);
    for (int i = 0; i < frames; ++i) paceFrame();
  }
  fs::remove_all(work, ec);
  return rc;
}
