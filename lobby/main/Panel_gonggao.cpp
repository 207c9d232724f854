/*
 * Shows the configured notice as the title of a button: the nodes are bound first, then onLoaded
 * copies the text in. The back button closes the screen.
 */
#include "lobby/main/Panel_gonggao.h"

#include "framework/data/vex_db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"

Panel_gonggao::Panel_gonggao() { bOpenAndCloseAnim = true; }

void Panel_gonggao::getExportNodeNames() {
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { close(false); });
  textCom = ExportViewTool::bindButton(*this, "textCom", [] { platform::log::info("---> on_click_textCom"); });
}

void Panel_gonggao::onLoaded() {
  if (textCom) textCom->setTitle(db::vex_db::game_notice);
}
