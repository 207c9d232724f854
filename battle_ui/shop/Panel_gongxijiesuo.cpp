/*
 * Shows the icon and name of the skill whose id came as the context, or a general text when there
 * is none, and closes on the button or at the battle's end.
 */
#include "battle_ui/shop/Panel_gongxijiesuo.h"

#include <any>

#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

void Panel_gongxijiesuo::getExportNodeNames() {
  using E = ExportViewTool;
  spriteIcon = E::bindRequired<GLoader>(*this, "spriteIcon");
  buttonOk = E::bindButton(*this, "buttonOk", [this] { on_click_buttonOk(); });
  textName = E::bindRequired<GTextField>(*this, "textName");
}

void Panel_gongxijiesuo::onLoaded() {
  // A context that is empty or of another type gives null here instead of throwing, so it ends in
  // the same fallback as an unknown id.
  const auto* skillId = std::any_cast<std::string>(&context);
  auto record = skillId && !skillId->empty() ? mgrSkill::getSkill(*skillId) : nullptr;
  if (record) {
    spriteIcon->setURL(record->icon);
    textName->setText(ObjExtentions::Lang(record->name));
  } else {
    // The package's own icon stays.
    textName->setText(ObjExtentions::Lang(kShopOpenTextId));
  }
  QFEventDispatcher::RegisterEvent(MSG::GAME_FINISH, this, [this](const std::any&) { onMsgGameFinish(); });
}

void Panel_gongxijiesuo::onMsgGameFinish() {
  // The button and the battle's end can both ask to close; the test stops a second close while one
  // is under way.
  if (!isClosing()) close(false);
}

void Panel_gongxijiesuo::on_click_buttonOk() {
  if (!isClosing()) close(false);
}
