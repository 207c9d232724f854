// The privacy tip before play: Yes records the player's consent ("bAgree") and closes it, No
// asks the channel to end the game, Privacy opens the policy. Once consent is recorded the tip
// can only be confirmed.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class PanelPrivacyTip : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelPrivacyTip";
  static constexpr const char* kAgreeKey = "bAgree";

  PanelPrivacyTip();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  void on_click_buttonYes();
  void on_click_buttonNo();
  void on_click_buttonPrivacy();

  platform::ui::GButton* buttonPrivacy = nullptr;
  platform::ui::GButton* buttonNo = nullptr;
  platform::ui::GButton* buttonYes = nullptr;
};
