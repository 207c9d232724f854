// A whole battle for the harnesses whose input the battle reads while it plays: the source asset
// tree copied once into the harness's folder (so an input may stand in for one of its files), the
// battle's share of start-up over it, a battle started on a map, its frames, and the end. Header
// only: the harnesses that use it link app_runner; fuzz_support stays small.
#pragma once

#include <filesystem>
#include <string>

#include "app/BattleSim.h"
#include "app/compose/Compose.h"
#include "battle/controller/GameManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"

namespace fuzz {

// The harness's own folder (the battle moves the persistent data folder below it).
inline std::filesystem::path harnessFolder() {
  static const std::filesystem::path base = [] {
    initOnce();
    return std::filesystem::path(platform::Application::persistentDataPath());
  }();
  return base;
}

// The harness's copy of the asset tree (made on first use).
inline std::filesystem::path battleAssets() {
  namespace fs = std::filesystem;
  static const fs::path root = [] {
    fs::path to = harnessFolder() / "assets";
    std::error_code ec;
    fs::copy(compose::sourceAssetsRoot(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) fail("cannot copy the asset tree: " + ec.message());
    return to;
  }();
  return root;
}

// Installs the battle over the harness's tree and starts it on `mapId`; false when it did not
// start (the input's fault: logged by the battle). The caller runs frames, then endBattle(), also
// after a start that failed.
inline bool startBattle(const compose::BattleSetup& given, const std::string& mapId) {
  platform::resetAllForTests();
  platform::Time::useFixedStep();
  compose::BattleSetup setup = given;
  setup.assetsRoot = battleAssets();
  setup.dataDir = harnessFolder() / "data";
  if (!compose::installBattle(setup)) return false;
  // The battle runner's answers to the battle's screens: no screen is built here.
  app::setRunnerScreens([](bool) {});
  compose::BattleStart start;
  start.mapId = mapId;
  return compose::startBattle(start);
}

inline void endBattle() {
  GameManager::destroy();
  platform::Frame::runFrames(1);
  platform::resetAllForTests();
  // Where the harness's folder is removed at exit.
  platform::Application::setPersistentDataPath(harnessFolder().string());
}

}  // namespace fuzz
