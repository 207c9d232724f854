// A not-enough-coins screen that nothing opens: its receive button does nothing, close closes.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class PanelNoGold : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelNoGold";

  PanelNoGold();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  platform::ui::GButton* btn_receive = nullptr;
  platform::ui::GButton* button_close = nullptr;
};
