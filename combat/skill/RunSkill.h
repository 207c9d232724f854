// The run-time skill of the combat content: a skill a role owns during a battle. Added to a role it
// applies its record's operations in order, by target: hero values (the battle's hero, also for a
// building's or monster's skill), each weapon of the role passing the weapon condition, or the role
// itself and battle-wide values. A weapon the role gains later gets the weapon operations too. It
// keeps no state of its own; everything it changes lives in the hero, role, weapon or battle.
//
// An operation that fails (a wrong value kind, a division by zero, a bit error) logs
// "修改[<operation value's name>]异常:<reason>", leaves its value unchanged, and the next runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/entity/EntitySkill.h"
#include "framework/core/SkillStruct.h"

class Hero;
class ValueIterators;

class RunSkill : public EntitySkill {
 public:
  // Weapon additions nested through weapon skills stop at this depth (a weapon whose skill adds
  // that weapon again would otherwise recurse without end).
  static constexpr int kMaxWeaponAddDepth = 8;
  static constexpr const char* kAddWeaponError = "modifyData 添加武器异常";
  static constexpr const char* kNotImplemented = "程序尚未实现，请找程序麻烦:";

  using EntitySkill::EntitySkill;

  bool onSkillAddToRole(EntityRole& role) override;
  void onWeaponAdd(EntityWeapon& weapon) override;
  const std::string& getId() const { return skillId; }

  // True when a one-shot hero value was changed (current HP, coins).
  bool modifyHero(Hero& hero, const SkillStruct::sSkillOperate& op);
  void modifyWeapon(EntityRole& role, const SkillStruct::sSkillOperate& op);
  void _modifyWeapon(EntityWeapon& weapon, const SkillStruct::sSkillOperate& op);
  void modifyRole(EntityRole& role, const SkillStruct::sSkillOperate& op);
  static bool canModify(const std::vector<std::string>& conditionWeapon, bool isInclude, const std::string& weaponId);

  // ---- the value appliers; each throws std::runtime_error with the reason ----
  static void modifyValue(bool& target, const SkillStruct::sParam& p);
  static void modifyValue(float& target, const SkillStruct::sParam& p);
  static void modifyValue(ValueIterators& target, const SkillStruct::sParam& p);
  static void modifyValue(int& target, const SkillStruct::sParam& p);
  static void modifyValue(std::string& target, const SkillStruct::sParam& p);
  static void modifyBitValue(int& target, const SkillStruct::sParam& p);
  [[noreturn]] static void throwException(SkillStruct::ParamType given);

 private:
  // The role's addWeapon, unless the nesting is already too deep (one error line then).
  static void addWeaponNested(EntityRole& role, const std::string& weaponId);
  static inline int weaponAddDepth_ = 0;
};
