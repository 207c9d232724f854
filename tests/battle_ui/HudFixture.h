// Fixture of the battle HUD tests: the battle wiring on the shipped configuration (patched per
// test), the screens with the composition's widget rows, the managers a battle reads, and a HUD
// opened on a prepared battle, as the lobby opens it behind the loading screen.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/hud/PanelGame.h"
#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "platform/codec/Json.h"
#include "platform/ui/Controller.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/ScreensFixture.h"

namespace hud_test {

class HudTest : public testing_support::BattleTest {
 protected:
  void TearDown() override {
    QFEventDispatcher::RemoveEvent(&listener);
    BattleTest::TearDown();
  }

  // The shipped configuration with `patch` merged in, the screens and the battle's managers.
  void setUpBattle(const platform::Json& patch = platform::Json::object()) {
    auto cfg = platform::codec::parseJson(testing_support::shippedCfgText());
    cfg.merge_patch(patch);
    install(platform::codec::dumpJson(cfg));
    testing_support::setUpScreens(compose::widgetRows());
  }

  // A battle prepared on the map and the HUD opened on it, run until it has started.
  std::shared_ptr<PanelGame> openHud(const std::string& mapId = "1") {
    compose::BattleStart s;
    s.mapId = mapId;
    EXPECT_TRUE(compose::prepareBattle(s));
    auto hud = Director::openPanel<PanelGame>();
    runFrames(10);
    EXPECT_TRUE(hud->isLoaded());
    return hud;
  }

  // Counts the messages of `id` from now on.
  void watch(std::string_view id) {
    QFEventDispatcher::RegisterEvent(id, &listener, [this, name = std::string(id)](const std::any&) { seen.push_back(name); });
  }
  int seenCount(const std::string& id) const {
    int n = 0;
    for (auto& s : seen) n += s == id;
    return n;
  }
  static int page(PanelGame& hud, int controller) {
    auto* c = hud.resTransform()->getControllerAt(controller);
    return c ? c->selectedIndex() : -1;
  }
  static int page(PanelGame& hud, const std::string& controller) {
    auto* c = hud.resTransform()->getController(controller);
    return c ? c->selectedIndex() : -1;
  }

  std::vector<std::string> seen;
  CommonLisener listener;
};

}  // namespace hud_test
