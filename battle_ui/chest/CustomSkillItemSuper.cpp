/*
 * Shows one super as a choice and grants it on the tap. setData stores the record and draws it;
 * the button handler later reads that stored record, so a card without one ignores taps. The cards
 * share isSelectedSkill, which lets one tap through until a setData clears it.
 */
#include "battle_ui/chest/CustomSkillItemSuper.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

void CustomSkillItemSuper::getExportNodeNames() {
  using E = ExportViewTool;
  spriteNew = E::bindRequired<GObject>(*this, "spriteNew");
  spriteIconSuper = E::bindRequired<GLoader>(*this, "spriteIconSuper");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textLevel = E::bindRequired<GTextField>(*this, "textLevel");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  buttonSelect = E::bindButton(*this, "buttonSelect", [this] { on_click_buttonSelect(); });
}

void CustomSkillItemSuper::setData(std::shared_ptr<SkillStruct::sSkill> record) {
  // Cleared ahead of the null check, so an empty record also reopens the choice.
  isSelectedSkill = false;
  skillDb = std::move(record);
  if (!skillDb) return;
  textName->setText(ObjExtentions::Lang(skillDb->name));
  textDesc->setText(ObjExtentions::Lang(skillDb->desc));
  const Hero* hero = GameManager::battleHero();
  const int level = hero ? hero->getSkillLevel(skillDb->group) : 0;
  textLevel->setText(ObjExtentions::Lang(kLevelTextId) + std::to_string(level));
  spriteNew->setVisible(level == 0);
  // The picture comes from the group's getOne entry, not from this record.
  if (auto one = mgrSkill::getOne(skillDb->group)) spriteIconSuper->setURL(one->icon);
}

void CustomSkillItemSuper::on_click_buttonSelect() {
  if (isSelectedSkill || !skillDb) return;
  // Set before the grant and the dispatch, so a tap during the closing finds the choice taken.
  isSelectedSkill = true;
  if (Hero* hero = GameManager::battleHero()) hero->addSkill(skillDb->id.value_or(""));
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
}
