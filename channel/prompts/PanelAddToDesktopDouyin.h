// One channel's add-to-desktop picture; its close image has no handler.
#pragma once

#include "channel/prompts/ChannelPicturePanel.h"

class PanelAddToDesktopDouyin : public ChannelPicturePanel {
 public:
  static constexpr const char* URL = "ui://channel/PanelAddToDesktopDouyin";
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "添加到桌面抖音"; }
  void getExportNodeNames() override {
    bindCloseAndImage(false);
    game_icon = bindLoader("game_icon");
  }

  platform::ui::GLoader* game_icon = nullptr;
};
