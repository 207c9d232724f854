// A mutual-promotion screen that binds nothing and does nothing; nothing opens it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

class PanelFriendHutui : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelFriendHutui";
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "互推"; }
  void getExportNodeNames() override {}
};
