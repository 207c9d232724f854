// The lobby's settings screen: switches for sound effects, music, hit effects, the on-screen
// stick, damage numbers and (where the channel records) screen recording, the customer-service
// text, and the hidden developer node. Each switch writes its setting's save key at once.
#pragma once

#include <string>

#include "framework/ui/DebugTap.h"
#include "framework/ui/PanelBase.h"

class CustomSettingToggle;
namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_shezhi : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_shezhi";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_shezhi"; }
  void getExportNodeNames() override;
  // Switch states first, then their handlers, so loading switches nothing.
  void onLoaded() override;

  platform::ui::GTextField* textKefu = nullptr;
  platform::ui::GLoader* debugNode = nullptr;
  CustomSettingToggle* buttonSound = nullptr;
  CustomSettingToggle* buttonMusic = nullptr;
  CustomSettingToggle* buttonVideoRecord = nullptr;
  CustomSettingToggle* buttonEffect = nullptr;
  CustomSettingToggle* buttonJoystick = nullptr;
  CustomSettingToggle* buttonDamageNumber = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  // Counts from 0 with every opening.
  DebugTap debugTap;
};
