/*
 * Lets one button both drag its panel and open the developer panel. Touch begin stores the grab
 * point and the time, each move places the panel from that grab point, and the click handler
 * compares the time to tell a tap from a drag.
 */
#include "devtools/panels/DebugGoldFinger.h"

#include <any>

#include "devtools/panels/DebugMain.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Time.h"
#include "platform/ui/GButton.h"

using platform::ui::EventContext;

DebugGoldFinger::DebugGoldFinger() {
  bShowMask = false;
  bResetRootNode = false;
}

void DebugGoldFinger::getExportNodeNames() {
  buttonOpen = ExportViewTool::bindButton(*this, "buttonOpen", [this] {
    if (platform::Time::time() - startClickTime < kTapSeconds)
      Director::openPanelWithSingleton<DebugMain>(std::any(), nullptr);
  });
  // The pointer's moves come to the button while it holds the touch; the panel follows them.
  buttonOpen->onTouchBegin().add([this](EventContext& ctx) {
    ctx.captureTouch();
    const platform::Vector2 local = rootToLocal({ctx.inputEvent.x, ctx.inputEvent.y});
    offset = {local.x, local.y, 0};
    startClickTime = platform::Time::time();
    following_ = true;
  });
  buttonOpen->onTouchMove().add([this](EventContext& ctx) {
    if (!following_) return;
    // The grab point stays under the pointer: grabbed at local (10, 5) and moved to (210, 155) in
    // the parent, the panel goes to (200, 150).
    const platform::Vector2 inParent =
        parent() ? parent()->rootToLocal({ctx.inputEvent.x, ctx.inputEvent.y}) : platform::Vector2{ctx.inputEvent.x, ctx.inputEvent.y};
    setXY(inParent.x - offset.x, inParent.y - offset.y);
  });
  buttonOpen->onTouchEnd().add([this] { following_ = false; });
}
