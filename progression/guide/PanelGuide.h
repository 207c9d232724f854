// The guide screen: darkens the screen, frames the guide's target with highlight rectangles and
// the four touch frames, pops the tip text and shows an animated hand on the target (or moving
// through the drag targets to it). Every tap on it sends the guide event "clickGuideMask". It is
// laid out again every frame while it has a context, so it follows a moving target.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"
#include "platform/tween/Tween.h"
#include "progression/guide/mgrGuide.h"

namespace platform::ui {
class GGraph;
}

class PanelGuide : public PanelBase {
 public:
  static constexpr const char* URL = "ui://PanelGuide/PanelGuide";
  // The looping finger on the target, and the one that travels through the drag targets.
  static constexpr const char* kHandEffect = "Assets/Artist/Effect/Prefab/UI/fx_ui_loop_finger02_anim.prefab";
  static constexpr const char* kDragHandEffect = "Assets/Artist/Effect/Prefab/UI/fx_ui_loop_finger01.prefab";
  static constexpr float kHandEffectScale = 100;
  static constexpr float kTipPopTime = 0.3f;
  static constexpr float kDragStepTime = 1;

  PanelGuide();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void onUpdate() override;
  void Dispose() override;

  // Places the mask, the highlight rectangles, the hand and the touch frames around the target.
  void refresh();

  void on_click_graphMask();
  void on_click_graphClick();
  void on_click_graphShow();
  void on_click_graphHand();

  std::shared_ptr<PanelGuideContext> ctx;
  platform::tween::Sequence tween;

  platform::ui::GObject* touchTop = nullptr;
  platform::ui::GObject* touchBottom = nullptr;
  platform::ui::GObject* touchLeft = nullptr;
  platform::ui::GObject* touchRight = nullptr;
  platform::ui::GComponent* comGuideTip = nullptr;
  platform::ui::GObject* labelContent = nullptr;
  platform::ui::GGraph* graphMask = nullptr;
  platform::ui::GGraph* graphClick = nullptr;
  platform::ui::GGraph* graphShow = nullptr;
  platform::ui::GGraph* graphHand = nullptr;

 private:
  void startDragSequence();
};
