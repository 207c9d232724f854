// Fixture of the battle shop screens (recruit, skill shop, chest): a started battle on a map of
// the shipped configuration (patched per test) with the screens, the ad point manager and its
// remote values; tips are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Controller.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace shop_test {

class ShopTest : public hud_test::HudTest {
 protected:
  void startBattle(const std::string& mapId = "201", const platform::Json& patch = platform::Json::object()) {
    setUpBattle(patch);
    testing_support::UiDriver::addShippedPackage("icon");
    compose::BattleStart s;
    s.mapId = mapId;
    ASSERT_TRUE(compose::startBattle(s));
    platform::GameObject::find("Main")->addComponent<mgrAdv>();
    runFrames(1);
    mgrAdv::hotfixVex();
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
  }

  static Hero& hero() { return *GameManager::Inst->hero; }
  static int page(PanelBase& screen, int controller) {
    auto* c = screen.resTransform() ? screen.resTransform()->getControllerAt(controller) : nullptr;
    return c ? c->selectedIndex() : -1;
  }
  // The screen of type T, once built (null when it did not open).
  template <class T>
  static std::shared_ptr<T> built() {
    platform::Frame::runUntil([] {
      auto s = Director::findPanel<T>();
      return s && s->isLoaded();
    }, 120);
    auto s = Director::findPanel<T>();
    return s && s->isLoaded() ? s : nullptr;
  }
  template <class T>
  static bool isOpen() {
    auto s = Director::findPanel<T>();
    return s && !s->isDisposed() && !s->isClosing();
  }
  static void adShown(const std::string& point, std::optional<std::string> param = std::nullopt) {
    QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, AdvUserData{point, std::move(param), false});
  }
  void press(platform::ui::GObject* node, int frames = 2) {
    ASSERT_TRUE(node);
    ASSERT_TRUE(testing_support::UiDriver::click(node)) << node->name();
    runFrames(frames);
  }

  std::vector<std::string> tips;
};

}  // namespace shop_test
