/*
 * Lists the super recipes of the current map, one row per id, and closes on the back button or at
 * the end of the battle. The ids are read once on loading, and each row looks up its own record
 * when the list renders it.
 */
#include "battle_ui/levelup/Panel_miji.h"

#include "battle_ui/levelup/CustomMiJiItem.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

Panel_miji::Panel_miji() { bOpenAndCloseAnim = true; }

void Panel_miji::getExportNodeNames() {
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  listMiJi = ExportViewTool::bindRequired<GList>(*this, "listMiJi");
}

void Panel_miji::onLoaded() {
  // Kept in a member because the renderer reads it by index after onLoaded has returned.
  ids = mgrMap::getMiJiIds();
  listMiJi->itemRenderer = [this](int i, GObject* obj) {
    auto* row = dynamic_cast<CustomMiJiItem*>(obj);
    if (!row || i < 0 || static_cast<size_t>(i) >= ids.size()) return;
    // An id without a table record leaves its row as it is.
    if (auto recipe = db::get_super_group_db(ids[static_cast<size_t>(i)])) row->setData(*recipe);
  };
  listMiJi->setNumItems(static_cast<int>(ids.size()));
  // It shows the battle's recipes: it goes with the battle.
  QFEventDispatcher::RegisterEvent(MSG::GAME_FINISH, this, [this](const std::any&) {
    // The player may already have pressed back, and a closing screen must not be closed twice.
    if (!isClosing()) close(false);
  });
}

void Panel_miji::on_click_buttonBack() { close(false); }
