// The star-map level list of the dead tower-defence mode: one card per mode-3 map, the level
// after the best won one selected, a start that refuses levels not yet open and plays the rest
// with the fixed hero "300", and the way to the tower and trap shop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class ScaleButton;
namespace platform::ui {
class GButton;
class GList;
class GTextField;
}  // namespace platform::ui

class Panel_sishen_map : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_sishen_map";
  static constexpr const char* kLockedTip = "请先通关前面的前面的关卡~";
  static constexpr const char* kHeroId = "300";

  Panel_sishen_map();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_sishen_map"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // Makes the map the selection and shows its name in the title.
  void selectMap(const std::string& mapId);
  void on_click_buttonWeaponUp();
  // Nothing without a selection; a level not yet open is refused with a tip.
  void on_click_buttonBegin();
  void on_click_buttonBack();

  std::vector<std::string> mapList;
  std::string selectMapId;
  std::shared_ptr<ScaleButton> buttonWeaponUp;
  platform::ui::GButton* buttonBegin = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GList* listMap = nullptr;
  platform::ui::GTextField* textTitle = nullptr;
};
