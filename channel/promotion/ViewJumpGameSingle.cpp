/*
 * Shows one shaking icon for the first game of its type. onCreate hides the view and requests the
 * list; the answer arrives as a message and fillData shows or hides the icon. Taps read the same
 * datas, and the shake runs from creation until Dispose, even while the view is hidden.
 */
#include "channel/promotion/ViewJumpGameSingle.h"

#include <any>

#include "channel/facade/mgrSdk.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ToolsUI.h"
#include "platform/ui/GBasic.h"

namespace {
// The shake: still for 1 s, a swing of 0.6 s through these angles, still for 1 s, and again.
constexpr float kRest = 1.0f;
struct Swing {
  float angle;
  float seconds;
};
// Each entry is a target angle, not an offset. The swing moves at an even 50 degrees per second (5
// in 0.1 s, 10 in 0.2 s) and ends at 0, so the next loop starts without a jump.
constexpr Swing kSwings[] = {{5, 0.1f}, {-5, 0.2f}, {5, 0.2f}, {0, 0.1f}};
}  // namespace

void ViewJumpGameSingle::getExportNodeNames() {
  loaderIcon = ExportViewTool::bindRequired<platform::ui::GLoader>(*this, "loaderIcon");
}

void ViewJumpGameSingle::onCreate() {
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const std::any& payload) {
    if (const auto* e = std::any_cast<SdkStruct::R_openJumpGame>(&payload)) onMsgOpenJumpResult(*e);
  });
  ToolsUI::registerTouch(this, [this](QFTouchEventContext& touch) {
    // A tap before any list arrived does nothing.
    if (!touch.bClick || !datas || datas->empty()) return;
    mgrSdk::jumpOtherGame((*datas)[0].index.value_or(""), JUMP_TYPE, "");
  });
  // Hidden before the request, so that an answer can only show the view after this.
  hide();
  mgrSdk::openJump(JUMP_TYPE, 0);
  startShake();
}

void ViewJumpGameSingle::startShake() {
  platform::ui::GObject* icon = loaderIcon;
  // The tween callbacks hold this handle rather than the raw pointer and test it on each use,
  // because the tween may tick after the icon is gone.
  auto target = icon->handle<platform::ui::GObject>();
  rotationTween = platform::tween::sequence();
  rotationTween.appendInterval(kRest);
  for (const Swing& swing : kSwings) {
    rotationTween.append(platform::tween::to<float>(
        [target] { return target ? target->rotation() : 0.0f; },
        [target](const float& deg) {
          if (target) target->setRotation(deg);
        },
        swing.angle, swing.seconds));
  }
  rotationTween.appendInterval(kRest);
  rotationTween.setLoops(-1).setAutoKill(false).setTarget(target);
}

void ViewJumpGameSingle::onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& e) {
  if (e.type != JUMP_TYPE) return;
  fillData(e.jumpInfo);
}

void ViewJumpGameSingle::fillData(const std::optional<std::vector<SdkStruct::JumpInfoData>>& jumpInfo) {
  if (!jumpInfo || jumpInfo->empty()) {
    hide();
    return;
  }
  show();
  datas = jumpInfo;
  loaderIcon->setURL((*datas)[0].url.value_or(""));
}

void ViewJumpGameSingle::Dispose() {
  // Stopped for good: the shake never outlives its view.
  rotationTween.kill();
  ViewBase::Dispose();
}
