// A row of the weekly quest list: the quest's icon, text and reward, the hero it unlocks while
// that hero is locked, and one button whose action follows the quest's state (take the quest, go
// to the map list, claim it).
#pragma once

#include <string>

#include "lobby/quest/QuestRow.h"

namespace platform::ui {
class GButton;
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomWeekQuestItem : public QuestRow {
 public:
  static constexpr const char* URL = "ui://main/CustomWeekQuestItem";
  static constexpr const char* kTakeTextId = "1101";
  static constexpr const char* kGoTextId = "1102";
  static constexpr const char* kClaimTextId = "1103";
  static constexpr const char* kTakeLog = "---> on_click_buttonTake";
  // The map list opens in the normal mode; its statistics event names the weekly quest as source.
  static constexpr int kNormalMapMode = 0;
  static constexpr const char* kMapListEvent = "10072";
  static constexpr const char* kMapListSource = "3";

  CustomWeekQuestItem() : QuestRow(QUEST_STATE::NONE) {}
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Fills the row; a quest without a row leaves it as it is. A quest without a record (never
  // taken this week) shows as NONE.
  void setData(const std::string& questId);
  void on_click_buttonTake();

  platform::ui::GLoader* spriteReward = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GLoader* spriteHead = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GButton* buttonTake = nullptr;
  platform::ui::GGroup* groupUnlock = nullptr;

 protected:
  // Controller 0: NONE 0, UPDATABLE 1, COMMITABLE 2, FINISHED 3, with the button's title for the
  // first three; FAIL keeps the row as it is.
  void showState() override;
};
