/*
 * Fetches the configuration text through a replaceable source, parses it into the shared tables
 * and tells everyone waiting. init queues callers and starts at most one load at a time; the
 * source's answer goes to loadText, and complete then sets the flag, sends the event and runs the
 * callbacks. The loader's source, queue and loading flag live in one static state object, which
 * resetForTests replaces.
 */
#include "framework/data/CfgLoader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "framework/core/QFEventDispatcher.h"
#include "framework/data/GConst.h"
#include "framework/data/build_config.h"
#include "framework/data/db.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

struct LoaderState {
  CfgLoader::TextLoad load;
  CfgLoader::TextUnload unload;
  bool loading = false;
  std::vector<CfgLoader::SuccessCallback> waiting;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
LoaderState& state() {
  static LoaderState s;
  return s;
}

// Seconds since `start`; 0 on the fixed-step clock so that test and headless logs repeat.
double secondsSince(std::chrono::steady_clock::time_point start) {
  if (platform::Time::isFixedStep()) return 0.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void logProblems(const std::vector<db::CfgProblem>& problems) {
  for (const auto& p : problems) {
    if (p.missingTable)
      platform::log::warning("configuration: " + p.text() + " (read as an empty table)");
    else
      platform::log::error("configuration: " + p.text());
  }
}

// `loaded` is set before the event, so listeners already see it true, and callbacks run after the
// listeners. Failure sends no event but still answers each non-empty callback with false.
void complete(bool ok, const std::vector<CfgLoader::SuccessCallback>& callbacks) {
  if (ok) {
    CfgLoader::loaded = true;
    QFEventDispatcher::DispatchEventImm(CfgLoader::kCfgLoadFinish);
  }
  for (const auto& cb : callbacks)
    if (cb) cb(ok);
}

const int kResetHook = platform::registerResetHook("CfgLoader", [] { CfgLoader::resetForTests(); });

}  // namespace

// Leaves `loaded` and the event to complete(), so a direct caller gets the tables without any
// announcement.
bool CfgLoader::loadText(std::string_view text) {
  auto start = std::chrono::steady_clock::now();
  std::vector<db::CfgProblem> problems;
  std::shared_ptr<db::AllDbType> all;
  try {
    all = db::parseAllDbs(platform::codec::parseJson(text), problems);
  } catch (const std::exception& e) {
    platform::log::error(fmt::format("configuration document \"{}\" cannot be read: {}", kCfgPath, e.what()));
    return false;
  }
  logProblems(problems);
  // A table present but not of its kind cannot be read as an empty one: the game would open
  // without its roles or maps. A wrong member inside a row keeps its default instead.
  int unusable = static_cast<int>(std::count_if(problems.begin(), problems.end(), [](const db::CfgProblem& p) { return p.wrongTable; }));
  // Returning before the assignment below leaves db::allDbs as it was.
  if (unusable > 0) {
    platform::log::error(fmt::format("configuration document \"{}\" leaves {} table{} unusable", kCfgPath, unusable,
                                     unusable == 1 ? "" : "s"));
    return false;
  }
  db::allDbs = all;
  platform::log::info(fmt::format("decode cfg cost time:{}", secondsSince(start)));

  start = std::chrono::steady_clock::now();
  // Emptied so that the parse problems are not logged a second time with those of the merge, which
  // do not fail the load.
  problems.clear();
  db::mergeAdvTables(*all, problems);
  logProblems(problems);
  platform::log::info(fmt::format("init cfg cost time:{}", secondsSince(start)));
  return true;
}

void CfgLoader::init(SuccessCallback callback) {
  (void)kResetHook;
  auto& s = state();
  if (loaded) {
    complete(true, {callback});
    return;
  }
  // Queued before the loading check, so a caller arriving during a load is answered too.
  s.waiting.push_back(std::move(callback));
  if (s.loading) return;  // the load under way answers every caller
  // Must be set before the source is called: fileSource answers inside that call, and the answer
  // clears the flag again.
  s.loading = true;
  if (!s.load) s.load = fileSource("assets");
  const std::string path(kCfgPath);
  s.load(path, [path](std::optional<std::string> text) {
    auto& st = state();
    bool ok = false;
    if (!text)
      platform::log::error(fmt::format("configuration document \"{}\" is missing", path));
    else
      ok = loadText(*text);
    // Runs after parsing, since the text may depend on what the source kept, and also when the
    // load failed.
    if (st.unload) st.unload(path);
    st.loading = false;
    // The queue is moved out and the flag cleared before any callback runs, so a callback may call
    // init again; after a failure that starts a new load without touching the list being walked.
    auto callbacks = std::move(st.waiting);
    st.waiting.clear();
    complete(ok, callbacks);
  });
}

void CfgLoader::setSource(TextLoad load, TextUnload unload) {
  state().load = std::move(load);
  state().unload = std::move(unload);
}

CfgLoader::TextLoad CfgLoader::fileSource(std::string assetsRoot) {
  return [root = std::move(assetsRoot)](const std::string& path,
                                        std::function<void(std::optional<std::string>)> done) {
    constexpr std::string_view kPrefix = "Assets/";
    // Matches only at the start of the path. With root "assets", "Assets/Game/cfg/allCfgDb.json"
    // is read from "assets/Game/cfg/allCfgDb.json"; other paths answer nullopt.
    if (path.rfind(kPrefix, 0) != 0) return done(std::nullopt);
    std::ifstream in(std::filesystem::path(root) / path.substr(kPrefix.size()), std::ios::binary);
    if (!in) return done(std::nullopt);
    std::ostringstream text;
    text << in.rdbuf();
    done(text.str());
  };
}

void CfgLoader::resetForTests() {
  loaded = false;
  // Also drops the installed source and waiting callbacks, so the next init falls back to the
  // "assets" folder unless setSource is called first.
  state() = LoaderState{};
  db::allDbs.reset();
  GConst::daren_mode = false;
  build_config::DEBUG_MODE = false;
}
