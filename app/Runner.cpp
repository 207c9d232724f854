/*
 * Turns the command line into Options and runs the whole game from them. The run fixes the seed
 * and clock, claims the data folder, opens window and sound, installs the game, and then steps
 * frames until one of several end conditions holds. Counted runs call the step directly, while
 * open-ended ones go through the frame pacer. A story or an autoplay road is driven after each
 * frame and can end the loop. Reports and the screenshot come next, and teardown follows in a
 * fixed order.
 */
#include "app/Runner.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <signal.h>

#include "app/AutoPlay.h"
#include "app/DataFolderLock.h"
#include "app/StoryRun.h"
#include "app/compose/Compose.h"
#include "framework/app/GameEntry.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/assets/Picture.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/files/Files.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"

namespace app {

namespace {
constexpr const char* kDataFolderName = "survivor";

// Succeeds only when the whole text is one number that fits T: "12x", "" and a value out of range
// are refused, and so is "-1" when T is unsigned.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// The handler can interrupt the program anywhere, so it does no more than store the signal number;
// the run loop looks at it between frames.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void onStopSignal(int signal) { stopSignal = signal; }

// SIGINT and SIGTERM end the run after the frame under way; the old handlers come back after.
class StopSignals {
 public:
  StopSignals() {
    // Cleared before the handlers go in, so that a signal kept from an earlier run in the same
    // process does not end this one at once.
    stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int received() const { return stopSignal; }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// Gives "" for a variable that is unset, empty or relative, so callers need a single check before
// they try the next choice.
std::string absoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  // Relative values are to be ignored, as the base-directory convention says.
  return v && v[0] == '/' ? std::string(v) : std::string();
}
}  // namespace

std::string defaultDataDir() {
  namespace fs = std::filesystem;
  if (auto xdg = absoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return (fs::path(xdg) / kDataFolderName).string();
  if (auto home = absoluteEnv("HOME"); !home.empty())
    return (fs::path(home) / ".local" / "share" / kDataFolderName).string();
  return "";
}

// The build can fix the folder through the macro; otherwise the name is relative and depends on
// the working directory.
std::string defaultContentDir() {
#ifdef GAME_DEFAULT_CONTENT_DIR
  return GAME_DEFAULT_CONTENT_DIR;
#else
  return "built_assets";
#endif
}

std::string usageText() {
  return "usage: game [options]\n"
         "  --headless         run without a window, audio device or network (default: the window)\n"
         "  --frames N         run N frames on the fixed-step clock as fast as possible, then exit\n"
         "                     (without it: 60 frames a second until the game quits or SIGINT/SIGTERM)\n"
         "  --screenshot FILE  write the last frame as a PNG picture (needs --frames; headless: blank)\n"
         "  --seed S           seed of the shared random generator (default 1)\n"
         "  --data-dir DIR     persistent data folder (saves, downloads; default $XDG_DATA_HOME/survivor,\n"
         "                     else ~/.local/share/survivor)\n"
         "  --content DIR      built content (StreamingAssets/ and Resources/; default: the build's)\n"
         "  --story NAME       once the main menu is open, play the story NAME, tapping its next button,\n"
         "                     and end when the player closes (prints steps played and taps)\n"
         "  --keys KEY:A-B     hold a key (D, LeftControl, F1 ...) from frame A to frame B (repeatable,\n"
         "                     or comma-separated), e.g. --keys LeftControl:690-695 --keys F1:692-692\n"
         "  --autoplay         play the main road by itself: normal start, first map, first owned role,\n"
         "                     first skill card at each level-up, Close on the revive and game-over\n"
         "                     screens, OK on the result screen (prints one 'road ...' line), and end\n"
         "                     when the main menu is back\n"
         "  --road NAME        the road --autoplay plays: main (default) or climb (the climbing tower\n"
         "                     from the menu's hidden button: first role and weapon, or continue a\n"
         "                     saved run)\n"
         "  --screenshots DIR  with --autoplay: save menu.png, maplist.png, roles.png, battle.png,\n"
         "                     levelup.png and result.png into DIR as the road reaches each screen\n"
         "  --help             show this text\n";
}

// Reads the arguments from left to right, a later value replacing an earlier one except for
// --keys, which adds up. Rules between options are checked after the loop, so their order on the
// command line does not matter. Help is only recorded here: a bad option beside it still fails the
// parse.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + name + " needs a value";
        return nullptr;
      }
      // Moves the loop's own index onto the value, so the next pass starts behind it. The value is
      // taken as it stands, even when it looks like an option: "--story --headless" names a story
      // "--headless".
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--road") {
      auto v = value("--road");
      if (!v) return std::nullopt;
      if (*v != "main" && *v != "climb") {
        error = "--road needs main or climb, got '" + *v + "'";
        return std::nullopt;
      }
      o.road = *v;
    } else if (a == "--frames") {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      // A negative count is refused because -1 in Options marks an open-ended run. 2147483648 does
      // not fit an int and already fails in parseNumber.
      if (!parseNumber(*v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number from 0 to 2147483647, got '" + *v + "'";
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
    } else if (a == "--story") {
      auto v = value("--story");
      if (!v) return std::nullopt;
      o.story = *v;
    } else if (a == "--screenshot") {
      auto v = value("--screenshot");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      o.screenshot = *v;
    } else if (a == "--screenshots") {
      auto v = value("--screenshots");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshots needs a folder";
        return std::nullopt;
      }
      o.shotsDir = *v;
    } else if (a == "--keys") {
      auto v = value("--keys");
      // parseHeldKeys has filled the error itself, and so has value() when the argument is absent;
      // both cases leave by the same return.
      if (!v || !parseHeldKeys(*v, o.keys, error)) return std::nullopt;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Only a road other than the default can be noticed here, so "--road main" without --autoplay
  // passes.
  if (o.road != "main" && !o.autoplay) {
    error = "--road needs --autoplay";
    return std::nullopt;
  }
  if (o.autoplay && o.story) {
    error = "--autoplay and --story cannot be used together";
    return std::nullopt;
  }
  if (!o.shotsDir.empty() && !o.autoplay) {
    error = "--screenshots needs --autoplay (the road decides when each picture is taken)";
    return std::nullopt;
  }
  // Frames below 0 means that no count was given, and then no frame is known to be the last.
  if (!o.screenshot.empty() && o.frames < 0) {
    error = "--screenshot needs --frames (the frame to save is the last one)";
    return std::nullopt;
  }
  return o;
}

platform::FramePacer makeFramePacer(bool vsync, std::function<void()> presentAgain, PacingClock pacing) {
  platform::FramePacer::Sleep wait = std::move(pacing.sleep);
  // Presenting takes the place of sleeping, so the requested wait time is ignored: the display
  // sets how long each call blocks. Without a presentAgain function the sleep stays, even with
  // vsync.
  if (vsync && presentAgain) wait = [presentAgain](double) { presentAgain(); };
  return platform::FramePacer({1.0 / 60.0, kMaxCatchUpSteps}, std::move(pacing.clock), std::move(wait));
}

// The number of steps is settled before the first one runs and is not looked at again. A step that
// ends the run therefore does not shorten the turn, and the step function has to check for itself
// whether to go on. After a one-second stall, 60 frames are behind but at most 4 run here.
int runPacedTurn(platform::FramePacer& pacer, const std::function<void()>& step) {
  int due = pacer.wait();
  for (int i = 0; i < due; ++i) step();
  return due;
}

namespace {
// The last frame as a PNG file: the window's pixels, or headless the blank capture.
bool writeScreenshot(const std::string& file, platform::desktop::DesktopWindow* window) {
  using namespace platform;
  auto shot = window ? window->capture() : render::ScreenCapture::captureScreenshotAsTexture();
  PictureData picture{shot->width(), shot->height(), shot->pixels()};
  std::string png = encodePng(picture);
  // An empty encoding counts as a failure just like a failed write, so no empty picture file is
  // left as if it were a result.
  if (png.empty() || !files::writeFileAtomic(file, png)) {
    std::fprintf(stderr, "game: cannot write the screenshot %s\n", file.c_str());
    return false;
  }
  log::info("game: screenshot " + file + " (" + std::to_string(picture.width) + " x " +
            std::to_string(picture.height) + ")");
  return true;
}
}  // namespace

int run(const Options& options) {
  using namespace platform;
  // Seed and clock are set before any game code is installed, so that start-up already draws from
  // the seeded generator and sees the fixed step.
  Random::seed(options.seed);
  Time::useFixedStep();
  std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  if (dataDir.empty()) {
    std::fprintf(stderr, "game: no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME\n");
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    log::error("cannot create the data folder " + dataDir + ": " + ec.message());
    return 1;
  }
  // Two games on one folder would each save over the other's progress.
  DataFolderLock folderLock(dataDir);
  // Checked before the data path is handed to the application, so a second game leaves without
  // touching the saves. The lock object lives until run() returns, which keeps the folder claimed
  // through the final flush.
  if (folderLock.state() == DataFolderLock::State::InUse) {
    std::string pid = folderLock.holderPid() > 0 ? std::to_string(folderLock.holderPid()) : "unknown";
    std::fprintf(stderr, "game: the data folder %s is in use by another game (pid %s)\n", dataDir.c_str(), pid.c_str());
    return 1;
  }
  // A folder that takes no lock file takes no save record either: the run goes on and says so at
  // its end, as for any unwritable folder.
  if (folderLock.state() == DataFolderLock::State::Unavailable)
    log::warning("game: cannot lock the data folder (" + folderLock.reason() + "); a second game on it is not kept out");
  Application::setPersistentDataPath(dataDir);
  std::unique_ptr<desktop::DesktopWindow> window;
  std::shared_ptr<desktop::MixerAudio> sound;
  if (!options.headless) {
    std::string why;
    window = desktop::DesktopWindow::open({}, &why);
    if (!window) {
      std::fprintf(stderr, "game: cannot open a window: %s (use --headless)\n", why.c_str());
      return kExitNoWindow;
    }
    sound = desktop::MixerAudio::open();
  }

  log::info("game " + Application::version() + " starting, seed " + std::to_string(options.seed) + ", data folder " +
            dataDir);
  std::string content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
  // Looks for the subfolder and not just the folder, so an existing directory without built
  // content is caught here, before the game is installed on it.
  if (!std::filesystem::is_directory(std::filesystem::path(content) / "StreamingAssets")) {
    log::error("no built content at " + content + " (build the game_bundles target or pass --content)");
    return 1;
  }
  GameEntry::setContentDir(content);
  compose::installGame();
  GameEntry::createEntryObject();

  std::optional<StoryRun> story;
  if (options.story) story.emplace(*options.story);
  std::optional<AutoPlay> autoplay;
  if (options.autoplay) autoplay.emplace(options.road == "climb" ? AutoPlay::Road::Climb : AutoPlay::Road::Main);

  // The handlers go in only now; a signal during the set-up above still has its earlier effect.
  // They are put back when run() returns.
  StopSignals signals;
  // Only an open-ended run waits for the wall clock; a counted one runs flat out.
  const bool paced = options.frames < 0;
  // A borrowed pointer, null when headless. The lambdas below copy it, and the loop that calls
  // them is over before the window is reset.
  auto* win = window.get();
  if (autoplay && !options.shotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.shotsDir, ec);
    autoplay->onShot = [&options, win](const std::string& name) {
      writeScreenshot((std::filesystem::path(options.shotsDir) / (name + ".png")).string(), win);
    };
  }
  // While it waits, the pacer draws the world again and presents it without running a game step,
  // so the frame count does not move.
  FramePacer pacer = makeFramePacer(win && win->vsync(), [win] {
    render::RenderWorld::drawFrame();
    win->present();
  });
  int rc = 0;
  int64_t frames = 0;
  // The one place that decides whether another frame may run; both the loop and each step ask it.
  // With --frames 0 it is false from the start and no frame runs.
  auto running = [&] {
    return rc == 0 && !Application::isQuitting() && !signals.received() &&
           (options.frames < 0 || frames < options.frames) && !(story && story->finished()) &&
           !(autoplay && autoplay->finished());
  };
  auto step = [&] {
    // A paced turn may hold several steps. If the first of them quits the game or closes the
    // story, the rest of the turn must do nothing.
    if (!running()) return;
    // Frames count from 1 for held keys, while the counter still holds the frames already done:
    // before the first frame it is 0 and 1 is passed.
    applyHeldKeys(options.keys, static_cast<int>(frames + 1));
    Frame::runFrame();
    ++frames;
    // Story and road act on the finished frame, so the taps they make are first seen by the game
    // after it.
    if (story) story->afterFrame();
    if (autoplay) autoplay->afterFrame();
    // Start-up runs on inside the frames, so its failure is looked for after each one. Setting rc
    // makes running() false and ends the loop.
    if (GameEntry::failure()) {
      std::fprintf(stderr, "game: start-up failed: %s\n", GameEntry::failure()->c_str());
      rc = 1;
    }
  };
  while (running()) {
    // The frame drawn last shows now; the last one of a run stays unshown for the screenshot.
    if (win && frames > 0) win->present();
    if (paced) runPacedTurn(pacer, step);
    else step();
  }
  // A stop signal ends a story or a road the normal way, wherever it had got to.
  const bool stopped = signals.received() != 0;
  // Skipped when start-up failed, which keeps that exit code, and after a stop signal, where an
  // unfinished story is no error. A story that closed can still give 1 through its own exit code.
  if (story && rc == 0 && !stopped) {
    if (story->finished()) {
      std::printf("%s\n", story->report().c_str());
      rc = story->exitCode();
    } else {
      std::fprintf(stderr, "game: the story player %s after frame %lld (%s)\n",
                   story->opened() ? "was still open" : "had not opened", static_cast<long long>(frames),
                   story->report().c_str());
      rc = 1;
    }
  }
  // Only an unfinished road is reported here; a finished one leaves rc at 0.
  if (autoplay && rc == 0 && !stopped && !autoplay->finished()) {
    std::fprintf(stderr, "game: the road was not played to its end by frame %lld (%s)\n", static_cast<long long>(frames),
                 autoplay->report().c_str());
    rc = 1;
  }
  // A story or a road leaves its last frame whatever became of it: that picture shows where it stopped.
  if (!options.screenshot.empty() && (rc == 0 || story || autoplay) && !writeScreenshot(options.screenshot, win)) rc = 1;
  if (int sig = signals.received()) log::info(std::string("game: stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
  // Under --autoplay standard output holds the road line alone.
  std::fprintf(autoplay ? stderr : stdout, "open screens after frame %lld:\n%s", static_cast<long long>(frames),
               GameEntry::openScreensText().c_str());
  // Pushes the buffered report out before teardown, so it is not lost should that end the process
  // early.
  std::fflush(stdout);
  story.reset();  // it holds the story screen, which goes with the UI
  // Quit comes first, so its hooks, the save flush among them, run while the entry object still
  // exists. Sound and window go last, after the game objects that may use them.
  Application::quit();
  GameEntry::shutdown();
  if (sound) sound->uninstall();
  sound.reset();
  window.reset();
  log::info("game stopped after " + std::to_string(frames) + " frames");
  // Asked only after quit, because the last flush may be the write that fails. It overrides even a
  // successful story or road with 1.
  if (auto problem = FileRecord::saveProblem()) {
    std::fprintf(stderr, "game: %s; this run's progress is not saved\n", problem->c_str());
    rc = 1;
  }
  return rc;
}

}  // namespace app
