// The tap-to-fill reward popup that the remote configuration may offer during a battle: the
// player taps quickly to fill a bar against a steady drain, and a full bar grants the configured
// items through the reward popup. The battle is paused with the bit guang_xing_dian_ji (8192)
// from the popup's creation; its close button resumes it, and after a full bar each reward
// popup does when it goes.
#pragma once

#include <functional>
#include <string>

#include "framework/ui/ItemInfo.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GImage;
}  // namespace platform::ui

class Panel_guanxingdianji : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/Panel_guanxingdianji";
  static constexpr int kPauseFlag = 8192;  // PauseFlag::guang_xing_dian_ji

  // Unscaled time at which the current battle object was created (set by the battle).
  static inline float startGameTime = 0;
  // Unscaled time before which the popup is not offered again; lives for the process.
  static inline float nextAlertTime = 0;
  // Opens the reward popup (Panel_gongxihuode) with a grant, added when the player confirms it;
  // that popup resumes the bit when it goes. Filled by the composition; unset, nothing opens.
  static inline std::function<void(const ItemInfo&)> openRewardPopup;

  // Offers the popup when the remote values allow it now (after the battle's first seconds, a won
  // roll, out of its cool-down). Each call past the first seconds spends a roll.
  // Called by the battle's changed-items step (through BattleSeams, wired in app/compose) and by
  // the level-up screen once it has loaded.
  static void tryAlert();
  static void resetForTests();

  Panel_guanxingdianji();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_guanxingdianji"; }
  // Pauses the battle before the popup is built.
  void create(SuccessCallback callback) override;
  void getExportNodeNames() override;
  void onLoaded() override;
  void Dispose() override;

  void on_click_buttonClick();
  void on_click_buttonClose();
  // Opens one reward popup per configured item that exists; with none, resumes the battle.
  void alertAward();
  // Drains the bar and checks whether it is full; runs every frame while the popup is open.
  void update();

  float totalTime = 0;
  float timePerClick = 0;
  bool isStart = false;
  float lastClickTime = 0;
  platform::ui::GImage* spriteBar = nullptr;
  platform::ui::GButton* buttonClick = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
};
