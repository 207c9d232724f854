// One channel's find-me picture with two game icons; its close image has no handler.
#pragma once

#include "channel/prompts/ChannelPicturePanel.h"

class PanelFindMeWeixin : public ChannelPicturePanel {
 public:
  static constexpr const char* URL = "ui://channel/PanelFindMeWeixin";
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "找到我微信"; }
  void getExportNodeNames() override {
    bindCloseAndImage(false);
    game_icon1 = bindLoader("game_icon1");
    game_icon2 = bindLoader("game_icon2");
  }

  platform::ui::GLoader* game_icon1 = nullptr;
  platform::ui::GLoader* game_icon2 = nullptr;
};
