#include "lobby/main/Panel_gonggao.h"

#include "framework/data/vex_db.h"
#include "lobby/main/UiBind.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"

Panel_gonggao::Panel_gonggao() { bOpenAndCloseAnim = true; }

void Panel_gonggao::getExportNodeNames() {
  buttonBack = lobby::bindChild<platform::ui::GButton>(resNode.get(), "cc_buttonBack");
  textCom = lobby::bindChild<platform::ui::GButton>(resNode.get(), "cc_textCom");
  if (buttonBack) buttonBack->onClick().add([this] { close(false); });
  if (textCom) textCom->onClick().add([] { platform::log::info("---> on_click_textCom"); });
}

void Panel_gonggao::onLoaded() {
  if (textCom) textCom->setTitle(db::vex_db::game_notice);
}
