/*
 * Draws a cost entry as icon and number; an empty id goes to the experience picture without a
 * table lookup, and an id the item table lacks leaves the icon blank but still shows the count.
 */
#include "battle_ui/buildings/CustomCostItem.h"

#include "framework/data/ItemTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomCostItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textCount = ExportViewTool::bindRequired<GTextField>(*this, "textCount");
}

void CustomCostItem::setItem(const std::string& itemId, int count) {
  if (itemId.empty()) {
    setExt(count);
    return;
  }
  auto row = db::get_item_db(itemId);
  spriteIcon->setURL(row ? row->icon : "");
  textCount->setText(std::to_string(count));
}

void CustomCostItem::setExt(int count) {
  spriteIcon->setURL(kExpIcon);
  textCount->setText(std::to_string(count));
}
