// A row of the daily quest list: the quest's icon, its reward's icon and its target; claims the
// quest once it is done.
#pragma once

#include <string>

#include "lobby/quest/QuestRow.h"

namespace platform::ui {
class GButton;
class GLoader;
class GObject;
class GTextField;
}  // namespace platform::ui

class CustomDailyItem : public QuestRow {
 public:
  static constexpr const char* URL = "ui://main/CustomDailyItem";
  static constexpr const char* kTargetTextId = "1104";
  static constexpr const char* kTakeLog = "获得奖励";

  CustomDailyItem() : QuestRow(QUEST_STATE::FINISHED) {}
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Fills the row; a quest without a row leaves it as it is. A quest without a record shows
  // as FINISHED.
  void setData(const std::string& questId);
  void on_click_buttonTip();
  void on_click_buttonTake();

  platform::ui::GLoader* spriteRewardIcon = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GObject* buttonTip = nullptr;
  platform::ui::GTextField* textNeed = nullptr;
  platform::ui::GButton* buttonTake = nullptr;

 protected:
  // Controller 0: UPDATABLE page 0, COMMITABLE page 1, FINISHED page 2; other states keep it.
  void showState() override;
};
