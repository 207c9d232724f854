/*
 * Default skill hooks that touch neither the role nor the weapon: each adds to a BattleSeams
 * counter, and the false from the add hook leaves the skill with its role.
 */
#include "battle/entity/EntitySkill.h"

#include "battle/controller/BattleSeams.h"
#include "framework/core/SkillStruct.h"

EntitySkill::EntitySkill(std::string skillId_, std::shared_ptr<SkillStruct::sSkill> skillData_)
    : skillId(std::move(skillId_)), skillData(std::move(skillData_)) {}

bool EntitySkill::onSkillAddToRole(EntityRole&) {
  BattleSeams::count(BattleSeams::Call::SkillAddToRole);
  return false;
}

void EntitySkill::onWeaponAdd(EntityWeapon&) { BattleSeams::count(BattleSeams::Call::SkillWeaponAdd); }

int EntitySkill::group() const { return skillData ? skillData->group : 0; }
