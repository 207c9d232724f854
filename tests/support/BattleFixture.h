// Fixture of the battle tests: the battle's share of start-up (installBattle) on a configuration
// text, the shipped assets in loose mode, a helper that loads assets into the resource cache as
// the battle's preload leaves them, and the camera of the battle scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/core/Frame.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace testing_support {

class BattleTest : public GameTest {
 protected:
  // installBattle on `cfg` (the shipped configuration when empty); the test fails when it does not.
  void install(const std::string& cfg = "") {
    compose::BattleSetup s;
    s.dataDir = dataDir / "battle";
    s.assetsRoot = sourceDir() / "assets";
    s.cfgText = cfg;
    ASSERT_TRUE(compose::installBattle(s));
  }

  // The managers a battle reads, through their first frame.
  void startManagers() {
    compose::addBattleManagers();
    runFrames(1);
  }

  // Loads each asset as T into the resource cache and waits for it.
  template <class T>
  void cache(const std::vector<std::string>& paths) {
    int left = static_cast<int>(paths.size());
    for (const auto& p : paths) ResLoader::loadRes<T>(p, [&left](std::shared_ptr<T>) { --left; });
    platform::Frame::runUntil([&] { return left == 0; }, 600);
    for (const auto& p : paths) ASSERT_TRUE(ResLoader::isCached<T>(p)) << p;
  }

  // A camera object named "Camera" of orthographic size 5 at (x, y, -10).
  platform::render::Camera* makeCamera(float x = 0, float y = 0) {
    auto go = platform::GameObject::create("Camera");
    go->transform()->setPosition({x, y, -10});
    return go->addComponent<platform::render::Camera>().get();
  }
};

}  // namespace testing_support
