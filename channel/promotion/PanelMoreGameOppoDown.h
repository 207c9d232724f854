// The bottom strip variant of the more-games screen: binds nothing and does nothing; nothing
// opens it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

class PanelMoreGameOppoDown : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelMoreGameOppoDown";
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override {}
};
