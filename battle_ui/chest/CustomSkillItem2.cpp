/*
 * Fills one reveal card from a skill id, using two sources. mgrSkill gives the record with its
 * texts, icon and flags, while the battle's hero gives the level behind the level text and the NEW
 * mark. getExportNodeNames must run before setData, which writes through the widgets bound there.
 */
#include "battle_ui/chest/CustomSkillItem2.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/levelup/SuperHint.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/SkillStruct.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomSkillItem2::getExportNodeNames() {
  using E = ExportViewTool;
  spriteNew = E::bindRequired<GObject>(*this, "spriteNew");
  spriteIcon = E::bindRequired<GLoader>(*this, "spriteIcon");
  spriteIconSuper = E::bindRequired<GLoader>(*this, "spriteIconSuper");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textLevel = E::bindRequired<GTextField>(*this, "textLevel");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  groupSuper = E::bindRequired<GGroup>(*this, "groupSuper");
}

void CustomSkillItem2::setData(const std::string& id) {
  skillId = id;
  auto skill = mgrSkill::getSkill(id);
  if (!skill) return;
  textName->setText(ObjExtentions::Lang(skill->name));
  textDesc->setText(ObjExtentions::Lang(skill->desc));
  spriteIcon->setURL(skill->icon);
  const Hero* hero = GameManager::battleHero();
  // Without a hero the level counts as 0, so a skill that is not bRepeat then carries the NEW
  // mark.
  const int level = hero ? hero->getSkillLevel(skill->group) : 0;
  textLevel->setText(skill->bRepeat ? "" : ObjExtentions::Lang(kLevelTextId) + std::to_string(level));
  spriteNew->setVisible(!skill->bRepeat && level == 0);
  if (auto* c = getControllerAt(0)) c->setSelectedIndex(skill->bSuper ? 1 : 0);
  // The answer of SuperHint::fill decides whether the hint group shows.
  groupSuper->setVisible(SuperHint::fill(*skill, level, hero, spriteIconSuper));
}
