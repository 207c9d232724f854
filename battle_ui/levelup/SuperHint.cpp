/*
 * Looks up a skill group's recipe partner in the super-group table, from either side of a row, and
 * turns it into the hint icon of a card.
 */
#include "battle_ui/levelup/SuperHint.h"

#include "battle/actors/Hero.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "platform/ui/GBasic.h"

int SuperHint::partnerOf(int group) {
  for (const auto& [id, row] : db::get_super_group_db_map()) {
    if (row->group1 == group) return row->group2;
    if (row->group2 == group) return row->group1;
  }
  return 0;
}

bool SuperHint::fill(const SkillStruct::sSkill& skill, int level, const Hero* hero, platform::ui::GLoader* icon) {
  if (level != 0 || skill.bRepeat) return false;
  const int partner = partnerOf(skill.group);
  // A partner of 0 means no recipe; a partner the hero holds at level 0 gives no hint either.
  if (partner <= 0 || !hero || hero->getSkillLevel(partner) <= 0) return false;
  if (auto one = mgrSkill::getOne(partner); one && icon) icon->setURL(one->icon);
  return true;
}
