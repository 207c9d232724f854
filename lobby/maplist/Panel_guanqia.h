// The map list of one mode (the context: a boxed int of MapMode): one card per map of the mode
// by order, the coin bar (the sapphire bar in tower defence), and a native ad cell on top while
// "map_item" is active. It closes when a battle starts or on its back button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class CustomCoinBar;
namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_guanqia : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_guanqia";
  static constexpr const char* kAdvName = "map_item";
  static constexpr const char* kSapphireItemId = "15";

  Panel_guanqia();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_guanqia"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // Pops in without the fade: a fading screen draws as one see-through picture, and the list
  // covers the menu whose buttons would show through it.
  void onPanelOpenAnim(std::function<void()> onComplete) override;

  // The mode the screen was opened with; 0 without a readable context.
  int mode() const;
  // Drops the ad cell for the rest of the screen's life; the maps move up one cell.
  void removeAdCell();
  void on_click_buttonBack();

  std::vector<std::string> mapList;
  bool bAdv = false;
  CustomCoinBar* barCoin = nullptr;
  CustomCoinBar* barTuPoShi = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GList* listMap = nullptr;

 private:
  void fillList();
};
