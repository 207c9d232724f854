// The daily and weekly quest screen: today's daily set with its all-done reward and this week's
// weekly set with its re-roll (free once after each week change, then by a rewarded ad). Every
// opening first rolls the sets over by day and week; the sets themselves are mgrDailyQuest's.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GGroup;
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_DailyQuest : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_DailyQuest";
  // The sets taken when none is recorded yet.
  static constexpr const char* kFirstDailySet = "1";
  static constexpr const char* kFirstWeekSet = "100";
  static constexpr const char* kRefreshAdPoint = "refresh_week";
  static constexpr const char* kAdQuestion = "是否觀看視頻刷新周任務";
  static constexpr const char* kWeekTabLog = "---> on_click_buttonWeek";
  static constexpr const char* kDailyTabLog = "---> on_click_buttonDaily";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_DailyQuest"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // The row counts of both lists (rendering every row) and the all-done reward groups.
  void fillData();
  // Controller 0: page 0 while the all-done reward can be claimed, else page 1.
  void updateAllRewardState();
  // buttonRefresh while the free re-roll is left; else buttonRefreshAd while its ad point is active.
  void refreshBtnState();
  // Another weekly set, then the buttons and the lists.
  void refreshWeekList();

  void on_click_buttonBack();
  void on_click_buttonWeek();
  void on_click_buttonDaily();
  void on_click_buttonReward();
  void on_click_buttonRefresh();
  void on_click_buttonRefreshAd();

  platform::ui::GLoader* spriteReward1 = nullptr;
  platform::ui::GLoader* spriteReward2 = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GButton* buttonWeek = nullptr;
  platform::ui::GButton* buttonDaily = nullptr;
  platform::ui::GButton* buttonReward = nullptr;
  platform::ui::GButton* buttonRefresh = nullptr;
  platform::ui::GButton* buttonRefreshAd = nullptr;
  platform::ui::GTextField* textReward1 = nullptr;
  platform::ui::GTextField* textReward2 = nullptr;
  platform::ui::GList* listDaily = nullptr;
  platform::ui::GList* listWeek = nullptr;
  platform::ui::GGroup* groupReward1 = nullptr;
  platform::ui::GGroup* groupReward2 = nullptr;
};
