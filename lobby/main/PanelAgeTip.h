// The age-rating tip: a fixed text of its UI item above the ordinary screens, opened from the
// main menu and the loading screen.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class PanelAgeTip : public PanelBase {
 public:
  static constexpr const char* URL = "ui://load/PanelAgeTip";
  static constexpr const char* kTextLog = "---> on_click_comText";

  PanelAgeTip();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "适龄提示"; }
  void getExportNodeNames() override;

  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GButton* comText = nullptr;
};
