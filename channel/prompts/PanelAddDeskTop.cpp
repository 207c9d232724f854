/*
 * A dialog on the top UI layer with two buttons, both of which close it. Go first sends the
 * shortcut request through the SDK facade.
 */
#include "channel/prompts/PanelAddDeskTop.h"

#include "channel/facade/mgrSdk.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GButton.h"

PanelAddDeskTop::PanelAddDeskTop() {
  panelLayer = PANEL_LAYER::UI_TOP;
  panelStyle = PANEL_STYLE::DIALOG;
  bOpenAndCloseAnim = true;
}

void PanelAddDeskTop::getExportNodeNames() {
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  buttonGo = ExportViewTool::bindButton(*this, "buttonGo", [this] { on_click_buttonGo(); });
}

void PanelAddDeskTop::on_click_buttonClose() { close(false); }

void PanelAddDeskTop::on_click_buttonGo() {
  mgrSdk::installShortcut(std::nullopt);
  // Closes without waiting for the answer, which the facade handles itself.
  close(false);
}
