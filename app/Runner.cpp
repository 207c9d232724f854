#include "app/Runner.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "app/compose/Compose.h"
#include "framework/app/GameEntry.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace app {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

std::string defaultContentDir() {
#ifdef GAME_DEFAULT_CONTENT_DIR
  return GAME_DEFAULT_CONTENT_DIR;
#else
  return "built_assets";
#endif
}

std::string usageText() {
  return "usage: game [options]\n"
         "  --headless         run without a window, audio device or network\n"
         "  --frames N         run N frames on the fixed-step clock, then exit\n"
         "  --seed S           seed of the shared random generator (default 1)\n"
         "  --data-dir DIR     persistent data folder (saves, downloads)\n"
         "  --content DIR      built content (StreamingAssets/ and Resources/; default: the build's)\n"
         "  --help             show this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + name + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      if (!parseNumber(*v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number >= 0, got '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) return std::nullopt;
      if (!parseNumber(*v, o.seed)) {
        error = "--seed needs a whole number >= 0, got '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--content") {
      auto v = value("--content");
      if (!v) return std::nullopt;
      o.contentDir = *v;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

int run(const Options& options) {
  using namespace platform;
  Random::seed(options.seed);
  Time::useFixedStep();
  std::string dataDir = options.dataDir;
  if (dataDir.empty()) dataDir = (std::filesystem::temp_directory_path() / "survivor-data").string();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    log::error("cannot create the data folder " + dataDir + ": " + ec.message());
    return 1;
  }
  Application::setPersistentDataPath(dataDir);
  if (!options.headless) log::warning("no window backend yet: running headless");

  log::info("game " + Application::version() + " starting, seed " + std::to_string(options.seed));
  std::string content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
  if (!std::filesystem::is_directory(std::filesystem::path(content) / "StreamingAssets")) {
    log::error("no built content at " + content + " (build the game_bundles target or pass --content)");
    return 1;
  }
  GameEntry::setContentDir(content);
  compose::installGame();
  GameEntry::createEntryObject();

  int64_t frames = 0;
  while (!Application::isQuitting() && (options.frames < 0 || frames < options.frames)) {
    Frame::runFrame();
    ++frames;
    if (GameEntry::failure()) {
      std::fprintf(stderr, "game: start-up failed: %s\n", GameEntry::failure()->c_str());
      Application::quit();
      GameEntry::shutdown();
      return 1;
    }
  }
  std::printf("open screens after frame %lld:\n%s", static_cast<long long>(frames), GameEntry::openScreensText().c_str());
  std::fflush(stdout);
  Application::quit();
  GameEntry::shutdown();
  log::info("game stopped after " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace app
