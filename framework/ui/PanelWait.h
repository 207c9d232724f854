// The wait screen: the wait indicator of the director's wait reasons (no context: it stays until
// the last reason is removed) and the loading screen of the main scene (context: the scene open
// id; it fades out 0.3 s after both its fade-in and that scene's "RES_LOAD_END"). Whoever opens it
// hears of the build 0.3 s late.
#pragma once

#include <any>
#include <functional>

#include "framework/ui/PanelBase.h"
#include "platform/ui/GBasic.h"

class PanelWait : public PanelBase {
 public:
  static constexpr float kFadeTime = 0.3f;

  PanelWait();

  std::string getSourceName() override { return "ui://load/PanelWait"; }
  std::string PANEL_NAME() override { return "loading"; }
  void getExportNodeNames() override;
  void CustomDely(std::function<void()> callback) override;
  void onLoaded() override;

  void playInAnimation(std::function<void()> callback);
  bool tryCloseLoadingPanel();
  void onMsgLoadEnd(const std::any& e);

  bool bSceneLoadEnded = false;
  bool bAnimPlayEnd = false;
  platform::ui::GGraph* graphLoading = nullptr;
  platform::ui::GImage* imageLoading = nullptr;

 private:
  void fade(float from, float to);
  bool closingScheduled_ = false;
};
