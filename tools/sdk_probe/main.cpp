// sdk_probe: starts the in-process SDK with a package configuration, waits for its start
// permission, feeds it the command texts read from standard input (one per line), runs the
// frames for the given number of seconds and prints every text the SDK delivers to the game on
// its own line on standard output. Logging goes to standard error. An input line "#wait N" runs
// N seconds of frames (0 to 86400) before the next command is sent; "#until TEXT" runs frames
// until a text holding TEXT has been delivered since the last command (at most --until-seconds of
// frames, else the probe reports it and exits 1), so a check waits for its answer, not for wall
// time.
//
//   printf '%s\n' '{"cmd":"/c/setVersion","data":{}}' | sdk_probe --config cConfig.json --seconds 1

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "channel/bridge/QFSdkMiddleware.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/files/Files.h"
#include "sdk/reflecter/NativeBridge.h"

namespace fs = std::filesystem;
using QFSDK::Reflecter::QFSdkMiddleware;

namespace {

constexpr const char* kUsage =
    "usage: sdk_probe --config FILE [--seconds N] [--until-seconds N] [--data-dir DIR]\n"
    "  --config FILE    the package configuration (the SDK's \"cConfig\")\n"
    "  --seconds N      seconds of frames to run after the commands, 0 to 86400 (default 1)\n"
    "  --until-seconds N  the most seconds of frames an \"#until\" line runs, 0 to 86400 (default 60)\n"
    "  --data-dir DIR   the persistent data folder (default: a fresh temporary folder)\n"
    "  --help           show this text\n"
    "Standard input: one command text per line; a line \"#wait N\" runs N seconds of frames\n"
    "(0 to 86400) before the next one; \"#until TEXT\" runs frames until a text holding TEXT\n"
    "was delivered since the last command (else, after --until-seconds, exit code 1).\n";
constexpr float kStartTimeoutSeconds = 30;
constexpr double kMaxSeconds = 86400;
constexpr const char* kWaitPrefix = "#wait ";
constexpr const char* kUntilPrefix = "#until ";

struct Args {
  std::string config;
  double seconds = 1;
  // Only a guard: an answer normally comes within a few frames.
  double untilSeconds = 60;
  std::string dataDir;
  bool help = false;
};

// False with `error` set on a bad command line.
bool parse(int argc, char** argv, Args& a, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 < argc) return argv[++i];
      error = "option " + k + " needs a value";
      return nullptr;
    };
    if (k == "--help" || k == "-h") {
      a.help = true;
    } else if (k == "--config") {
      const char* v = next();
      if (!v) return false;
      a.config = v;
    } else if (k == "--seconds" || k == "--until-seconds") {
      const char* v = next();
      if (!v) return false;
      char* end = nullptr;
      double& seconds = k == "--seconds" ? a.seconds : a.untilSeconds;
      seconds = std::strtod(v, &end);
      if (end == v || *end || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
        error = k + " needs a finite number from 0 to 86400, got '" + v + "'";
        return false;
      }
    } else if (k == "--data-dir") {
      const char* v = next();
      if (!v) return false;
      a.dataDir = v;
    } else {
      error = "unknown option '" + k + "'";
      return false;
    }
  }
  if (a.config.empty() && !a.help) error = "--config is required";
  return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  std::string error;
  if (!parse(argc, argv, args, error)) {
    std::cerr << "sdk_probe: " << error << "\n" << kUsage;
    return 2;
  }
  if (args.help) {
    std::cout << kUsage;
    return 0;
  }
  auto config = platform::files::tryReadFile(args.config);
  if (!config.ok()) {
    std::cerr << "sdk_probe: cannot read the configuration " << args.config << ": "
              << (config.missing() ? std::string("no such file") : config.reason) << "\n";
    return 2;
  }
  const std::string& configText = config.text;

  std::error_code ec;
  fs::path work = fs::temp_directory_path() / ("sdk_probe_" + std::to_string(::getpid()));
  fs::create_directories(work / "Resources", ec);
  platform::files::writeFileAtomic(work / "Resources" / "cConfig.json", configText);
  platform::Resources::setRoot((work / "Resources").string());
  fs::path data = args.dataDir.empty() ? work / "data" : fs::path(args.dataDir);
  fs::create_directories(data, ec);
  platform::Application::setPersistentDataPath(data.string());

  QFSdkMiddleware::installBridge(std::make_shared<QFSDK::Reflecter::NativeBridge>());
  // Every delivered text; `sinceCommand` is where those after the last command sent begin.
  std::vector<std::string> delivered;
  size_t sinceCommand = 0;
  QFSdkMiddleware::respone([&delivered](const std::string& text) {
    delivered.push_back(text);
    std::cout << text << '\n';
    std::cout.flush();
  });
  QFSdkMiddleware::init();

  // Frames paced to the wall clock, so network replies have real time to arrive.
  platform::FramePacer pacer({platform::Time::fixedStep(), 1});
  auto paceFrame = [&pacer] {
    pacer.wait();
    platform::Frame::runFrame();
  };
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
      if (line.rfind(kWaitPrefix, 0) == 0) {
        const char* text = line.c_str() + std::strlen(kWaitPrefix);
        char* end = nullptr;
        double seconds = std::strtod(text, &end);
        if (end == text || *end || !(seconds >= 0 && seconds <= kMaxSeconds)) {
          platform::log::error("sdk_probe: '" + line + "' needs seconds from 0 to 86400; line skipped");
          continue;
        }
        auto waitFrames = static_cast<long long>(seconds / platform::Time::fixedStep() + 0.5);
        for (long long i = 0; i < waitFrames; ++i) paceFrame();
        continue;
      }
      if (line.rfind(kUntilPrefix, 0) == 0) {
        const std::string wanted = line.substr(std::strlen(kUntilPrefix));
        auto answered = [&] {
          return std::any_of(delivered.begin() + static_cast<std::ptrdiff_t>(sinceCommand), delivered.end(),
                             [&](const std::string& t) { return t.find(wanted) != std::string::npos; });
        };
        auto guard = static_cast<long long>(args.untilSeconds / platform::Time::fixedStep() + 0.5);
        for (long long i = 0; i < guard && !answered(); ++i) paceFrame();
        if (!answered()) {
          platform::log::error("sdk_probe: '" + line + "': no text holding it was delivered within " +
                              std::to_string(args.untilSeconds) + " s of frames");
          rc = 1;
          break;
        }
        continue;
      }
      sinceCommand = delivered.size();
      QFSdkMiddleware::request(line, nullptr);
    }
    if (rc == 0) {
      auto frames = static_cast<long long>(args.seconds / platform::Time::fixedStep() + 0.5);
      for (long long i = 0; i < frames; ++i) paceFrame();
    }
  }
  fs::remove_all(work, ec);
  return rc;
}
