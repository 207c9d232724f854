/*
 * Runs the quest screen on top of mgrDailyQuest's lists and record, keeping no copy of its own.
 * onLoaded rolls the sets over before anything reads them, installs the row renderers, fills both
 * lists, and then listens for the all-done reward, a starting battle and a finished ad. The free
 * button and the ad's success message both end in refreshWeekList, which re-rolls the weekly set
 * and repaints.
 */
#include "lobby/quest/Panel_DailyQuest.h"

#include <any>
#include <vector>

#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/common/LobbyUi.h"
#include "lobby/quest/CustomDailyItem.h"
#include "lobby/quest/CustomWeekQuestItem.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/quest/mgrDailyQuest.h"

using namespace platform::ui;

namespace {
// The daily set's all-done rewards, each an (item id, amount) pair; none while the manager is missing.
const std::vector<std::string>* allReward(int which) {
  if (!mgrDailyQuest::Inst) return nullptr;
  const auto& reward = which == 1 ? mgrDailyQuest::Inst->allReward1 : mgrDailyQuest::Inst->allReward2;
  // Any other size counts as no reward, so callers can read entries 0 and 1 without checking.
  return reward.size() == 2 ? &reward : nullptr;
}
}  // namespace

void Panel_DailyQuest::getExportNodeNames() {
  spriteReward1 = ExportViewTool::bindRequired<GLoader>(*this, "spriteReward1");
  spriteReward2 = ExportViewTool::bindRequired<GLoader>(*this, "spriteReward2");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  buttonWeek = ExportViewTool::bindButton(*this, "buttonWeek", [this] { on_click_buttonWeek(); });
  buttonDaily = ExportViewTool::bindButton(*this, "buttonDaily", [this] { on_click_buttonDaily(); });
  buttonReward = ExportViewTool::bindButton(*this, "buttonReward", [this] { on_click_buttonReward(); });
  buttonRefresh = ExportViewTool::bindButton(*this, "buttonRefresh", [this] { on_click_buttonRefresh(); });
  buttonRefreshAd = ExportViewTool::bindButton(*this, "buttonRefreshAd", [this] { on_click_buttonRefreshAd(); });
  textReward1 = ExportViewTool::bindRequired<GTextField>(*this, "textReward1");
  textReward2 = ExportViewTool::bindRequired<GTextField>(*this, "textReward2");
  listDaily = ExportViewTool::bindRequired<GList>(*this, "listDaily");
  listWeek = ExportViewTool::bindRequired<GList>(*this, "listWeek");
  groupReward1 = ExportViewTool::bindRequired<GGroup>(*this, "groupReward1");
  groupReward2 = ExportViewTool::bindRequired<GGroup>(*this, "groupReward2");
}

void Panel_DailyQuest::onLoaded() {
  if (mgrDailyQuest::Inst) mgrDailyQuest::Inst->dateJudge(kFirstDailySet, kFirstWeekSet);
  // Both renderers must be in place before fillData, because setting the row count is what renders
  // the rows. An index past the end of the current list leaves its cell unfilled.
  listWeek->itemRenderer = [](int index, GObject* item) {
    const auto& list = mgrDailyQuest::weekList;
    if (auto* row = dynamic_cast<CustomWeekQuestItem*>(item); row && index < static_cast<int>(list.size()))
      row->setData(list[static_cast<size_t>(index)]);
  };
  listDaily->itemRenderer = [](int index, GObject* item) {
    const auto& list = mgrDailyQuest::dailyList;
    if (auto* row = dynamic_cast<CustomDailyItem*>(item); row && index < static_cast<int>(list.size()))
      row->setData(list[static_cast<size_t>(index)]);
  };
  fillData();
  updateAllRewardState();
  refreshBtnState();
  QFEventDispatcher::RegisterEvent(MSG::DAILY_CAN_GET_ALL_REWARD, this,
                                   [this](const std::any&) { updateAllRewardState(); });
  // A battle started from a weekly quest leaves no quest screen behind.
  QFEventDispatcher::RegisterEvent(MSG::GAME_START, this, [this](const std::any&) { close(false); });
  // The success message is not specific to this screen, so the ad point's name is compared; a
  // success for another point, such as a role trial, leaves the weekly set alone.
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& data) {
    const auto* user = std::any_cast<AdvUserData>(&data);
    if (user && user->advName == kRefreshAdPoint) refreshWeekList();
  });
}

void Panel_DailyQuest::fillData() {
  listDaily->setNumItems(static_cast<int>(mgrDailyQuest::dailyList.size()));
  listWeek->setNumItems(static_cast<int>(mgrDailyQuest::weekList.size()));
  // Everything is hidden first and show only turns things on, so a refill that finds fewer rewards
  // leaves no old group or claim button behind.
  groupReward1->setVisible(false);
  groupReward2->setVisible(false);
  buttonReward->setVisible(false);
  const auto* reward1 = allReward(1);
  const auto* reward2 = allReward(2);
  auto show = [this](GGroup* group, GTextField* text, GLoader* icon, const std::vector<std::string>& reward) {
    group->setVisible(true);
    text->setText(reward[1]);
    lobby::showItemIcon(icon, reward[0]);
    buttonReward->setVisible(true);
  };
  // With allReward1 empty and allReward2 holding {"7", "50"}, the else branch puts the icon of
  // item 7 and the text 50 in the first group, and the second stays hidden.
  if (reward1 && reward2) {
    show(groupReward1, textReward1, spriteReward1, *reward1);
    show(groupReward2, textReward2, spriteReward2, *reward2);
  } else if (reward1 || reward2) {
    // A single reward takes the first group, whichever field holds it.
    show(groupReward1, textReward1, spriteReward1, reward1 ? *reward1 : *reward2);
  }
}

void Panel_DailyQuest::updateAllRewardState() {
  if (Controller* c = GetResControllerAt(0)) c->setSelectedIndex(mgrDailyQuest::dailyRecode.canGetAllReward ? 0 : 1);
}

void Panel_DailyQuest::refreshBtnState() {
  const bool free = mgrDailyQuest::dailyRecode.canRandom;
  // At most one of the two buttons shows: with canRandom true the ad button is hidden whatever the
  // ad point says, and with no free re-roll and no active ad neither is visible.
  buttonRefresh->setVisible(free);
  buttonRefreshAd->setVisible(!free && mgrAdv::getActive(kRefreshAdPoint));
}

void Panel_DailyQuest::refreshWeekList() {
  // The re-roll goes first, because both calls after it read the manager's state again: canRandom
  // picks the button and weekList fills the rows.
  if (mgrDailyQuest::Inst) mgrDailyQuest::Inst->randomWeekList();
  refreshBtnState();
  fillData();
}

void Panel_DailyQuest::on_click_buttonBack() { close(false); }
void Panel_DailyQuest::on_click_buttonWeek() { platform::log::info(kWeekTabLog); }
void Panel_DailyQuest::on_click_buttonDaily() { platform::log::info(kDailyTabLog); }

void Panel_DailyQuest::on_click_buttonReward() {
  // fillData shows this button whenever a reward exists, claimable or not, so the flag is checked
  // at the click.
  if (mgrDailyQuest::dailyRecode.canGetAllReward && mgrDailyQuest::Inst) mgrDailyQuest::Inst->takeAllReward();
}

void Panel_DailyQuest::on_click_buttonRefresh() { refreshWeekList(); }

void Panel_DailyQuest::on_click_buttonRefreshAd() {
  // The re-roll itself waits for the ad's success message.
  mgrAdv::requestRewardedAd(kRefreshAdPoint, kAdQuestion);
}
