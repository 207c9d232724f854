// The role selection for the map the map card has set: one card per selectable hero of the map,
// the coin bar, and a native ad cell on top while "role_item" is active. It closes when a battle
// starts or on its back button (the map list stays open beneath it).
#pragma once

#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class CustomCoinBar;
namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_juesexuanze : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_juesexuanze";
  static constexpr const char* kAdvName = "role_item";

  Panel_juesexuanze();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_juesexuanze"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // Drops the ad cell for the rest of the screen's life; the roles move up one cell.
  void removeAdCell();
  void on_click_buttonBack();

  std::vector<std::string> allRoles;
  bool bAdv = false;
  platform::ui::GList* listProp = nullptr;
  platform::ui::GList* listRole = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GButton* buttonNormal = nullptr;
  platform::ui::GButton* buttonSuper = nullptr;
  CustomCoinBar* barCoin = nullptr;

 private:
  void fillList();
};
