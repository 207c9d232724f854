// The add-to-desktop prompt: Go asks the channel for a desktop shortcut. Its item lives in a
// package of its own ("PanelAddDeskTop"), loaded when the prompt first opens.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class PanelAddDeskTop : public PanelBase {
 public:
  static constexpr const char* URL = "ui://PanelAddDeskTop/PanelAddDeskTop";

  PanelAddDeskTop();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "添加到桌面提示弹窗"; }
  void getExportNodeNames() override;

  void on_click_buttonClose();
  void on_click_buttonGo();

  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GButton* buttonGo = nullptr;
};
