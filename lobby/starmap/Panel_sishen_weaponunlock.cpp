/*
 * Splits the group-1 build towers into two card lists and sells or opens them on a click. onLoaded
 * ties the lists to towerList and trapList, fills those vectors and sets the row counts, which
 * makes the cards draw. A click in either list ends in onClickUpItem, which takes its decision
 * from the state held by the card, not from a lookup of its own. After a purchase refreshLists
 * fills the cards again, so the vectors themselves stay as onLoaded built them.
 */
#include "lobby/starmap/Panel_sishen_weaponunlock.h"


#include "framework/data/db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/starmap/CustomTaUpItem.h"
#include "lobby/starmap/Panel_sishen_weaponup.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

namespace {
// The renderer keeps a reference to ids, not a copy, so the vector must live as long as the list
// can still draw. Both callers pass members of the panel. The reference also lets onLoaded install
// the renderer while the vectors are still empty.
void renderCards(GList* list, const std::vector<std::string>& ids) {
  list->itemRenderer = [&ids](int index, GObject* obj) {
    if (auto* card = dynamic_cast<CustomTaUpItem*>(obj)) card->setData(ids[static_cast<size_t>(index)]);
  };
}
}  // namespace

Panel_sishen_weaponunlock::Panel_sishen_weaponunlock() { bOpenAndCloseAnim = true; }

void Panel_sishen_weaponunlock::getExportNodeNames() {
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  buttonTa = ExportViewTool::bindButton(*this, "buttonTa", [this] { on_click_buttonTa(); });
  buttonXianJing = ExportViewTool::bindButton(*this, "buttonXianJing", [this] { on_click_buttonXianJing(); });
  comLianDao = ExportViewTool::bindRequired<CustomCoinBar>(*this, "comLianDao");
  listTa = ExportViewTool::bindRequired<GList>(*this, "listTa");
  listXianJIng = ExportViewTool::bindRequired<GList>(*this, "listXianJIng");
}

void Panel_sishen_weaponunlock::onLoaded() {
  renderCards(listTa, towerList);
  renderCards(listXianJIng, trapList);
  for (GList* list : {listTa, listXianJIng}) {
    // The any holds a GObject* or the cast yields null and the click is dropped. An object that is
    // not a CustomTaUpItem arrives as null, which onClickUpItem ignores.
    list->onClickItem().add([this](EventContext& ctx) {
      if (auto* const* item = std::any_cast<GObject*>(&ctx.data)) onClickUpItem(dynamic_cast<CustomTaUpItem*>(*item));
    });
  }
  // Already by role_db order; the split keeps it.
  for (const auto& id : mgrMap::getAllBuildTower("", 1)) {
    // A row with gid2 equal to 1 goes to the traps. Any other value, and an id without a role row,
    // lands among the towers.
    auto row = db::get_role_db_map().get(id);
    (row && row->gid2 == 1 ? trapList : towerList).push_back(id);
  }
  refreshLists();
  comLianDao->setItemId(kPriceItemId);
}

void Panel_sishen_weaponunlock::refreshLists() {
  listTa->setNumItems(static_cast<int>(towerList.size()));
  listXianJIng->setNumItems(static_cast<int>(trapList.size()));
}

void Panel_sishen_weaponunlock::onClickUpItem(CustomTaUpItem* card) {
  if (!card || !card->roleDb) return;
  const auto& role = *card->roleDb;
  if (!card->isUnlock) {
    // The tip names the level that unlocks the tower; if that map has no row, its raw id is put in
    // the text instead.
    auto map = db::get_map_db_map().get(role.unlockMapId);
    mgrAlert::alertFmtText(kLockedTip, map ? ObjExtentions::Lang(map->name) : role.unlockMapId);
    return;
  }
  if (card->isGeted) {
    // The upgrade panel reads its context as a std::string, and any_cast wants that exact type. An
    // id wrapped as a const char* would leave its towerId empty.
    Director::openPanel<Panel_sishen_weaponup>(std::any(role.id), nullptr);
    return;
  }
  // Payment comes before the grant: when subItem fails, or there is no inventory, the tip appears
  // and getTower is not reached.
  if (!mItem::Inst || !mItem::Inst->subItem(kPriceItemId, role.price, -1)) {
    mgrAlert::alertNoEnough(kPriceItemId);
    return;
  }
  mgrAlert::alertFmtText(kBoughtTip, ObjExtentions::Lang(role.name));
  mgrRole::getTower(role.id);
  // Runs after getTower so that the cards are filled from the new ownership; until then the
  // clicked card still counts as not bought.
  refreshLists();
}

void Panel_sishen_weaponunlock::on_click_buttonBack() { close(false); }

void Panel_sishen_weaponunlock::on_click_buttonTa() {
  if (Controller* c = GetResControllerAt(0)) c->setSelectedIndex(0);
}

void Panel_sishen_weaponunlock::on_click_buttonXianJing() {
  if (Controller* c = GetResControllerAt(0)) c->setSelectedIndex(1);
}
