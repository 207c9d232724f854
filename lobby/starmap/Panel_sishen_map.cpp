/*
 * Lists the maps of MapMode::Dead and starts a battle on the selected one. Loading installs the
 * handlers, fills mapList, sizes the list and preselects a level; from then on selectMapId carries
 * the choice from a card click to the begin button. A locked level can be selected too, since the
 * lock is tested only when the battle is about to start.
 */
#include "lobby/starmap/Panel_sishen_map.h"

#include <algorithm>

#include "framework/data/db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/common/LobbyBattle.h"
#include "lobby/starmap/CustomSiShenMapItem.h"
#include "lobby/starmap/Panel_sishen_weaponunlock.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

Panel_sishen_map::Panel_sishen_map() { bOpenAndCloseAnim = true; }

void Panel_sishen_map::getExportNodeNames() {
  buttonWeaponUp = ExportViewTool::bindScaleButton(*this, "buttonWeaponUp", [this] { on_click_buttonWeaponUp(); });
  buttonBegin = ExportViewTool::bindButton(*this, "buttonBegin", [this] { on_click_buttonBegin(); });
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  listMap = ExportViewTool::bindRequired<GList>(*this, "listMap");
  textTitle = ExportViewTool::bindRequired<GTextField>(*this, "textTitle");
}

void Panel_sishen_map::onLoaded() {
  // Cards take their id from mapList by index, so mapList has to be filled before setNumItems()
  // and keep its order while the list is shown.
  listMap->itemRenderer = [this](int index, GObject* obj) {
    if (auto* card = dynamic_cast<CustomSiShenMapItem*>(obj)) card->setData(mapList[static_cast<size_t>(index)]);
  };
  listMap->onClickItem().add([this](EventContext& ctx) {
    if (auto* card = dynamic_cast<CustomSiShenMapItem*>(std::any_cast<GObject*>(ctx.data))) selectMap(card->mapId);
  });
  mapList = mgrMap::getMapList(MapMode::Dead);
  listMap->setNumItems(static_cast<int>(mapList.size()));
  // Without a level the list stays empty and nothing is selected.
  if (mapList.empty()) return;
  const int last = static_cast<int>(mapList.size()) - 1;
  // The position after bixusi_data.index, capped at the last map: with five maps an index of 1
  // selects position 2, and an index of 4 would give 5 and is capped to 4. Only the upper end is
  // limited, so the index must not be below -1.
  const int index = std::min(mgrMap::bixusi_data.index + 1, last);
  selectMap(mapList[static_cast<size_t>(index)]);
  listMap->scrollToView(index);
}

void Panel_sishen_map::selectMap(const std::string& mapId) {
  selectMapId = mapId;
  // The title changes only when the id has a map row; the selection is taken over either way.
  if (auto row = db::get_map_db_map().get(mapId)) textTitle->setText(ObjExtentions::Lang(row->name));
}

void Panel_sishen_map::on_click_buttonWeaponUp() {
  Director::openPanelByWait<Panel_sishen_weaponunlock>(std::any(), nullptr);
}

void Panel_sishen_map::on_click_buttonBegin() {
  auto row = db::get_map_db_map().get(selectMapId);
  if (!row) return;
  // The same test that greys the cards: with an index of 0, order 1 starts and order 2 only brings
  // up the tip. The button stays usable, so another level can be tried.
  if (mgrMap::bixusi_data.index + 1 < row->order) {
    mgrAlert::alertText(kLockedTip);
    return;
  }
  // Blocked before the battle is started, so a second tap while the panel closes cannot start
  // another one.
  buttonBegin->setTouchable(false);
  BattleStartInfo info;
  info.mapId = selectMapId;
  info.heroId = kHeroId;
  lobby::startBattle(info);
  close(false);
}

void Panel_sishen_map::on_click_buttonBack() { close(false); }
