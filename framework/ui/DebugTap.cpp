/*
 * Counts clicks on a screen's node and, at the set count, runs the shared opener before the
 * screen's own callback.
 */
#include "framework/ui/DebugTap.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("DebugTap", [] { DebugTap::resetForTests(); });
}  // namespace

void DebugTap::attach(platform::ui::GObject* node, std::function<void()> opened) {
  count_ = 0;
  opened_ = std::move(opened);
  ExportViewTool::bindClickFunc(node, [this] {
    if (tap() && opened_) opened_();
  });
}

bool DebugTap::tap() {
  (void)kResetHook;
  // Tested for equality, so tap 5 opens and tap 6 does not; attach() sets the count back to 0.
  if (++count_ != debugTapCount) return false;
  if (!openDebugMain) {
    platform::log::warning(kNoPanelLog);
    return false;
  }
  openDebugMain();
  return true;
}

void DebugTap::resetForTests() { openDebugMain = nullptr; }
