// The skill shop of a tower-defence battle: the skill offer and the potions of the battle's
// shop, bought for experience, one redraw of the skill offer by ad, and the super recipes. It
// does not hold the battle.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
class GObject;
}  // namespace platform::ui
struct AdvUserData;

class Panel_shop : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_shop";
  static constexpr const char* kRndAdPoint = "rnd_shop_skill";
  static constexpr const char* kRndQuestion = "是否觀看視頻重隨商店一次";
  static constexpr int kSkillPage = 0;
  static constexpr int kWaterPage = 1;

  Panel_shop();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_shop"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  void onMsgShopBuySuc();
  void onMsgAdvShowSuc(const AdvUserData& data);
  void onMsgGameFinish();
  void on_click_buttonBack();
  void on_click_buttonWater();
  void on_click_buttonSkill();
  void on_click_buttonBuyRetry();
  void on_click_buttonSuper();

  platform::ui::GButton* buttonWater = nullptr;
  platform::ui::GButton* buttonSkill = nullptr;
  platform::ui::GButton* buttonBuyRetry = nullptr;
  platform::ui::GButton* buttonSuper = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GObject* emptyTip = nullptr;
  platform::ui::GList* listSkill = nullptr;

 private:
  int tab() const;
  void setTab(int page);
  // Every card filled again for the current tab.
  void refill();
};
