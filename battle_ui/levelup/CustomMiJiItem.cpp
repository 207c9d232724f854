/*
 * Fills one recipe row from its table record, taking icons and names from the skill catalogue. The
 * result is always filled in, while the ingredients depend on whether the player may know them.
 */
#include "battle_ui/levelup/CustomMiJiItem.h"

#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/GConst.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

namespace {
// The catalogue's icon and name of the group's first skill; nothing for an unknown group.
void showGroup(int group, GLoader* icon, GTextField* text) {
  auto one = mgrSkill::getOne(group);
  if (!one) return;
  icon->setURL(one->icon);
  text->setText(ObjExtentions::Lang(one->name));
}
}  // namespace

void CustomMiJiItem::getExportNodeNames() {
  using E = ExportViewTool;
  spriteIcon1 = E::bindRequired<GLoader>(*this, "spriteIcon1");
  spriteIcon2 = E::bindRequired<GLoader>(*this, "spriteIcon2");
  spriteIcon3 = E::bindRequired<GLoader>(*this, "spriteIcon3");
  text1 = E::bindRequired<GTextField>(*this, "text1");
  text2 = E::bindRequired<GTextField>(*this, "text2");
  text3 = E::bindRequired<GTextField>(*this, "text3");
}

void CustomMiJiItem::setData(const db_d::super_group_db& groupDb) {
  const bool known =
      mgrSkill::isUsedSkillGroup(groupDb.finalGroup) || GameManager::mapId() != kSecretMapId || GConst::daren_mode;
  if (known) {
    showGroup(groupDb.group1, spriteIcon1, text1);
    showGroup(groupDb.group2, spriteIcon2, text2);
  }
  // A recipe may bring its own icon and name for the result. Without an icon, both come from the
  // first skill of the final group, even if finalName is filled.
  if (groupDb.finalIcon.empty()) {
    showGroup(groupDb.finalGroup, spriteIcon3, text3);
  } else {
    spriteIcon3->setURL(groupDb.finalIcon);
    text3->setText(ObjExtentions::Lang(groupDb.finalName));
  }
}
