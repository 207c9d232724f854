/*
 * Shows a skill group's icon with the level the hero has in it now, read afresh from the battle
 * hero on each setData.
 */
#include "battle_ui/levelup/CustomSKillDetailItem.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomSKillDetailItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textLevel = ExportViewTool::bindRequired<GTextField>(*this, "textLevel");
}

void CustomSKillDetailItem::setData(int group) {
  if (auto one = mgrSkill::getOne(group)) spriteIcon->setURL(one->icon);
  Hero* hero = GameManager::battleHero();
  // This is the level already reached: a hero at level 2 gives 2 here, while the offer card for
  // the same group announces 3.
  curLv = hero ? hero->getSkillLevel(group) : 0;
  textLevel->setText(platform::codec::formatText(ObjExtentions::Lang(kLevelTextId), curLv, std::string()));
}
