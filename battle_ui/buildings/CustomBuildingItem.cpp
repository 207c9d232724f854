/*
 * Fills one row of the build menu from a building id. setData looks up the role row and the first
 * level row, turns that level into cost entries and has the nested list draw them through the
 * renderer set in onCreate. The greying is worked out once per setData call, so the row shows what
 * was payable at that moment.
 */
#include "battle_ui/buildings/CustomBuildingItem.h"

#include "battle/controller/GameManager.h"
#include "battle_ui/buildings/CustomCostItem.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

void CustomBuildingItem::getExportNodeNames() {
  using E = ExportViewTool;
  spriteIcon = E::bindRequired<GLoader>(*this, "spriteIcon");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  listCostItem = E::bindRequired<GList>(*this, "listCostItem");
}

void CustomBuildingItem::onCreate() {
  // The renderer reads costItems by index when the list draws, so the vector must be filled before
  // setNumItems is called.
  listCostItem->itemRenderer = [this](int i, GObject* obj) {
    auto* row = dynamic_cast<CustomCostItem*>(obj);
    if (row && i >= 0 && i < static_cast<int>(costItems.size())) row->setItem(costItems[i].itemId, costItems[i].count);
  };
}

// False also while no role row is loaded, so an unknown id counts as locked.
bool CustomBuildingItem::prerequisiteMet() const {
  return buildDb && mgrRole::isTowerSkillUnlock(buildDb->preSkillId);
}

void CustomBuildingItem::setData(const std::string& buildId) {
  // 1.
  buildDb = db::get_role_db(buildId);
  textName->setText(buildDb ? ObjExtentions::Lang(buildDb->name) : "");
  spriteIcon->setURL(buildDb ? buildDb->icon : "");
  // 2.
  buildUpDb = nullptr;
  if (auto rows = db::get_building_up_db_map().get(buildId); rows && rows->size() > 0) buildUpDb = rows->get(0);
  // Cleared even when no level row is found, so a reused row cannot keep the costs of its previous
  // building.
  costItems.clear();
  if (buildUpDb) Panel_jianzhushengji::resetItems(costItems, *buildUpDb);
  listCostItem->setNumItems(static_cast<int>(costItems.size()));
  // 3.
  textDesc->setText(buildingSkillDesc(buildUpDb.get()));
  // 4.
  if (prerequisiteMet()) {
    GameManager* gm = GameManager::Inst;
    setGrayed(!buildUpDb || !gm || !gm->enoughLvup(*buildUpDb, false));
  } else {
    setGrayed(true);
    textDesc->setText(ObjExtentions::Lang(kLockedTextId));
  }
}
