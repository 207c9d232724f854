// One channel's find-me picture; it closes on its close button.
#pragma once

#include "channel/prompts/ChannelPicturePanel.h"

class PanelFindMeDouyin : public ChannelPicturePanel {
 public:
  static constexpr const char* URL = "ui://channel/PanelFindMeDouyin";
  PanelFindMeDouyin() { bOpenAndCloseAnim = true; }
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "抖音界面"; }
  void getExportNodeNames() override {
    // Passing true makes buttonClose a press node that closes the screen; with false it would be
    // bound but ignore presses.
    bindCloseAndImage(true);
    game_icon = bindLoader("game_icon");
  }

  // Null until getExportNodeNames has run.
  platform::ui::GLoader* game_icon = nullptr;
};
