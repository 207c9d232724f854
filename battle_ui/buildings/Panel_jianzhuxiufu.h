// The repair popup of a destroyed building: it floats over the building, names it and its level
// and rebuilds it at full health for the level's repair price in experience. A tap outside closes
// it (after 0.3 s) and goes on to the battle, so another building's tap moves it there.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

class EntityBuilding;
class ScaleButton;
namespace platform::ui {
class GButton;
class GGroup;
class GTextField;
}  // namespace platform::ui

class Panel_jianzhuxiufu : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_jianzhuxiufu";
  static constexpr const char* kLevelTextId = "13";
  static constexpr const char* kRepairTextId = "45";
  static constexpr const char* kEmptyLog = "---> on_click_buttonEmtpy";

  // Context: the building (building_popup::contextOf).
  Panel_jianzhuxiufu();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_jianzhuxiufu"; }
  void getExportNodeNames() override;
  void setContext(std::any context) override;
  void onLoaded() override;
  void onUpdate() override;
  void onPanelOpenAnim(std::function<void()> onComplete) override;

  // Closes when the building stands again or is gone.
  void fillInfo();
  void updatePos();
  void on_click_buttonLvup();
  void on_click_buttonClose();
  void on_click_buttonEmtpy();

  std::shared_ptr<EntityBuilding> entity() const;
  float canCloseTime = 0;
  int price = 0;
  std::shared_ptr<ScaleButton> buttonClose;
  std::shared_ptr<ScaleButton> buttonEmtpy;
  platform::ui::GButton* buttonLvup = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GGroup* groupPnl = nullptr;
};
