/*
 * Turns a map id into a level card: setData() keeps the id, reads the map row and fills the texts,
 * picture, stars and lock state. The kept id later serves the info node, which passes it to the
 * star-reward sheet.
 */
#include "lobby/starmap/CustomSiShenMapItem.h"

#include "framework/data/db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "lobby/starmap/PanelStarRewardInfo.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

void CustomSiShenMapItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  buttonInfo = ExportViewTool::bindScaleButton(*this, "buttonInfo", [this] { on_click_buttonInfo(); });
  textjiangli = ExportViewTool::bindRequired<GTextField>(*this, "textjiangli");
  textTime = ExportViewTool::bindRequired<GTextField>(*this, "textTime");
  textMapName = ExportViewTool::bindRequired<GTextField>(*this, "textMapName");
  textNum = ExportViewTool::bindRequired<GTextField>(*this, "textNum");
  listStar = ExportViewTool::bindRequired<GList>(*this, "listStar");
}

void CustomSiShenMapItem::setData(const std::string& id) {
  // Kept before the lookup, so clicks have the new id even when no row is found; the card's
  // visible contents then stay as they were.
  mapId = id;
  auto row = db::get_map_db_map().get(id);
  if (!row) return;
  textMapName->setText(ObjExtentions::Lang(row->name));
  textjiangli->setText(ObjExtentions::Lang(row->desc));
  spriteIcon->setURL(row->icon);
  // The amount as written in the table.
  textNum->setText(row->rewardItem.size() > 1 ? row->rewardItem[1] : "");
  listStar->setNumItems(mgrMap::getBiXuSiStarCount(row->order));
  // Orders up to index + 1 are open: an index of 2 leaves order 3 normal and greys order 4.
  setGrayed(mgrMap::bixusi_data.index + 1 < row->order);
}

void CustomSiShenMapItem::on_click_buttonInfo() {
  // The context has to hold a std::string, as the sheet casts it to exactly that type.
  Director::openPanelWithSingleton<PanelStarRewardInfo>(std::any(mapId), nullptr);
}
