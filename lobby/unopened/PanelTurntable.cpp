/*
 * Binds the wheel and two buttons; the click handlers capture nothing and write a fixed log line,
 * so no click changes the panel's state.
 */
#include "lobby/unopened/PanelTurntable.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"

void PanelTurntable::getExportNodeNames() {
  table = ExportViewTool::bindRequired<platform::ui::GComponent>(*this, "table");
  btn_draw = ExportViewTool::bindButton(*this, "btn_draw", [] { platform::log::info(kDrawLog); });
  button_close = ExportViewTool::bindButton(*this, "button_close", [] { platform::log::info(kCloseLog); });
}
