// A skill a role holds during a battle. The run-time skills of the combat content derive from it
// and are made through BattleSeams::createSkill; this base applies nothing and keeps nothing
// from its definition but the id and the group a role counts.
#pragma once

#include <memory>
#include <string>

namespace SkillStruct {
struct sSkill;
}
class EntityRole;
class EntityWeapon;

class EntitySkill {
 public:
  EntitySkill(std::string skillId, std::shared_ptr<SkillStruct::sSkill> skillData);
  virtual ~EntitySkill() = default;

  std::string skillId;
  std::shared_ptr<SkillStruct::sSkill> skillData;

  // Applies the skill to its new role; true when it was used up at once (the role does not keep
  // it). The base only counts the call.
  virtual bool onSkillAddToRole(EntityRole& role);
  // Adapts a weapon the role gets after the skill. The base only counts the call.
  virtual void onWeaponAdd(EntityWeapon& weapon);
  // The definition's group, 0 without one.
  int group() const;
};
