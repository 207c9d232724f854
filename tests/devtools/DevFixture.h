// Fixture of the developer tools tests: the battle's share of start-up on the shipped
// configuration, the managers a battle reads on the entry object "Main" (with the shortcut
// manager), the director's layers and the shipped UI packages, and key presses by frame.
#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "devtools/panels/DebugMain.h"
#include "devtools/shortcuts/mgrDebug.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GList.h"
#include "tests/support/BattleRunFixture.h"
#include "tests/support/ScreensFixture.h"
#include "tests/support/UiDriver.h"

class DevTest : public testing_support::BattleRunTest {
 protected:
  using Key = platform::input::Key;
  using Keyboard = platform::input::Keyboard;

  void SetUp() override {
    BattleRunTest::SetUp();
    testing_support::setUpScreens(compose::widgetRows());
    QFEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& text) {
      if (auto* t = std::any_cast<std::string>(&text)) tips.push_back(*t);
    });
  }

  // The lobby: start-up's battle share and the managers, no battle.
  void inLobby() {
    install();
    entry = compose::addBattleManagers();
    entry->addComponent<mgrDebug>();
    runFrames(1);
  }
  // A started battle on the test configuration (waves held back unless `waves`).
  void inBattle(const std::string& map = "1", bool waves = false) {
    startBattle(battleConfig(waves ? nullptr : holdWaves), map);
    entry = platform::GameObject::find("Main");
  }

  // A started battle on `cfg` with the skill document `skills` (the shipped one when empty).
  void inBattleWith(const std::string& cfg, const std::string& skills, const std::string& map = "1") {
    compose::BattleSetup s;
    s.dataDir = dataDir / "battle";
    s.assetsRoot = testing_support::sourceDir() / "assets";
    s.cfgText = cfg;
    s.skillText = skills;
    ASSERT_TRUE(compose::installBattle(s));
    compose::BattleStart start;
    start.mapId = map;
    ASSERT_TRUE(compose::startBattle(start));
    entry = platform::GameObject::find("Main");
  }
  // The developer rows' content in the test configuration: boss "1026" and monster "tmon_1"
  // copies of "1001", weapon "183" a copy of "1".
  static void addDeveloperRows(platform::Json& d) {
    for (const char* id : {"1026", "tmon_1"}) {
      d["role_db"][id] = d["role_db"]["1001"];
      d["role_db"][id]["id"] = id;
    }
    d["weapon_db"]["183"] = d["weapon_db"]["1"];
    d["weapon_db"]["183"]["id"] = "183";
  }

  // Holds `keys` down for one frame, then lets them go for one frame.
  void press(std::vector<Key> keys) {
    for (Key k : keys) Keyboard::press(k);
    runFrames(1);
    for (Key k : keys) Keyboard::release(k);
    runFrames(1);
  }
  // The modifier held around `key`.
  void pressWithModifier(Key key) {
    Keyboard::press(mgrDebug::kModifierKey);
    runFrames(1);
    press({key});
    Keyboard::release(mgrDebug::kModifierKey);
    runFrames(1);
  }

  // Taps row `index` of a list after scrolling it into view.
  static bool clickRow(platform::ui::GList* list, int index) {
    if (!list || index < 0 || index >= list->numChildren()) return false;
    list->scrollToView(index, false, true);
    return testing_support::UiDriver::click(list->getChildAt(index));
  }

  // Source URLs of layer 5 and layer 1.
  static std::vector<std::string> topLayer() { return testing_support::UiDriver::stack(PANEL_LAYER::TOP); }
  static std::vector<std::string> uiLayer() { return testing_support::UiDriver::stack(PANEL_LAYER::UI); }

  // The developer panel, opened as the keys open it and built.
  std::shared_ptr<DebugMain> openPanel() {
    Director::openPanelWithSingleton<DebugMain>(std::any(), nullptr);
    runFrames(3);
    auto panel = Director::findPanel<DebugMain>();
    EXPECT_TRUE(panel && panel->isLoaded());
    return panel;
  }
  // Opens the panel and taps the row with this label; false when the panel or row is missing.
  bool clickPanelRow(const std::string& label) {
    auto panel = openPanel();
    if (!panel) return false;
    const auto& labels = panel->labels();
    auto it = std::find(labels.begin(), labels.end(), label);
    if (it == labels.end()) return false;
    const bool clicked = clickRow(panel->btnList, static_cast<int>(it - labels.begin()));
    runFrames(1);
    return clicked;
  }

  platform::GameObject* entry = nullptr;
  std::vector<std::string> tips;
};
