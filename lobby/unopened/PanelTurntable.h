// The turntable: a wheel and two buttons whose clicks only log. Nothing in the game opens it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class PanelTurntable : public PanelBase {
 public:
  static constexpr const char* URL = "ui://turntable/PanelTurntable";
  static constexpr const char* kDrawLog = "---> on_click_btn_draw";
  static constexpr const char* kCloseLog = "---> on_click_button_close";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;

  platform::ui::GComponent* table = nullptr;
  platform::ui::GButton* btn_draw = nullptr;
  // Logs only: the screen stays open.
  platform::ui::GButton* button_close = nullptr;
};
