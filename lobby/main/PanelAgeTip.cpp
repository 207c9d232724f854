/*
 * Sets itself up as an animated dialog on the top UI layer and binds two buttons: one closes it,
 * the other only logs the tap.
 */
#include "lobby/main/PanelAgeTip.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"

PanelAgeTip::PanelAgeTip() {
  panelLayer = PANEL_LAYER::UI_TOP;
  panelStyle = PANEL_STYLE::DIALOG;
  bOpenAndCloseAnim = true;
}

void PanelAgeTip::getExportNodeNames() {
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { close(false); });
  comText = ExportViewTool::bindButton(*this, "comText", [] { platform::log::info(kTextLog); });
}
