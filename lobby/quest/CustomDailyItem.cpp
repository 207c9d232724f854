/*
 * Shows one daily quest with its reward, target and state, and lets the player take the reward.
 * setData loads questDb and questState, showState turns the state into a controller page, and the
 * click handlers work from these stored values, so setData has to run before the buttons have any
 * effect.
 */
#include "lobby/quest/CustomDailyItem.h"

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/common/LobbyUi.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/quest/mGoal.h"

using namespace platform::ui;

void CustomDailyItem::getExportNodeNames() {
  spriteRewardIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteRewardIcon");
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  buttonTip = ExportViewTool::bindScaleButton(*this, "buttonTip", [this] { on_click_buttonTip(); })->guiNode();
  textNeed = ExportViewTool::bindRequired<GTextField>(*this, "textNeed");
  buttonTake = ExportViewTool::bindButton(*this, "buttonTake", [this] { on_click_buttonTake(); });
}

void CustomDailyItem::setData(const std::string& questId) {
  questDb = db::get_quest_db(questId);
  // An unknown id leaves the pictures, text and page as they were and, with questDb null, makes
  // both buttons do nothing.
  if (!questDb) return;
  if (!questDb->icon.empty()) spriteIcon->setURL(questDb->icon);
  // Only a reward list of exactly two entries has its first entry shown as the item; any other
  // length keeps the icon.
  if (questDb->quest_reward.size() == 2) lobby::showItemIcon(spriteRewardIcon, questDb->quest_reward[0]);
  // The target of the last goal: a set's quests name their final count there.
  if (!questDb->goals.empty())
    textNeed->setText(ObjExtentions::Lang(kTargetTextId) + std::to_string(mGoal::getDbValue(questDb->goals.back())));
  questState = recordedState(QUEST_STATE::FINISHED);
  showState();
}

void CustomDailyItem::showState() {
  Controller* c = getControllerAt(0);
  if (!c) return;
  // A state outside these three leaves the page unchanged.
  switch (questState) {
    case QUEST_STATE::UPDATABLE: c->setSelectedIndex(0); break;
    case QUEST_STATE::COMMITABLE: c->setSelectedIndex(1); break;
    case QUEST_STATE::FINISHED: c->setSelectedIndex(2); break;
    default: break;
  }
}

void CustomDailyItem::on_click_buttonTip() {
  if (questDb && !questDb->desc.empty()) mgrAlert::alertText(ObjExtentions::Lang(questDb->desc));
}

void CustomDailyItem::on_click_buttonTake() {
  // UPDATABLE and FINISHED return here, before the log and the commit, so only the state shown on
  // page 1 can be taken.
  if (questState != QUEST_STATE::COMMITABLE || !questDb) return;
  platform::log::info(kTakeLog);
  if (mQuest::Inst) mQuest::Inst->commit(questDb->id, false);
}
