/*
 * Fills a card from its map row and turns a press on start into a battle setup. setData stores the
 * map id, and the click handlers work from that id; the toggle calls setData again to redraw, so
 * repeated calls on one card must be harmless. The bonus arrays reach both the percent texts and
 * the battle settings through getValue, which keeps the two in step.
 */
#include "lobby/maplist/CustomMapItem.h"

#include <cmath>

#include "battle/controller/GameManager.h"
#include "framework/data/db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/common/LobbyBattle.h"
#include "lobby/maplist/CustomMapItemUnlockItem.h"
#include "lobby/roleselect/Panel_juesexuanze.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

namespace {
// These are keys for ObjExtentions::Lang, not texts to show; all but the first name formats that
// take one argument.
constexpr const char* kPlaysLeftText = "53";
constexpr const char* kCoinAddText = "541";
constexpr const char* kMoveSpeedAddText = "542";
constexpr const char* kMonHpAddText = "543";
constexpr const char* kLockedTipText = "546";

void setShown(GObject* obj, bool shown) {
  if (obj) obj->setVisible(shown);
}
}  // namespace

void CustomMapItem::getExportNodeNames() {
  // The rest of the class uses these pointers mostly unchecked, so binding must come before
  // setData.
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  ad.bind(*this);
  buttonSuperMode = ExportViewTool::bindRequired<GButton>(*this, "buttonSuperMode");
  buttonStart = ExportViewTool::bindButton(*this, "buttonStart", [this] { on_click_buttonStart(); });
  textMapName = ExportViewTool::bindRequired<GTextField>(*this, "textMapName");
  textMapDesc = ExportViewTool::bindRequired<GTextField>(*this, "textMapDesc");
  textMapSuperInfo1 = ExportViewTool::bindRequired<GTextField>(*this, "textMapSuperInfo1");
  textMapSuperInfo2 = ExportViewTool::bindRequired<GTextField>(*this, "textMapSuperInfo2");
  textMapSuperInfo3 = ExportViewTool::bindRequired<GTextField>(*this, "textMapSuperInfo3");
  textMapUnlockInfo = ExportViewTool::bindRequired<GTextField>(*this, "textMapUnlockInfo");
  nodePassRewardTip = ExportViewTool::bindRequired<GTextField>(*this, "nodePassRewardTip");
  listUnlock = ExportViewTool::bindRequired<GList>(*this, "listUnlock");
  groupMap = ExportViewTool::bindRequired<GGroup>(*this, "groupMap");
  // Reads itemUnlockList when a cell is drawn; a cell of another class or an index past the
  // rewards is left as it is.
  listUnlock->itemRenderer = [this](int index, GObject* obj) {
    if (auto* item = dynamic_cast<CustomMapItemUnlockItem*>(obj); item && index < static_cast<int>(itemUnlockList.size()))
      item->setData(itemUnlockList[static_cast<size_t>(index)]);
  };
}

void CustomMapItem::dispose() {
  // The ad is closed before the base disposes the card it was bound to.
  ad.close(false);
  CustomButton::dispose();
}

// setData reverses this by showing the map group and hiding the ad frame, so one card can switch
// both ways.
void CustomMapItem::setAdv(const std::string& advName) {
  ad.place(advName);
  setShown(groupMap, false);
}

void CustomMapItem::setData(const std::string& id) {
  setShown(groupMap, true);
  ad.hideFrame();
  mapId = id;
  auto row = db::get_map_db_map().get(id);
  if (!row) return;
  spriteIcon->setURL(row->icon);
  textMapName->setText(ObjExtentions::Lang(row->name));
  textMapDesc->setText(ObjExtentions::Lang(row->desc));
  setShown(nodePassRewardTip, false);
  // The toggle itself holds the super state, so each redraw reads it again.
  const bool isSuper = buttonSuperMode->selected();
  if (row->mode == MapMode::Normal) {
    setShown(buttonSuperMode, false);
    for (auto* line : {textMapSuperInfo1, textMapSuperInfo2, textMapSuperInfo3}) setShown(line, false);
    setShown(listUnlock, true);
    setShown(nodePassRewardTip, true);
    // The vector is filled before the item count is set, because the renderer takes its data from
    // it.
    itemUnlockList = mgrMap::getMapItemUnlockRewardData(id);
    listUnlock->setNumItems(static_cast<int>(itemUnlockList.size()));
    textMapUnlockInfo->setText(kUnlockText);
  } else if (row->mode == MapMode::TaFang) {
    setShown(buttonSuperMode, false);
    // Only a map with a daily limit gets the count; two plays left out of three read "2/3".
    if (row->playCount > 0) {
      textMapSuperInfo1->setText(ObjExtentions::Lang(kPlaysLeftText));
      textMapSuperInfo2->setText(std::to_string(mgrMap::getMapPlayCount(id)) + "/" + std::to_string(row->playCount));
      setShown(textMapSuperInfo3, false);
    }
  } else {
    fillValueStr(textMapSuperInfo1, ObjExtentions::Lang(kCoinAddText), row->coinAdd, isSuper);
    fillValueStr(textMapSuperInfo2, ObjExtentions::Lang(kMoveSpeedAddText), row->moveSpeedAdd, isSuper);
    fillValueStr(textMapSuperInfo3, ObjExtentions::Lang(kMonHpAddText), row->monHpAdd, isSuper);
    // The handlers stay on the button while setData runs again for redraws and other maps, so the
    // flag stops them from being added twice.
    if (!superHandlerAttached_) {
      superHandlerAttached_ = true;
      buttonSuperMode->onChanged().add([this](EventContext&) { on_change_buttonSuperMode(); });
      ExportViewTool::bindClickFunc(buttonSuperMode, [this] { on_change_buttonSuperMode(); });
    }
  }
  // Both set every time: a pooled card may have shown a map of the other kind.
  const bool unlocked = mgrRole::isMapUnlock(id);
  setShown(textMapUnlockInfo, !unlocked);
  setShown(buttonStart, unlocked);
}

// For {0.5, 1} the result is 0.5, or 1 in super mode; {0.5} gives 0 in super mode and doesn't fall
// back to the normal value.
float CustomMapItem::getValue(const std::vector<float>& data, bool isSuper) {
  if (data.empty() || (isSuper && data.size() < 2)) return 0;
  return isSuper ? data[1] : data[0];
}

// 0.125 becomes 12.5 and reads "13%"; -0.125 reads "-13%".
std::string CustomMapItem::percentText(float value) {
  // Half away from zero, as the percent format rounds.
  return std::to_string(static_cast<long long>(std::round(double{value} * 100.0))) + "%";
}

void CustomMapItem::fillValueStr(GTextField* textField, const std::string& format, const std::vector<float>& data,
                                 bool isSuper) {
  if (!textField) return;
  const float v = getValue(data, isSuper);
  // Only a bonus of exactly 0 gives the dash; 0.001 still goes through the format, as "0%".
  textField->setText(v != 0 ? platform::codec::formatText(format, percentText(v)) : "-");
}

void CustomMapItem::on_change_buttonSuperMode() {
  // The toggle is corrected before the redraw, because setData reads its state to choose the
  // bonus.
  if (buttonSuperMode->selected() && !mgrMap::checkSuperModeState(mapId)) buttonSuperMode->setSelected(false);
  setData(mapId);
}

void CustomMapItem::on_click_buttonStart() {
  auto row = db::get_map_db_map().get(mapId);
  if (!row) return;
  if (!mgrRole::isMapUnlock(mapId)) {
    // The first quest that names this map supplies the tip; without one the click ends with no
    // message.
    for (const auto& [questId, quest] : db::get_quest_db_map()) {
      if (quest->mapId != mapId) continue;
      mgrAlert::alertText(
          platform::codec::formatText(ObjExtentions::Lang(kLockedTipText), ObjExtentions::Lang(quest->desc)));
      return;
    }
    return;
  }
  // A map with daily plays starts only while one is left.
  if (row->playCount > 0 && mgrMap::getMapPlayCount(mapId) <= 0) {
    platform::log::info(kNoPlayLeftLog + mapId);
    return;
  }
  const bool isSuper = buttonSuperMode->selected();
  BattleStartInfo info;
  info.mapId = mapId;
  info.isSuper = isSuper;
  // One is added to each bonus: 0.5 is passed on as 1.5, and a missing entry as 1.
  info.coinAdd = getValue(row->coinAdd, isSuper) + 1;
  info.moveSpeedAdd = getValue(row->moveSpeedAdd, isSuper) + 1;
  info.monHpAdd = getValue(row->monHpAdd, isSuper) + 1;
  // The role selection keeps the hero of the last battle until a card sets it.
  info.heroId = GameManager::heroId;
  info.weaponId = GameManager::weaponId;
  // Handed over before either route is taken, so both the direct start and the role selection
  // follow the same settings.
  lobby::setBattleSettings(info);
  if (GameManager::isTaFangMode) {
    // Set after the settings, which carried the previous hero, and before the battle opens.
    GameManager::heroId = kTaFangHeroId;
    lobby::openBattle();
    return;
  }
  Director::openPanel<Panel_juesexuanze>();
}
