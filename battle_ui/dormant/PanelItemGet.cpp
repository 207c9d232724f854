/*
 * Fills an item offer from the panel's context: the count text first, then the icon found by item
 * id in the item table. The ad success message is listened for with an empty handler.
 */
#include "battle_ui/dormant/PanelItemGet.h"

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ItemInfo.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

PanelItemGet::PanelItemGet() {
  bOpenAndCloseAnim = true;
  panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelItemGet::getExportNodeNames() {
  btn_giveup = ExportViewTool::bindButton(*this, "btn_giveup", [this] { close(false); });
  btn_ad = ExportViewTool::bindButton(*this, "btn_ad", [] {});
  icon_item = ExportViewTool::bindRequired<GLoader>(*this, "icon_item");
  moreCoinCount = ExportViewTool::bindRequired<GTextField>(*this, "moreCoinCount");
}

void PanelItemGet::onLoaded() {
  moreCoinCount->setText(std::to_string(moreItemCount));
  // The pointer form of any_cast gives null for an empty context or another type instead of
  // throwing, so both end at the row check below.
  const auto* item = std::any_cast<ItemInfo>(&context);
  auto row = item ? db::get_item_db_map().get(item->itemId) : nullptr;
  // With no row the count stays shown, the icon is left as it was and no listener is registered.
  if (!row) return;
  icon_item->setURL(row->icon);
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [](const std::any&) {});
}
