/*
 * Builds the achievement list once in onLoaded: collect the ids, drop the hidden ones, sort by
 * state, then let the list render them. The renderer does double duty, filling a row and counting
 * the met ones, so the total text can be written only after the rows have been rendered.
 */
#include "lobby/quest/Panel_chengjiu.h"

#include <algorithm>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/quest/CustomAchItem.h"
#include "platform/codec/Format.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/quest/mQuest.h"

using namespace platform::ui;

// Its close button reports the close as not by the player.
Panel_chengjiu::Panel_chengjiu() : NativeAdPopup(false) { bOpenAndCloseAnim = true; }

void Panel_chengjiu::getExportNodeNames() {
  listQuest = ExportViewTool::bindRequired<GList>(*this, "listQuest");
  textTotal = ExportViewTool::bindRequired<GTextField>(*this, "textTotal");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  bindNativeAdNodes();
}

void Panel_chengjiu::onLoaded() {
  listQuest->itemRenderer = [this](int index, GObject* item) {
    auto* row = dynamic_cast<CustomAchItem*>(item);
    if (!row || index >= static_cast<int>(questList.size())) return;
    row->setData(questList[static_cast<size_t>(index)]);
    if (row->isFinish) ++finishCount;
  };
  questList = mQuest::getAllQuest(QUEST_TYPE::ACHIEVEMENT, -1);
  // An id without a quest row is kept; only a row marked bHide removes one.
  std::erase_if(questList, [](const std::string& id) {
    auto row = db::get_quest_db(id);
    return row && row->bHide;
  });
  if (mQuest::Inst) {
    const mQuest& quests = *mQuest::Inst;
    // A negative result means that a goes first, which gives the less-than the sort needs; ids
    // that compare equal keep the order getAllQuest gave.
    std::stable_sort(questList.begin(), questList.end(), [&quests](const std::string& a, const std::string& b) {
      return quests.sort_quest_db_by_state(a, b) < 0;
    });
  }
  // Setting the row count fills every row at once, which counts the met ones.
  finishCount = 0;
  listQuest->setNumItems(static_cast<int>(questList.size()));
  // With 12 rows of which 5 are met, the text receives 5 and 12 in that order.
  textTotal->setText(platform::codec::formatText(ObjExtentions::Lang(kTotalTextId), finishCount, questList.size()));
  tryShowNativeAdv();
}

void Panel_chengjiu::tryShowNativeAdv() {
  // Without a placed ad, controller 1 keeps its page.
  if (!placeNativeAdv(kNativeAdPoint)) return;
  if (Controller* c = GetResControllerAt(1)) c->setSelectedIndex(1);
}

void Panel_chengjiu::on_click_buttonBack() { close(false); }
