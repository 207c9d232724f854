// The revive screen of a lost battle: a free revive from the hero's own count at half health, or
// one for a rewarded ad from the battle's ad revives at full health; without either offer it
// gives way to the lose screen at once. The battle stays paused (alive) while the screen exists.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
}

class Panel_fuhuo : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_fuhuo";
  static constexpr const char* kAdvName = "revieve";
  static constexpr const char* kAdvQuestion = "是否觀看視頻復活角色";
  static constexpr float kFreeReviveHp = 0.5f;
  static constexpr float kAdvReviveHp = 1.0f;

  // Pauses the battle with PauseFlag::alive.
  Panel_fuhuo();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_fuhuo"; }
  void getExportNodeNames() override;
  // Chooses the offer, or closes towards the lose screen when there is none.
  void onLoaded() override;
  // Resumes PauseFlag::alive.
  void Dispose() override;

  void on_click_buttonClose();
  void on_click_buttonRevieve();
  void on_click_buttonRevieveAd();
  // "ADV_SHOW_SUC" of the point "revieve": an ad revive.
  void onAdvSuc();

  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GButton* buttonRevieve = nullptr;
  platform::ui::GButton* buttonRevieveAd = nullptr;
};
