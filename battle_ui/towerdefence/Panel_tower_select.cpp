/*
 * Draws a random offer of towers, tracks which are picked and hands the picks over through
 * mgrMap::selectTowerIds. towerList holds the offer in display order, selectTowers the picks in
 * the order they were made, and the list's own selection has to agree with selectTowers. The
 * counts must be read before the first draw, because offer size and pick limit come from them. OK
 * stores the picks, sends TOWER_SELECT and closes; a rewarded ad runs the draw again. The battle
 * is paused from constructor to Dispose.
 */
#include "battle_ui/towerdefence/Panel_tower_select.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle_ui/towerdefence/CustomTowerSelectItem.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/MapTables.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScreenAdHooks.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

namespace {
bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
// An id without a table row sorts as order 0.
int orderOf(const std::string& id) {
  auto row = db::get_role_db_map().get(id);
  return row ? row->order : 0;
}
}  // namespace

Panel_tower_select::Panel_tower_select() {
  bOpenAndCloseAnim = true;
  GameManager::pause(PauseFlag::zan_ting);
}

void Panel_tower_select::getExportNodeNames() {
  using E = ExportViewTool;
  textSelectInfo = E::bindRequired<GTextField>(*this, "textSelectInfo");
  listTower = E::bindRequired<GList>(*this, "listTower");
  buttonBuyRetry = E::bindButton(*this, "buttonBuyRetry", [this] { on_click_buttonBuyRetry(); });
  buttonOk = E::bindButton(*this, "buttonOk", [this] { on_click_buttonOk(); });
}

void Panel_tower_select::readCounts() {
  const auto& map = GameManager::mapDb;
  const std::vector<int> counts = map ? std::vector<int>(map->towerCount.begin(), map->towerCount.end()) : std::vector<int>{};
  // Missing entries and negative ones become 0. For example, a map with only {3} gives a pick of 3
  // and an offer of 0, and the log names the offer; with no map both are 0.
  for (size_t i = 0; i < 2; ++i) towerCount[i] = i < counts.size() ? std::max(0, counts[i]) : 0;
  if (counts.size() < 2)
    platform::log::error(fmt::format(kBadCountLog, GameManager::mapId(), counts.empty() ? "both" : "the offer"));
}

void Panel_tower_select::onLoaded() {
  readCounts();
  listTower->itemRenderer = [this](int i, GObject* obj) {
    auto* row = dynamic_cast<CustomTowerSelectItem*>(obj);
    // The row number indexes towerList, so the list must be refilled whenever towerList is
    // reordered.
    if (row && i >= 0 && i < static_cast<int>(towerList.size())) row->setTowerId(towerList[static_cast<size_t>(i)]);
  };
  listTower->onClickItem().add([this](EventContext& ctx) {
    if (auto* const* item = std::any_cast<GObject*>(&ctx.data)) onClickItem(*item);
  });
  ScreenAdHooks::checkAdvUi(kAdvName, buttonBuyRetry);
  randomTowers();
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& p) {
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
}

// Keeps OK reachable when the offer is short: with a pick of 3 and two towers on offer, two are
// enough.
int Panel_tower_select::neededPicks() const {
  return std::min(pickCount(), static_cast<int>(towerList.size()));
}

void Panel_tower_select::randomTowers() {
  std::vector<std::string> candidates;
  // Only towers of this map that are both unlocked and owned can be offered.
  for (const auto& id : mgrMap::getAllBuildTower(GameManager::mapId(), 1))
    if (mgrRole::isTowerUnlock(id) && mgrRole::isTowerGetted(id)) candidates.push_back(id);
  // After the shuffle, taking from the back is a random draw in which each entry is used once.
  // What remains in candidates are the towers left out, which the end of the method checks.
  Tools::shuffle(candidates);
  towerList.clear();
  while (!candidates.empty() && static_cast<int>(towerList.size()) < offerCount()) {
    towerList.push_back(candidates.back());
    candidates.pop_back();
  }
  // The picks start from the last confirmed ones that are on offer again, up to the limit and
  // without duplicates. Picks made on this screen but not yet confirmed are dropped by a reroll.
  selectTowers.clear();
  for (const auto& id : mgrMap::selectTowerIds) {
    if (static_cast<int>(selectTowers.size()) >= pickCount()) break;
    if (contains(towerList, id) && !contains(selectTowers, id)) selectTowers.push_back(id);
  }
  // Picked towers come first, then the rest, each group by table order; equal orders keep their
  // shuffled sequence. selectTowers must be complete by now, since the comparison reads it.
  std::stable_sort(towerList.begin(), towerList.end(), [this](const std::string& a, const std::string& b) {
    const bool pa = contains(selectTowers, a), pb = contains(selectTowers, b);
    if (pa != pb) return pa;
    return orderOf(a) < orderOf(b);
  });
  listTower->setNumItems(static_cast<int>(towerList.size()));
  // Selection goes by row index, so it is set only after the sort and the refill.
  showSelection();
  updateSelectState();
  // With no candidate left over, the offer already holds them all and a reroll could not bring
  // another tower.
  if (candidates.empty()) buttonBuyRetry->setVisible(false);
}

void Panel_tower_select::showSelection() {
  listTower->clearSelection();
  for (size_t i = 0; i < towerList.size(); ++i)
    if (contains(selectTowers, towerList[i])) listTower->addSelection(static_cast<int>(i));
}

void Panel_tower_select::onClickItem(GObject* item) {
  auto* row = dynamic_cast<CustomTowerSelectItem*>(item);
  if (!row) return;
  // The row's selected state is taken as the state after the click: selected means the player
  // wants to add the tower, unselected means it is given up.
  if (row->selected()) {
    if (static_cast<int>(selectTowers.size()) >= pickCount()) {
      // The limit is reached, so the row is unselected again to match selectTowers, which stays
      // unchanged. With a pick of 3, a fourth tower is refused until one is given up.
      listTower->removeSelection(listTower->getChildIndex(row));
      mgrAlert::alertText(kFullTip);
    } else if (!contains(selectTowers, row->towerId)) {
      selectTowers.push_back(row->towerId);
    }
  } else {
    std::erase(selectTowers, row->towerId);
  }
  updateSelectState();
}

void Panel_tower_select::updateSelectState() {
  const int picked = static_cast<int>(selectTowers.size());
  const char* id = picked == pickCount() ? kDoneTextId : kChooseTextId;
  textSelectInfo->setText(platform::codec::formatText(ObjExtentions::Lang(id), picked, pickCount()));
}

void Panel_tower_select::on_click_buttonOk() {
  if (static_cast<int>(selectTowers.size()) < neededPicks()) {
    mgrAlert::alertText(platform::codec::formatText(kTooFewTip, pickCount()));
    return;
  }
  // Stored before the event goes out, so that listeners find the new picks when they look.
  mgrMap::selectTowerIds = selectTowers;
  QFEventDispatcher::DispatchEventImm(MSG::TOWER_SELECT);
  close(false);
}

void Panel_tower_select::on_click_buttonBuyRetry() { mgrAdv::requestRewardedAd(kAdvName, kAdvQuestion); }

void Panel_tower_select::onMsgAdvShowSuc(const AdvUserData& data) {
  // An event without a name or from another ad point does not reroll.
  if (data.advName && *data.advName == kAdvName) randomTowers();
}

void Panel_tower_select::Dispose() {
  PanelBase::Dispose();
  // Clears the pause bit set by the constructor, once the base has disposed the view.
  GameManager::resume(PauseFlag::zan_ting);
}
