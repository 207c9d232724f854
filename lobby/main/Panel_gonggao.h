// The notice screen: shows the remote-configuration notice text.
#pragma once

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class Panel_gonggao : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_gonggao";

  Panel_gonggao();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_gonggao"; }
  void getExportNodeNames() override;
  // Needs textCom bound first; without it no text is set.
  void onLoaded() override;

  platform::ui::GButton* buttonBack = nullptr;
  // A button that serves as the text area: its title holds the notice and a tap only logs.
  platform::ui::GButton* textCom = nullptr;
};
