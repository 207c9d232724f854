// Fixture of the level-up screen tests: a running battle on the shipped configuration (patched
// per test) with the screens, the ad point manager and its remote values, and helpers that open
// the level-up screen on an offer and read its cards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntitySkill.h"
#include "battle_ui/levelup/CustomSkillItem.h"
#include "battle_ui/levelup/Panel_shengji.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GList.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace levelup_test {

class LevelUpTest : public hud_test::HudTest {
 protected:
  // A started battle on map 1 with the ad point manager; tips are recorded.
  void startBattle(const platform::Json& patch = platform::Json::object()) {
    setUpBattle(patch);
    // The icons the cards show, loaded as start-up loads them.
    testing_support::UiDriver::addShippedPackage("icon");
    compose::BattleStart s;
    ASSERT_TRUE(compose::startBattle(s));
    platform::GameObject::find("Main")->addComponent<mgrAdv>();
    runFrames(1);
    mgrAdv::hotfixVex();
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
  }

  // The selected page of the screen's controller, -1 without one.
  static int page(PanelBase& screen, int controller) {
    auto* c = screen.resTransform() ? screen.resTransform()->getControllerAt(controller) : nullptr;
    return c ? c->selectedIndex() : -1;
  }
  static Hero& hero() { return *GameManager::Inst->hero; }

  // The level-up screen on the offer, built.
  std::shared_ptr<Panel_shengji> open(const std::vector<std::string>& ids) {
    auto screen = Director::openPanel<Panel_shengji>(ids, nullptr);
    platform::Frame::runUntil([&] { return screen->isLoaded(); }, 120);
    EXPECT_TRUE(screen->isLoaded());
    return screen;
  }

  static CustomSkillItem* card(Panel_shengji& screen, int i) {
    return dynamic_cast<CustomSkillItem*>(screen.listSkill->getChildAt(i));
  }
  // The skill ids the cards show, in order; "ad" for the ad cell.
  static std::vector<std::string> cards(Panel_shengji& screen) {
    std::vector<std::string> out;
    for (int i = 0; i < screen.listSkill->numItems(); ++i) {
      auto* c = card(screen, i);
      out.push_back(!c ? "?" : c->skillId ? *c->skillId : "ad");
    }
    return out;
  }
  static std::vector<std::string> heroSkillIds() {
    std::vector<std::string> ids;
    for (const auto& s : hero().skillList) ids.push_back(s->skillId);
    return ids;
  }
  static void adShown(std::string_view msg, const std::string& point) {
    QFEventDispatcher::DispatchEventImm(msg, AdvUserData{point, std::nullopt, false});
  }
  static bool closed(const std::shared_ptr<Panel_shengji>& screen) {
    return screen->isDisposed() && !Director::isOpened<Panel_shengji>();
  }

  std::vector<std::string> tips;
};

}  // namespace levelup_test
