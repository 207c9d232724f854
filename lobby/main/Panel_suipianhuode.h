// The event reward notice: a fixed popup, opened without context after every event sign-in,
// whose two buttons only close it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class Panel_suipianhuode : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_suipianhuode";
  static constexpr const char* kOkLog = "---> on_click_buttonOk";
  static constexpr const char* kCloseLog = "---> on_click_buttonClose";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_suipianhuode"; }
  void getExportNodeNames() override;

  void on_click_buttonOk();
  void on_click_buttonClose();

  platform::ui::GButton* buttonOk = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
};
