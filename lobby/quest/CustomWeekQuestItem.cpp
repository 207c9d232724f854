/*
 * Fills one weekly quest row and gives its single button a different action for each state.
 * setData looks the quest up, paints its icons, text and hero lock, then reads the recorded state
 * and calls showState. Later state changes come in through QuestRow, which sets questState and
 * calls the same showState. The click handler switches on that field too, so page, title and
 * action stay in step.
 */
#include "lobby/quest/CustomWeekQuestItem.h"

#include "channel/statistics/GameStatistics.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/common/LobbyUi.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/maps/mgrRole.h"
#include "progression/quest/mgrDailyQuest.h"

using namespace platform::ui;

void CustomWeekQuestItem::getExportNodeNames() {
  spriteReward = ExportViewTool::bindRequired<GLoader>(*this, "spriteReward");
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  spriteHead = ExportViewTool::bindRequired<GLoader>(*this, "spriteHead");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  buttonTake = ExportViewTool::bindButton(*this, "buttonTake", [this] { on_click_buttonTake(); });
  groupUnlock = ExportViewTool::bindRequired<GGroup>(*this, "groupUnlock");
}

void CustomWeekQuestItem::setData(const std::string& questId) {
  questDb = db::get_quest_db(questId);
  if (!questDb) return;
  if (!questDb->icon.empty()) spriteIcon->setURL(questDb->icon);
  textDesc->setText(ObjExtentions::Lang(questDb->desc));
  // Only a two-entry reward is shown, its first entry being the item id; a list of another size
  // leaves the reward icon as it was.
  if (questDb->quest_reward.size() == 2) lobby::showItemIcon(spriteReward, questDb->quest_reward[0]);
  const std::string& roleId = questDb->roleId;
  // A quest that names no hero counts as unlocked, so the lock group appears only for a hero that
  // is still locked.
  if (roleId.empty() || mgrRole::isRoleUnlock(roleId)) {
    groupUnlock->setVisible(false);
  } else {
    groupUnlock->setVisible(true);
    if (auto role = db::get_role_db(roleId)) spriteHead->setURL(role->icon);
  }
  // Has to follow the questDb assignment, because recordedState looks the record up by that
  // quest's id.
  questState = recordedState(QUEST_STATE::NONE);
  showState();
}

void CustomWeekQuestItem::showState() {
  Controller* c = getControllerAt(0);
  auto show = [&](int page, const char* titleId) {
    if (c) c->setSelectedIndex(page);
    if (titleId) buttonTake->setTitle(ObjExtentions::Lang(titleId));
  };
  switch (questState) {
    case QUEST_STATE::NONE: show(0, kTakeTextId); break;
    case QUEST_STATE::UPDATABLE: show(1, kGoTextId); break;
    case QUEST_STATE::COMMITABLE: show(2, kClaimTextId); break;
    case QUEST_STATE::FINISHED: show(3, nullptr); break;
    case QUEST_STATE::FAIL: break;
  }
}

void CustomWeekQuestItem::on_click_buttonTake() {
  platform::log::info(kTakeLog);
  if (!questDb) return;
  switch (questState) {
    case QUEST_STATE::COMMITABLE:
      // questState is not touched here; the row repaints when the matching QUEST_STATE_CHANGE
      // reaches QuestRow.
      if (mQuest::Inst) mQuest::Inst->commit(questDb->id, false);
      break;
    case QUEST_STATE::UPDATABLE:
      LobbySeams::openMapListByWait(kNormalMapMode);
      GameStatistics::statisCommonEvent(kMapListEvent, kMapListSource, "0");
      break;
    case QUEST_STATE::NONE:
      // Takes this one; the running weekly quest, if any, is given up.
      if (mgrDailyQuest::Inst) mgrDailyQuest::Inst->registerWeek(questDb->id);
      break;
    case QUEST_STATE::FINISHED:
    case QUEST_STATE::FAIL: break;
  }
}
