#include "battle_ui/buildings/BuildingScreens.h"

#include "battle/controller/BattleSeams.h"
#include "battle_ui/buildings/BuildingPopup.h"
#include "battle_ui/buildings/Panel_jianzao.h"
#include "battle_ui/buildings/Panel_jianzhushengji.h"
#include "battle_ui/buildings/Panel_jianzhuxiufu.h"
#include "framework/ui/Director.h"

namespace building_screens {
namespace {
// The open instance takes the new building and comes to the top; one that is closing is left to
// finish and a new one opens.
template <class T>
void openFor(EntityBuilding& building) {
  auto context = building_popup::contextOf(building);
  if (auto open = Director::findPanel<T>(); open && !open->isClosing()) {
    open->setContext(std::move(context));
    open->setTop();
    return;
  }
  Director::openPanel<T>(std::move(context), nullptr);
}
}  // namespace

bool buildMenuOpen() {
  auto menu = Director::findPanel<Panel_jianzao>();
  return menu && !menu->isClosing();
}

void fillSeams() {
  auto& screens = BattleSeams::screens;
  screens.openBuildingRepair = [](EntityBuilding& b) { openFor<Panel_jianzhuxiufu>(b); };
  screens.openBuildingUpgrade = [](EntityBuilding& b) { openFor<Panel_jianzhushengji>(b); };
  screens.openBuildMenu = [](EntityBuilding& b) { openFor<Panel_jianzao>(b); };
}

}  // namespace building_screens
