// A second start menu with the channel buttons (desktop shortcut, reward jump, privacy setting,
// leisure page), the second settings screen and a start button. Nothing in the game opens it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GGroup;
}  // namespace platform::ui

class PanelSplash : public PanelBase {
 public:
  static constexpr const char* URL = "ui://load/PanelSplash";

  PanelSplash();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "新主界面"; }
  void getExportNodeNames() override;
  // The settings button and the channel buttons keep to the top-left corner.
  void onWeight() override;
  void onLoaded() override;
  void updateButtonState();
  // The channel offers shortcuts and none was added yet.
  static bool shortcutButtonShown();
  // Opens the battle screen as it is, with no battle made first.
  void on_click_buttonStartGame();

  platform::ui::GButton* buttonAddDesktop = nullptr;
  platform::ui::GButton* buttonRewardJump = nullptr;
  platform::ui::GButton* buttonPrivacy = nullptr;
  platform::ui::GButton* buttonLeisure = nullptr;
  platform::ui::GComponent* LLT_comJumpSingle = nullptr;
  platform::ui::GButton* buttonSetting = nullptr;
  platform::ui::GButton* buttonStartGame = nullptr;
  platform::ui::GGroup* groupChannelBtn = nullptr;
};
