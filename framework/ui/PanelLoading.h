// The loading screen shown while a battle loads: a bar that climbs at most one percent a frame
// towards the latest progress (never backwards) and closes at 100 % on the "RES_LOAD_END" of its
// own load id, announcing "WAIT_LOADING_CLOSE". Its context is that id (an int).
#pragma once

#include <any>
#include <functional>

#include "framework/ui/PanelBase.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GProgressBar.h"

class PanelLoading : public PanelBase {
 public:
  static constexpr const char* WAIT_LOADING_CLOSE = "WAIT_LOADING_CLOSE";
  static constexpr float kStep = 0.01f;

  // Opens the age-rating tip screen (the channel screens install it); unset: logged.
  static std::function<void()> openAgeTip;

  PanelLoading();

  std::string getSourceName() override { return "ui://load/PanelLoading"; }
  std::string PANEL_NAME() override { return "加载界面"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void onUpdate() override;

  void updateProgress();
  virtual void onMsgLoadEnd(const std::any& e);
  void onMsgLoadingProgress(const std::any& e);
  void onMsgSdkVexChanged(const std::any& e);
  void on_click_buttonAgeTip();

  static void resetForTests();

  float curPercent = 0;
  float destPercent = 0.1f;
  platform::ui::GObject* labelProgress = nullptr;
  platform::ui::GObject* labelClickTip = nullptr;
  platform::ui::GObject* textLicenceInfo = nullptr;
  platform::ui::GProgressBar* progressBardLoading = nullptr;
  platform::ui::GButton* buttonAgeTip = nullptr;

 protected:
  // The load id this screen waits for; false when the context holds none.
  bool isMyLoad(const std::any& e) const;
  void finish();
  void updateAgeTip();
};

// The start-up variant: with a licence text it stays at 100 % until the player taps the screen.
class PanelLoadingFirst : public PanelLoading {
 public:
  std::string PANEL_NAME() override { return "首次加载界面"; }
  void onMsgLoadEnd(const std::any& e) override;
};
