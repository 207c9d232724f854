// An older yes/no ad prompt of the same shape as PanelAdDialog; nothing opens it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GTextField;
}  // namespace platform::ui

class PanelAdSure : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelAdSure";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "PanelAdSure"; }
  void getExportNodeNames() override;

  void on_click_button_yes();
  void on_click_button_no();

  platform::ui::GTextField* text_desc = nullptr;
  platform::ui::GButton* button_no = nullptr;
  platform::ui::GButton* button_yes = nullptr;
};
