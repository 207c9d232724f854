/*
 * Offers the buildings that fit the tapped spot or base and puts up the chosen one in its place.
 * Loading picks the group from the context's role class and fills the id list the rows are drawn
 * from. A tap then runs through the prerequisite, the funds check, the creation, the payment and
 * the removal of the spot, in that order, and each early exit happens before anything is paid.
 */
#include "battle_ui/buildings/Panel_jianzao.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityTower.h"
#include "battle_ui/buildings/BuildingPopup.h"
#include "battle_ui/buildings/CustomBuildingItem.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

// Class 10 gives 2 and class 13 gives 3; everything else, including the -1 used when the building
// or its role row is missing, gives 1.
int Panel_jianzao::groupOf(int classId) {
  if (classId == kPlaneBaseClass) return 2;
  if (classId == kBoatBaseClass) return 3;
  return 1;
}

Panel_jianzao::Panel_jianzao() {
  bOpenAndCloseAnim = true;
  bMaskClose = true;
}

void Panel_jianzao::getExportNodeNames() {
  using E = ExportViewTool;
  listBuilding = E::bindRequired<GList>(*this, "listBuilding");
  buttonClose = E::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
}

std::shared_ptr<EntityBuilding> Panel_jianzao::entity() const { return building_popup::liveBuilding(context); }

void Panel_jianzao::onLoaded() {
  auto b = entity();
  const int classId = b && b->roleDb ? b->roleDb->classId : -1;
  ids = mgrMap::getAllBuildTower(GameManager::mapId(), groupOf(classId));
  listBuilding->itemRenderer = [this](int i, GObject* obj) {
    auto* row = dynamic_cast<CustomBuildingItem*>(obj);
    if (row && i >= 0 && i < static_cast<int>(ids.size())) row->setData(ids[i]);
  };
  listBuilding->onClickItem().add([this](EventContext& ctx) {
    auto* obj = std::any_cast<GObject*>(&ctx.data);
    if (auto* row = obj ? dynamic_cast<CustomBuildingItem*>(*obj) : nullptr) onClickItem(*row);
  });
  listBuilding->setNumItems(static_cast<int>(ids.size()));
  // Closes an upgrade or repair popup that is still open, as both listen for this message; the
  // menu itself does not register for it.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
}

void Panel_jianzao::onClickItem(CustomBuildingItem& item) {
  // Taps during the closing animation are dropped, otherwise a second tap could build and pay
  // again.
  if (isClosing()) return;
  // 1.
  if (!item.prerequisiteMet()) {
    mgrAlert::alertText(ObjExtentions::Lang(CustomBuildingItem::kLockedTextId));
    return;
  }
  auto spot = entity();
  GameManager* gm = GameManager::Inst;
  if (!spot || !gm || !item.buildDb || !item.buildUpDb) {
    close();
    return;
  }
  // 2. Checked first, paid once the building stands: a row that builds nothing keeps the payment.
  if (!gm->enoughLvup(*item.buildUpDb, true)) return;
  // 3.
  auto tower = gm->createTower(item.buildDb->id);
  // Nothing has been paid or removed yet, so a failed creation leaves the spot and the menu as
  // they were.
  if (!tower) return;
  tower->setBornPosition(spot->bornPosition());
  if (EntityRole* parent = spot->parent()) tower->setParent(parent);
  gm->costLvup(item.buildUpDb.get());
  // 4. Bases stay under their vehicle.
  const int classId = spot->roleDb ? spot->roleDb->classId : -1;
  // A plain spot is replaced by its tower, while a base of class 10 or 13 stays on the field. The
  // local shared pointer keeps the spot alive through the removal.
  if (classId != kPlaneBaseClass && classId != kBoatBaseClass) gm->removeTower(*spot);
  // 5.
  close();
}
