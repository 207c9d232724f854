// The second settings screen, in its own package: music, sound effects and recording as press
// nodes whose "state" page shows the setting (0 on, 1 off), the channel's privacy setting, the
// customer-service text and the hidden developer node. Only the splash menu opens it.
#pragma once

#include <string>

#include "framework/ui/DebugTap.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class Controller;
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class PanelSetting : public PanelBase {
 public:
  static constexpr const char* URL = "ui://PanelSetting/PanelSetting";
  static constexpr const char* kNativeBannerLog = "---> on_click_LB_buttonNativeBannerGo";

  PanelSetting();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "设置界面"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // Every page from the settings as they stand.
  void redraw();

  platform::ui::Controller* musicCtrl = nullptr;
  platform::ui::Controller* soundCtrl = nullptr;
  platform::ui::Controller* videoRecordUsrCtrl = nullptr;
  platform::ui::Controller* videoRecordVexCtrl = nullptr;
  platform::ui::GLoader* debugNode = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GComponent* buttonSwitchMusic = nullptr;
  platform::ui::GComponent* buttonSwitchEffect = nullptr;
  platform::ui::GComponent* buttonSwithchVideo = nullptr;
  platform::ui::GButton* LB_buttonNativeBannerGo = nullptr;
  platform::ui::GButton* buttonAdvanceSetting = nullptr;
  platform::ui::GTextField* labelMail = nullptr;
  DebugTap debugTap;
};
