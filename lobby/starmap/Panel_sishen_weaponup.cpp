/*
 * Shows one tower's level, the gain and price of the next one, and its two evolutions. onLoaded
 * takes the tower id from the context, writes the texts that do not change and leaves the rest to
 * fillInfo, which runs again after a successful level-up. Levels and the evolution choice are kept
 * by mgrTower; curLevel and evoUnlocked_ are copies made by fillInfo. The evolution clicks depend
 * on that copied flag, so fillInfo has to run before they can have an effect.
 */
#include "lobby/starmap/Panel_sishen_weaponup.h"

#include <algorithm>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/starmap/CustomEvoItem.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GProgressBar.h"
#include "progression/maps/mgrTower.h"
#include "progression/quest/mQuest.h"

using namespace platform::ui;

Panel_sishen_weaponup::Panel_sishen_weaponup() { bOpenAndCloseAnim = true; }

void Panel_sishen_weaponup::getExportNodeNames() {
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  progressBar = ExportViewTool::bindRequired<GProgressBar>(*this, "progressBar");
  buttonLeveUp = ExportViewTool::bindButton(*this, "buttonLeveUp", [this] { on_click_buttonLeveUp(); });
  textLevel = ExportViewTool::bindRequired<GTextField>(*this, "textLevel");
  textLevDesc = ExportViewTool::bindRequired<GTextField>(*this, "textLevDesc");
  textCoin = ExportViewTool::bindRequired<GTextField>(*this, "textCoin");
  evoItem1 = ExportViewTool::bindRequired<CustomEvoItem>(*this, "evoItem1");
  evoItem2 = ExportViewTool::bindRequired<CustomEvoItem>(*this, "evoItem2");
  spriteItem = ExportViewTool::bindRequired<GLoader>(*this, "spriteItem");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textType = ExportViewTool::bindRequired<GTextField>(*this, "textType");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  textAch = ExportViewTool::bindRequired<GTextField>(*this, "textAch");
  textEvoLock = ExportViewTool::bindRequired<GTextField>(*this, "textEvoLock");
}

void Panel_sishen_weaponup::onLoaded() {
  // A context of another type leaves towerId as it was, empty by default.
  if (const auto* id = std::any_cast<std::string>(&context)) towerId = *id;
  if (auto role = db::get_role_db_map().get(towerId)) {
    textName->setText(ObjExtentions::Lang(role->name));
    textDesc->setText(ObjExtentions::Lang(role->desc));
    spriteItem->setURL(role->icon);
  }
  ExportViewTool::bindClickFunc(evoItem1, [this] { onClickEvo(0); });
  ExportViewTool::bindClickFunc(evoItem2, [this] { onClickEvo(1); });
  fillInfo();
}

// Redraws from the stored state in two parts, the level first and the evolutions second. The early
// return for a tower without evolutions therefore still leaves the level part up to date.
void Panel_sishen_weaponup::fillInfo() {
  curLevel = mgrTower::getCurLevel(towerId);
  // Stored levels count from 0 and shown ones from 1: curLevel 2 reads as 3级, while the tower_up
  // row is looked up with 2.
  textLevel->setText(std::to_string(curLevel + 1) + kLevelSuffix);
  if (mgrTower::isMaxLevel(towerId)) {
    textLevDesc->setText(kMaxLevel);
    textCoin->setText(kNoPrice);
    // Nothing in this panel turns the touches back on, so the button stays off until the panel
    // closes.
    buttonLeveUp->setTouchable(false);
  } else if (auto row = db::get_tower_up_db(towerId, curLevel)) {
    // A skill description takes precedence over a cost reduction. Without a skill, a cost of 5
    // gives 减少消耗5点, and a row with neither a skill nor a cost of at least 1 shows kBadRow.
    if (!row->skillId.empty())
      textLevDesc->setText(row->desc);  // written as shown, not a language id
    else if (row->cost >= 1)
      textLevDesc->setText(platform::codec::formatText(kCostDesc, row->cost));
    else
      textLevDesc->setText(kBadRow);
    textCoin->setText(std::to_string(row->price));
  }

  auto evo = db::get_tower_evo_db_map().get(towerId);
  // Leaving here keeps evoUnlocked_ at its default of false, so onClickEvo does nothing for such a
  // tower.
  if (!evo) {
    evoItem1->setVisible(false);
    evoItem2->setVisible(false);
    return;
  }
  // Without a quest model the bar gets 0 for both maximum and value, and the evolutions stay
  // locked.
  const mQuest* quests = mQuest::Inst.get();
  if (!evo->questId.empty()) {
    if (auto quest = db::get_quest_db_map().get(evo->questId)) textAch->setText(ObjExtentions::Lang(quest->desc));
    progressBar->setMin(0);
    progressBar->setMax(quests ? quests->getDbValue(evo->questId, 0) : 0);
    // A quest without a record has made no progress.
    progressBar->setValue(quests ? std::max(0, quests->getCurValue(evo->questId, 0)) : 0);
  }
  // Kept in a member because onClickEvo tests it later. The value is as of the last fillInfo, so
  // quest progress made in between does not count until the next redraw.
  evoUnlocked_ = quests && quests->isCommitable(evo->questId);
  if (evoUnlocked_) {
    textAch->setVisible(false);
    progressBar->setVisible(false);
    textEvoLock->setVisible(false);
    const int chosen = mgrTower::getEvoIndex(towerId);
    // Selection follows the stored index; a value other than 0 or 1 leaves both items unselected.
    evoItem1->setSelected(chosen == 0);
    evoItem2->setSelected(chosen == 1);
  } else {
    for (CustomEvoItem* item : {evoItem1, evoItem2}) {
      item->setGrayed(true);
      item->setTouchable(false);
    }
  }
  evoItem1->setData(towerId, 0);
  evoItem2->setData(towerId, 1);
}

void Panel_sishen_weaponup::onClickEvo(int idx) {
  if (!evoUnlocked_) return;
  // The choice is stored before both items are filled again, so what they read of it is already
  // the new index.
  mgrTower::setEvoIndex(towerId, idx);
  evoItem1->setData(towerId, 0);
  evoItem2->setData(towerId, 1);
}

void Panel_sishen_weaponup::on_click_buttonLeveUp() {
  // The button takes no touches at the maximum; a call that still arrives buys nothing.
  if (mgrTower::isMaxLevel(towerId)) return;
  // The panel takes no payment itself: mgrTower::lvup reports whether the level was gained, and on
  // false the screen stays unchanged. Reaching the last level makes this same redraw switch the
  // button off.
  if (mgrTower::lvup(towerId)) fillInfo();
}

void Panel_sishen_weaponup::on_click_buttonBack() { close(false); }
