// Fixture of the end-of-battle screen tests: the HUD fixture's battle on the shipped
// configuration with the ad point manager, a HUD-opened battle, the hero's death, an ad's success
// message and clicks on screen buttons.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mItem.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace end_test {

class EndScreensTest : public hud_test::HudTest {
 protected:
  // The battle on `mapId` started behind its HUD; the ad tables built from the configuration.
  void startBattle(const platform::Json& patch = platform::Json::object(), const std::string& mapId = "1") {
    // The battle's start offer ("skill_fzq") stays off: these battles begin after it.
    auto withoutOffer = patch;
    withoutOffer["adv_db"]["skill_fzq"]["defaultRate"] = 0;
    setUpBattle(withoutOffer);
    // Loaded by start-up before any screen opens.
    testing_support::UiDriver::addShippedPackage("icon");
    startAds();
    hud = openHud(mapId);
    ASSERT_NE(GameManager::Inst, nullptr);
    ASSERT_NE(GameManager::Inst->hero, nullptr);
  }
  // The ad point manager, as start-up adds it, with its tables built from the configuration.
  static void startAds() {
    platform::GameObject::create("Ads")->addComponent<mgrAdv>();
    mgrAdv::hotfixVex();
  }
  // The hero dies; its death step runs on the next frames.
  void killHero() {
    GameManager::Inst->hero->dead();
    runFrames(3);
  }
  static void adSuccess(const std::string& advName) {
    AdvUserData data;
    data.advName = advName;
    QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, std::any(data));
  }
  // Opens a screen with a context and runs it until built and its open animation is over.
  template <class T>
  std::shared_ptr<T> open(std::any context = {}) {
    auto panel = Director::openPanel<T>(std::move(context), nullptr);
    runFrames(40);
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  template <class T>
  static std::shared_ptr<T> find() {
    return Director::findPanel<T>();
  }
  void click(platform::ui::GObject* button) {
    ASSERT_TRUE(testing_support::UiDriver::click(button));
    runFrames(40);
  }
  static int coins() { return mItem::Inst->getItemAmount("2"); }

  std::shared_ptr<PanelGame> hud;
};

}  // namespace end_test
