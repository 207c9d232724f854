// The first screen after a battle, won or lost: the outcome title, the day reached in tower
// defence, and a coin multiplier for a rewarded ad: a bar fills again and again on an
// accelerating curve, the multiplier (x2 to x5) follows it, and the ad button freezes it. The
// context is the outcome (a bool, true = won). Close opens the result screen with it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GGroup;
class GImage;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_gameover : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_gameover";
  static constexpr const char* kAdvName = "more_coin";
  static constexpr const char* kAdvQuestion = "是否觀看視頻獲得更多金幣";
  static constexpr const char* kSound = "LS_GameOver_v02-01.ogg";
  static constexpr const char* kDayTextId = "1";
  static constexpr const char* kAwardTextId = "3";
  static constexpr const char* kRateTextId = "50";
  // The bar fills 0.7 times a second.
  static constexpr float kBarSpeed = 0.7f;
  static constexpr int kRateSteps = 4;

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_gameover"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void onUpdate() override;
  void Dispose() override;

  // The bar at `now` (unscaled seconds): its fill, rateIndex and the button's texts.
  void updateBar(float now);
  // The outcome of the context; a missing or other context reads as lost.
  bool success() const;

  void on_click_buttonClose();
  void on_click_buttonAdCoin();
  // "ADV_SHOW_SUC" of "more_coin": the extra coins, once per screen.
  void onAdvSuc();

  bool isStart = false;
  float startTime = 0;
  int rateIndex = 0;
  // Two requests in flight could both succeed; the reward is paid for the first only.
  bool isRewarded = false;

  platform::ui::GImage* spriteAdCoinBar = nullptr;
  platform::ui::GLoader* titleLose = nullptr;
  platform::ui::GLoader* titleWin = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GButton* buttonAdCoin = nullptr;
  platform::ui::GTextField* textDay = nullptr;
  platform::ui::GTextField* textAwardCoin = nullptr;
  platform::ui::GGroup* groupAdCoin = nullptr;
};
