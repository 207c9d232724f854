// The skill records of the skill document "Assets/Game/cfg/skill_data.json" (one JSON array of
// sSkill objects) and their enumerations. Enumerations are stored as whole numbers, so a number
// the game does not know reads as an unnamed value and changes nothing. The records live here,
// below the battle, because the battle's roles hold them; the catalogue (combat/skill/mgrSkill)
// reads the document through readSkillDocument.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SkillStructEnums.h"
#include "platform/codec/Fields.h"

namespace SkillStruct {

enum class SkillType : int {
  技能 = 0,    // weapon line
  物品 = 1,    // item: a passive hero bonus
  非随机 = 2,  // never offered at random; granted only by id
};

enum class HeroProp : int {
  修改角色属性 = 0,  // no change
  激活护盾_B = 5,  // shield on or off
  修改护盾值 = 6,  // shield capacity (refills the shield)
  修改护盾CD = 7,  // shield recharge time after it breaks
  修改恢复加成 = 10,  // healing bonus rate
  修改每秒恢复 = 11,  // healing every second
  修改固定恢复值 = 12,  // amount of the periodic heal
  修改固定恢复时间 = 13,  // interval of the periodic heal
  修改静止恢复 = 14,  // healing every second while standing still
  修改致死率 = 15,  // chance to kill outright a monster that can be killed outright
  暴击率 = 16,  // critical chance
  暴击伤害 = 17,  // critical damage factor
  增加武器_S = 30,  // adds a weapon (weapon id in strValue)
  修改减伤 = 31,  // damage reduction
  修改移动速度 = 32,  // move speed
  修改缩放 = 33,  // role scale
  修改最大生命 = 34,  // maximum HP (current HP keeps its fraction of the maximum)
  修改当前生命 = 35,  // current HP (one-shot)
  修改经验值加成 = 36,  // experience factor
  修改拾取范围 = 37,  // pick-up range
  修改技能加成 = 38,  // offer weight changes of other skills
  移除武器_S = 39,  // removes a weapon (weapon id in strValue)
  修改无敌持续时间 = 40,  // length of the periodic invincibility
  修改无敌cd时间 = 41,  // interval of the periodic invincibility
  修改受致命伤无敌持续时间 = 42,  // invincibility that replaces a lethal hit
  修改受致命伤无敌cd时间 = 43,  // cool-down of that invincibility
  增加金币 = 44,  // coins at once (one-shot)
  R_幸运值 = 45,  // luck
  R_力量 = 46,  // power (damage factor of all weapons)
  R_范围 = 47,  // range factor
  R_弹道速度 = 48,  // projectile speed factor
  R_持续时间 = 49,  // duration factor
  R_数量 = 50,  // extra projectile count
  R_冷却 = 51,  // cool-down factor
  R_贪婪 = 52,  // coin factor
  R_复活 = 53,  // revives
  R_重新选择 = 54,  // free rerolls of the level-up offer
  R_跳过 = 55,  // skips of the level-up offer
  增加当前氧气 = 56,  // current oxygen (capped at the maximum)
  增加最大氧气 = 57,  // maximum oxygen
};

enum class WeaponProp : int {
  修改武器属性 = 0,  // no change; the weapon is refreshed
  修改伤害加成 = 1,  // adds a damage modifier (function, damage type, number)
  修改子弹大小 = 2,  // bullet scale
  修改子弹速度 = 3,  // bullet speed
  修改子弹时间 = 4,  // bullet life time
  修改子弹数量 = 5,  // bullets per shot
  修改子弹生命 = 6,  // hits a bullet survives
  修改武器攻击间隔 = 7,  // time between shots
  修改穿透 = 8,  // bullets pass through
  修改弹射 = 9,  // bullets bounce
  修改分裂 = 10,  // bullets split
  修改自分裂 = 11,  // bullets split by themselves
  修改连线攻击 = 12,  // split bullets stay linked to their parent (and the link damage type mask)
  修改伤害属性 = 13,  // damage type of the bullets
  修改基础伤害 = 14,  // base attack of every bullet kind of the weapon
  修改显示子弹外观 = 15,  // bullets visible
  修改自分裂间隔 = 16,  // self-split interval
  修改连线间隔 = 17,  // link interval
  修改爆炸子弹 = 18,  // bullets explode
  修改激活状态 = 19,  // weapon shooting enabled
  修改击退力量 = 20,  // knock-back force
  修改吸血 = 21,  // healing as a fraction of damage dealt
  修改参数1 = 22,  // the bullet's free parameter `param1`
  修改子弹伤害间隔 = 23,  // interval between damage ticks of a bullet
  修改冻结概率 = 24,  // freeze chance
  修改子弹攻击间隔 = 25,  // time between the bullets of one shot
  修改子弹ID = 26,  // bullet id
  修改击杀后恢复值 = 27,  // healing per kill
  修改穿刺伤害 = 28,  // pierce flag of the weapon's damage tag
};

enum class RoleProp : int {
  修改塔属性 = 0,  // no change
  增加武器_S = 1,  // adds a weapon to the role
  移除武器_S = 2,  // removes a weapon from the role
  增加经验 = 3,  // grants experience at once
  修改最大生命 = 4,  // maximum HP of the role (current HP keeps its fraction of the maximum)
  增加建塔资源恢复 = 5,  // regeneration per second of the tower-building resource
  增加建塔资源增上限 = 6,  // cap of the tower-building resource
  修改标签 = 7,  // property tag bits of the role (traps use them as the mask of monster groups they act on)
  修改焦油减速比例 = 8,  // slow factor of the tar effect
  修改焦油持续时间 = 9,  // duration of the tar effect
  修改火对焦油伤害加成 = 10,  // fire damage factor against tarred roles
  修改浮空穿刺伤害加成 = 11,  // pierce damage factor against floating roles
  修改浮空时间 = 12,  // float time of the float trap
  替换预设 = 13,  // replaces the role's view by the view asset at another path
};

enum class TargetType : int {
  设置操作目标 = 0,  // no target: the operation does nothing
  英雄 = 1,          // a hero value (roleProp)
  武器子弹 = 2,      // each weapon of the role and its bullets (weaponProp)
  角色通用 = 3,      // the role itself or a battle-wide value (towerProp)
};

enum class ParamType : int {
  数值 = 0,    // floatValue
  布尔 = 1,    // boolValue
  字符串 = 2,  // strValue
};

enum class BulletType : int {
  子弹类型 = 0,  // none
  小球 = 1,      // ball
  激光 = 2,      // laser
  炮弹 = 3,      // shell
  光球 = 4,      // light ball
  分裂小球 = 5,  // splitting ball
};

enum class MonsterMoveType : int { None = 0, Line = 1, Fixed = 2, Follow = 3, Origin = 4, Path = 5, RandLine = 6 };

// For the data tools only.
enum class SearchType : int {
  搜索全部 = 0,
  仅搜索Id = 1,
  仅搜索组 = 2,
};

// The value of an operation and how it applies.
struct sParam {
  ParamType type = ParamType::数值;
  ParamFun paramFun = ParamFun::加;
  std::string strValue;
  bool boolValue = false;
  float floatValue = 0;
};
GAME_FIELDS(sParam, type, paramFun, strValue, boolValue, floatValue)

struct sSkillOperate {
  TargetType targetType = TargetType::设置操作目标;
  HeroProp roleProp = HeroProp::修改角色属性;
  WeaponProp weaponProp = WeaponProp::修改武器属性;
  RoleProp towerProp = RoleProp::修改塔属性;
  sParam param;
  DamageType damageType = DamageType::伤害类型;
  std::vector<std::string> skillList;
  std::vector<int> weightList;
  int damageTypeMask = 0;
  std::optional<std::string> condition;
};
GAME_FIELDS(sSkillOperate, targetType, roleProp, weaponProp, towerProp, param, damageType, skillList, weightList,
            damageTypeMask, condition)

struct sSkill {
  std::optional<std::string> id;
  std::string name;
  int weight = 1;
  int group = 0;
  std::string icon;
  std::string sprite;
  std::string desc;
  bool bSuper = false;
  SkillType type = SkillType::技能;
  bool bRepeat = false;
  std::vector<std::string> includeSkill;
  bool isIncludeAllSkill = false;
  std::vector<std::string> excludeSkill;
  int includeGroup = 0;
  std::vector<std::string> includeWeapon;
  std::vector<std::string> excludeWeapon;
  bool isInclude = false;
  std::vector<std::string> conditionWeapon;
  std::vector<int> includeMap;
  std::vector<int> excludeMap;
  std::vector<std::string> includeTower;
  std::vector<sSkillOperate> operateList;
};
GAME_FIELDS(sSkill, id, name, weight, group, icon, sprite, desc, bSuper, type, bRepeat, includeSkill,
            isIncludeAllSkill, excludeSkill, includeGroup, includeWeapon, excludeWeapon, isInclude, conditionWeapon,
            includeMap, excludeMap, includeTower, operateList)

// The skills of a skill document, in document order. A document that is not a JSON array gives
// none; a skill that does not read (a value of the wrong kind) is left out and the rest kept.
// Each problem is one error line naming `source`.
std::vector<std::shared_ptr<sSkill>> readSkillDocument(std::string_view text, std::string_view source);

// The declared name of an enumerator ("修改标签", "乘", "数值" ...), as operation log lines print
// it; a number without a name prints as its decimal value.
std::string nameOf(SkillType v);
std::string nameOf(HeroProp v);
std::string nameOf(WeaponProp v);
std::string nameOf(RoleProp v);
std::string nameOf(TargetType v);
std::string nameOf(ParamType v);
std::string nameOf(ParamFun v);
std::string nameOf(DamageType v);
std::string nameOf(BulletType v);
std::string nameOf(MonsterMoveType v);
std::string nameOf(SearchType v);

}  // namespace SkillStruct
