// Placeholder screens of the base package; nothing opens them.
#pragma once

#include "framework/ui/PanelBase.h"

// Both screens take their settings and behaviour from PanelBase, differ only in the package item
// they name, and bind no nodes from it.
class PanelWarpWithWhite : public PanelBase {
 public:
  std::string getSourceName() override { return "ui://base/PanelWarpWithWhite"; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override {}
};

class PanelWarpWithoutAnim : public PanelBase {
 public:
  std::string getSourceName() override { return "ui://base/PanelWarpWithoutAnim"; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override {}
};
