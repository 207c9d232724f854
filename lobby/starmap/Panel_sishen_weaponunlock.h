// The star map's tower and trap shop: the group-1 build towers, towers on controller 0 page 0 and
// traps on page 1, bought with item "30" once their level is won, and the way to a bought tower's
// upgrades.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class CustomCoinBar;
class CustomTaUpItem;
namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_sishen_weaponunlock : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_sishen_weaponunlock";
  static constexpr const char* kLockedTip = "通关{0}后解锁";
  static constexpr const char* kBoughtTip = "购买{0}成功！";
  static constexpr const char* kPriceItemId = "30";

  Panel_sishen_weaponunlock();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_sishen_weaponunlock"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  void refreshLists();
  // Locked: the tip; owned: the upgrade screen; otherwise a purchase.
  void onClickUpItem(CustomTaUpItem* card);
  void on_click_buttonBack();
  void on_click_buttonTa();
  void on_click_buttonXianJing();

  std::vector<std::string> towerList;
  std::vector<std::string> trapList;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GButton* buttonTa = nullptr;
  platform::ui::GButton* buttonXianJing = nullptr;
  CustomCoinBar* comLianDao = nullptr;
  platform::ui::GList* listTa = nullptr;
  platform::ui::GList* listXianJIng = nullptr;
};
