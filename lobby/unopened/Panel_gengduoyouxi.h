// An empty screen without nodes or hooks of its own; nothing in the game opens it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

class Panel_gengduoyouxi : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_gengduoyouxi";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_gengduoyouxi"; }
  void getExportNodeNames() override {}
};
