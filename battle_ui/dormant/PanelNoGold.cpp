/*
 * Binds the two buttons of a top-layer panel and listens for the ad success message with an empty
 * handler, so closing is the one action that has an effect here.
 */
#include "battle_ui/dormant/PanelNoGold.h"

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GButton.h"

PanelNoGold::PanelNoGold() {
  bOpenAndCloseAnim = true;
  panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelNoGold::getExportNodeNames() {
  btn_receive = ExportViewTool::bindButton(*this, "btn_receive", [] {});
  button_close = ExportViewTool::bindButton(*this, "button_close", [this] { close(false); });
}

void PanelNoGold::onLoaded() { QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [](const std::any&) {}); }
