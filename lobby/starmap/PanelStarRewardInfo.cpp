/*
 * Fills the three reward lines once on load, from the map row named by the context and the stars
 * earned on that map. The arrays in onLoaded() run in parallel: entry i of the text ids, rewards,
 * text nodes and stars belongs to the same star.
 */
#include "lobby/starmap/PanelStarRewardInfo.h"

#include <array>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

PanelStarRewardInfo::PanelStarRewardInfo() { bOpenAndCloseAnim = true; }

void PanelStarRewardInfo::getExportNodeNames() {
  text_title = ExportViewTool::bindRequired<GTextField>(*this, "text_title");
  text1 = ExportViewTool::bindRequired<GTextField>(*this, "text1");
  text2 = ExportViewTool::bindRequired<GTextField>(*this, "text2");
  text3 = ExportViewTool::bindRequired<GTextField>(*this, "text3");
  button_yes = ExportViewTool::bindButton(*this, "button_yes", [this] { on_click_button_yes(); });
}

void PanelStarRewardInfo::onLoaded() {
  // The pointer form of any_cast gives null instead of throwing when the context is empty or holds
  // another type; the lines are then left untouched.
  const auto* mapId = std::any_cast<std::string>(&context);
  auto row = mapId ? db::get_map_db_map().get(*mapId) : nullptr;
  if (!row) return;
  const std::array<const db_d::Strings*, 3> rewards = {&row->starReward1, &row->starReward2, &row->starReward3};
  const std::array<GTextField*, 3> lines = {text1, text2, text3};
  const auto earned = mgrMap::getBiXuSiStar(row->order);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The amount is the list's second entry. A shorter list gives no amount, but the line still
    // shows its other texts.
    const std::string amount = rewards[i]->size() > 1 ? (*rewards[i])[1] : "";
    lines[i]->setText(ObjExtentions::Lang(kStarTextIds[i]) + amount + ObjExtentions::Lang(kSuffixTextId));
    const bool got = earned[i] == 1;
    lines[i]->setGrayed(got);
    lines[i]->strikethrough = got;
  }
}

void PanelStarRewardInfo::on_click_button_yes() { close(false); }
