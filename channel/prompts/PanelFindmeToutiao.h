// One channel's find-me picture with two game icons; it closes on its close button.
#pragma once

#include "channel/prompts/ChannelPicturePanel.h"

class PanelFindmeToutiao : public ChannelPicturePanel {
 public:
  static constexpr const char* URL = "ui://channel/PanelFindmeToutiao";
  PanelFindmeToutiao() { bOpenAndCloseAnim = true; }
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "找到我头条"; }
  void getExportNodeNames() override {
    bindCloseAndImage(true);
    game_icon1 = bindLoader("game_icon1");
    game_icon2 = bindLoader("game_icon2");
  }

  platform::ui::GLoader* game_icon1 = nullptr;
  platform::ui::GLoader* game_icon2 = nullptr;
};
