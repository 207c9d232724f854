/*
 * Fades the wait indicator in and, when it stands for a scene load, out again. Two things must
 * happen before it closes, in either order: the fade-in ends and the load end with the context's
 * id arrives. Each sets its flag and calls tryCloseLoadingPanel(), and the later one starts the
 * fade-out.
 */
#include "framework/ui/PanelWait.h"

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GTween.h"

using namespace platform::ui;

PanelWait::PanelWait() {
  bShowMask = false;
  bOpenAndCloseAnim = false;
  panelLayer = PANEL_LAYER::TOP;
  panelStyle = PANEL_STYLE::DIALOG;
}

void PanelWait::getExportNodeNames() {
  graphLoading = ExportViewTool::bind<GGraph>(*this, "graphLoading");
  imageLoading = ExportViewTool::bind<GImage>(*this, "imageLoading");
}

void PanelWait::CustomDely(std::function<void()> callback) {
  Timer::callLater(kFadeTime, std::move(callback), TimerOwner(this));
}

void PanelWait::onLoaded() {
  // Registered before the fade-in starts, so a load that ends during it is still recorded.
  QFEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this, [this](const std::any& e) { onMsgLoadEnd(e); });
  auto weak = handle<PanelWait>();
  playInAnimation([weak] {
    if (weak) weak->tryCloseLoadingPanel();
  });
}

void PanelWait::fade(float from, float to) {
  for (GObject* o : {static_cast<GObject*>(graphLoading), static_cast<GObject*>(imageLoading)}) {
    if (!o) continue;
    // An alpha tween still running would fight the new one over the same property.
    GTween::kill(o, false, TweenProp::Alpha);
    o->setAlpha(from);
    GTween::to(from, to, kFadeTime).setTarget(o, TweenProp::Alpha);
  }
}

void PanelWait::playInAnimation(std::function<void()> callback) {
  fade(0, 1);
  auto weak = handle<PanelWait>();
  Timer::callLater(kFadeTime, [weak, callback = std::move(callback)] {
    if (!weak) return;
    // Must be set before the callback, which tests it through tryCloseLoadingPanel().
    weak->bAnimPlayEnd = true;
    if (callback) callback();
  }, TimerOwner(this));
}

void PanelWait::onMsgLoadEnd(const std::any& e) {
  const int* id = std::any_cast<int>(&e);
  const int* mine = std::any_cast<int>(&context);
  if (!id || !mine || *id != *mine) return;
  bSceneLoadEnded = true;
  tryCloseLoadingPanel();
}

bool PanelWait::tryCloseLoadingPanel() {
  if (!bSceneLoadEnded || !bAnimPlayEnd) return false;
  // A repeated load end must not restart the fade-out. With the load ending at 0.1 s, the fade-out
  // runs from 0.3 s to 0.6 s, then the screen closes.
  if (closingScheduled_) return true;
  closingScheduled_ = true;
  fade(graphLoading ? graphLoading->alpha() : 1, 0);
  auto weak = handle<PanelWait>();
  Timer::callLater(kFadeTime, [weak] {
    if (weak) weak->close(false);
  }, TimerOwner(this));
  return true;
}
