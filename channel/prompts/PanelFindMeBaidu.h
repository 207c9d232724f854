// One channel's find-me picture; its close image has no handler.
#pragma once

#include "channel/prompts/ChannelPicturePanel.h"

class PanelFindMeBaidu : public ChannelPicturePanel {
 public:
  static constexpr const char* URL = "ui://channel/PanelFindMeBaidu";
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "找到我百度"; }
  void getExportNodeNames() override { bindCloseAndImage(false); }
};
