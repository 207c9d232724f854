/*
 * Fills one tower row from the role table and the map's build price, and keeps the id in towerId,
 * where the pick screen reads it back when the row is clicked.
 */
#include "battle_ui/towerdefence/CustomTowerSelectItem.h"

#include "battle/controller/GameManager.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "progression/maps/mgrTower.h"

using namespace platform::ui;

void CustomTowerSelectItem::getExportNodeNames() {
  spriteTower = ExportViewTool::bindRequired<GLoader>(*this, "spriteTower");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
}

// An id without a table row still gives a usable entry: the icon and description are empty and the
// id itself stands as the name.
void CustomTowerSelectItem::setTowerId(const std::string& id) {
  towerId = id;
  auto row = db::get_role_db_map().get(id);
  spriteTower->setURL(row ? row->icon : std::string());
  textName->setText(row ? ObjExtentions::Lang(row->name) : id);
  textDesc->setText(row ? ObjExtentions::Lang(row->desc) : std::string());
  // The localized text is a pattern into which the tower's price on the current map is filled.
  textPrice->setText(platform::codec::formatText(ObjExtentions::Lang(kPriceTextId),
                                                 mgrTower::getTowerBuildPrice(id, GameManager::mapId())));
}
