/*
 * Binds the two buttons of the notice by their exported names; each handler writes its own log
 * line and then closes the panel through the base class.
 */
#include "lobby/main/Panel_suipianhuode.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"

void Panel_suipianhuode::getExportNodeNames() {
  buttonOk = ExportViewTool::bindButton(*this, "buttonOk", [this] { on_click_buttonOk(); });
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
}

void Panel_suipianhuode::on_click_buttonOk() {
  platform::log::info(kOkLog);
  close();
}

void Panel_suipianhuode::on_click_buttonClose() {
  platform::log::info(kCloseLog);
  close();
}
