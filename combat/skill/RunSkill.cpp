/*
 * Applies a skill's list of operations to the battle. onSkillAddToRole sends each operation to
 * modifyRole, modifyWeapon or modifyHero by its target, and onWeaponAdd applies the weapon
 * operations to a single weapon. These switch on the property's number and mostly pass the value
 * to a modifyValue overload, which checks the parameter's type and throws if it does not fit. The
 * exception is caught and logged per operation, so the rest of the list still runs.
 */
#include "combat/skill/RunSkill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/DamageTag.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/skill/mgrSkill.h"
#include "combat/trap/TrapFloat.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/ValueIterators.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mItem.h"

using namespace SkillStruct;

namespace {

constexpr const char* kCoinItem = "2";
constexpr int kItemReasonSkill = -1;

struct OpError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void requireNumber(const sParam& p) {
  if (p.type != ParamType::数值) RunSkill::throwException(p.type);
}

// The nearest whole number, halves to even (the default rounding mode); clamped to int.
int roundHalfEven(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  // Written as a negation so that NaN, which fails every comparison, also ends here instead of
  // reaching a cast that is undefined for it.
  if (!(r >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

void logFailure(const std::string& name, const std::exception& e) {
  platform::log::error(fmt::format("修改[{0}]异常:{1}", name, e.what()));
}

// Current HP keeps its fraction of the maximum across the change (0 when the maximum was not positive).
void modifyMaxHp(EntityRole& role, DataRole& data, const sParam& p) {
  // Has to be read before the maximum changes: 50 of 100 HP is 0.5, so a new maximum of 150 leaves
  // 75.
  const float fraction = data.maxHp > 0 ? role.curHp() / data.maxHp : 0;
  RunSkill::modifyValue(data.maxHp, p);
  role.setCurHp(fraction * data.maxHp);
}

// While a GameManager exists the operation lands on its hero, even if another role received the
// skill, and is skipped if it has none. Otherwise the role itself has to be a Hero.
Hero* heroFor(EntityRole& role) {
  if (GameManager::Inst) return GameManager::Inst->hero.get();
  return dynamic_cast<Hero*>(&role);
}

}  // namespace

// ---- adding ----

bool RunSkill::onSkillAddToRole(EntityRole& role) {
  if (!skillData) return false;
  // Held by value: a nested addition may replace the record's owner but not this list.
  const auto data = skillData;
  bool oneShot = false;
  for (const auto& op : data->operateList) {
    switch (op.targetType) {
      case TargetType::角色通用:
        modifyRole(role, op);
        break;
      case TargetType::武器子弹:
        modifyWeapon(role, op);
        break;
      case TargetType::英雄:
        // modifyHero stands first so that it runs even when an earlier operation already set
        // oneShot.
        if (Hero* hero = heroFor(role)) oneShot = modifyHero(*hero, op) || oneShot;
        break;
      default:
        break;
    }
  }
  // True only for a list whose single operation changed the current HP (35) or paid coins (44);
  // the same operation beside another one gives false.
  return oneShot && data->operateList.size() == 1;
}

// Uses the same filter as modifyWeapon. Role and hero operations are left out, so they are not
// applied again for each weapon.
void RunSkill::onWeaponAdd(EntityWeapon& weapon) {
  if (!skillData) return;
  for (const auto& op : skillData->operateList)
    if (op.targetType == TargetType::武器子弹 && canModify(skillData->conditionWeapon, skillData->isInclude, weapon.weaponId))
      _modifyWeapon(weapon, op);
}

// An empty list admits every weapon, whatever isInclude says. With the list {"a"}, isInclude true
// admits only "a", and false admits everything but "a".
bool RunSkill::canModify(const std::vector<std::string>& conditionWeapon, bool isInclude, const std::string& weaponId) {
  if (conditionWeapon.empty()) return true;
  const bool listed = std::find(conditionWeapon.begin(), conditionWeapon.end(), weaponId) != conditionWeapon.end();
  return listed == isInclude;
}

void RunSkill::addWeaponNested(EntityRole& role, const std::string& weaponId) {
  if (weaponId.empty()) {
    platform::log::error(kAddWeaponError);
    return;
  }
  // Tested before counting up, so kMaxWeaponAddDepth additions can be open inside one another and
  // the next one is logged and dropped. This ends a chain of weapons and skills that keep adding
  // each other.
  if (weaponAddDepth_ >= kMaxWeaponAddDepth) {
    platform::log::error(fmt::format("{}: weapon additions nested {} deep stop at [{}]", kAddWeaponError,
                                     kMaxWeaponAddDepth, weaponId));
    return;
  }
  ++weaponAddDepth_;
  try {
    role.addWeapon(weaponId);
  } catch (...) {
    // The count has to come down on this path too, or each failure would use up a level until
    // every addition was refused. The exception goes on to the catch of the operation, which logs
    // it.
    --weaponAddDepth_;
    throw;
  }
  --weaponAddDepth_;
}

// ---- hero operations ----

bool RunSkill::modifyHero(Hero& hero, const sSkillOperate& op) {
  const sParam& p = op.param;
  auto& data = hero.roleData;
  try {
    // Checked at the point of use, so properties kept on the hero itself still work without role
    // data.
    auto need = [&]() -> DataRole& {
      if (!data) throw OpError("no role data");
      return *data;
    };
    switch (static_cast<int>(op.roleProp)) {
      case 0: break;
      case 5: modifyValue(need().bShield, p); break;
      case 6:
        modifyValue(need().shieldValue, p);
        // The current shield jumps to the whole new value, even if it was partly used up. `data`
        // is set here, since need() would have thrown.
        hero.curShieldValue = data->shieldValue;
        if (auto* go = hero.shieldEffect.get()) go->setActive(true);
        break;
      case 7: modifyValue(need().shieldCd, p); break;
      case 10: modifyValue(need().allHealRate, p); break;
      case 11: modifyValue(need().perSecHealValue, p); break;
      case 12: modifyValue(need().durationHealValue, p); break;
      case 13: modifyValue(need().durationHealTime, p); break;
      case 14: modifyValue(need().stayHealValue, p); break;
      case 15: modifyValue(need().killRate, p); break;
      case 16: modifyValue(need().critRate, p); break;
      case 17: modifyValue(need().critDamage, p); break;
      case 30: addWeaponNested(hero, p.strValue); break;
      case 31: modifyValue(need().jianShangValue, p); break;
      case 32: modifyValue(hero.moveSpeed, p); break;
      case 33: modifyValue(need().roleScale, p); break;
      case 34: modifyMaxHp(hero, need(), p); break;
      case 35: {
        // The change works on a copy that setCurHp writes back. If modifyValue throws, the return
        // below is skipped and the method gives false.
        float hp = hero.curHp();
        modifyValue(hp, p);
        hero.setCurHp(hp);
        return true;
      }
      case 36: modifyValue(hero.expValue, p); break;
      case 37: modifyValue(need().pickRange, p); break;
      case 38:
        // Skills and weights pair up by index, so unequal lengths refuse the whole operation
        // before the first pair is added.
        if (op.skillList.size() != op.weightList.size()) {
          platform::log::error("修改技能加成: 技能数量和权重数量不一致!");
          break;
        }
        for (size_t i = 0; i < op.skillList.size(); ++i) mgrSkill::addModify(op.skillList[i], op.weightList[i]);
        break;
      case 39:
        if (!p.strValue.empty()) hero.removeWeapon(p.strValue);
        break;
      case 40: modifyValue(hero.invincibleTime, p); break;
      case 41: modifyValue(hero.invincibleCd, p); break;
      case 42: modifyValue(hero.invincibleTimeFromHurt, p); break;
      case 43: modifyValue(hero.invincibleCdFromHurt, p); break;
      case 44: {
        // Adds whatever paramFun says, and in whole coins: 2.5 pays 2. The total below grows even
        // when there is no inventory to pay into.
        const int n = roundHalfEven(p.floatValue);
        if (auto* items = mItem::Inst.get()) items->addItem(kCoinItem, n, kItemReasonSkill);
        GameManager::totalCoin += n;
        return true;
      }
      case 45: modifyValue(hero.luckValue, p); break;
      case 46:
        modifyValue(hero.powerValue, p);
        hero.updateWeaponDamage();
        break;
      case 47: modifyValue(hero.rangeValue, p); break;
      case 48: modifyValue(hero.bulletSpeedValue, p); break;
      case 49: modifyValue(hero.timeValue, p); break;
      case 50: modifyValue(hero.countValue, p); break;
      case 51: modifyValue(hero.cdValue, p); break;
      case 52: modifyValue(hero.coinValue, p); break;
      case 53: modifyValue(hero.reviveValue, p); break;
      case 54: modifyValue(hero.reselectValue, p); break;
      case 55: modifyValue(hero.jumpValue, p); break;
      case 56:
        modifyValue(hero.o2Value, p);
        // Caps the result: 80 plus 50 with a maximum of 100 ends at 100. Operation 57 changes the
        // maximum alone.
        hero.o2Value = std::min(hero.o2Value, hero.o2ValueMax);
        break;
      case 57: modifyValue(hero.o2ValueMax, p); break;
      default:
        platform::log::error(fmt::format("{}{}", kNotImplemented, static_cast<int>(op.roleProp)));
        break;
    }
  } catch (const std::exception& e) {
    logFailure(nameOf(op.roleProp), e);
  }
  return false;
}

// ---- weapon operations ----

void RunSkill::modifyWeapon(EntityRole& role, const sSkillOperate& op) {
  if (!skillData) return;
  // A copy: a weapon operation never adds weapons, but the list must not move under the loop.
  const auto weapons = role.weaponList;
  for (const auto& w : weapons)
    if (w && canModify(skillData->conditionWeapon, skillData->isInclude, w->weaponId)) _modifyWeapon(*w, op);
}

void RunSkill::_modifyWeapon(EntityWeapon& weapon, const sSkillOperate& op) {
  const sParam& p = op.param;
  DataBullet& bullet = weapon.bulletTemplateData;
  const int prop = static_cast<int>(op.weaponProp);
  try {
    auto shooter = [&]() -> DataShooter& {
      if (!weapon.shooterData) throw OpError("no shooter data");
      return *weapon.shooterData;
    };
    if (prop == 1 || prop == 13 || prop == 14 || prop == 26) weapon.updateAllBulletDamage();
    switch (prop) {
      case 0: break;
      case 1: weapon.damageCalculator.addFun(p.paramFun, op.damageType, p.floatValue); break;
      case 2: modifyValue(bullet.bulletScale, p); break;
      case 3: modifyValue(bullet.moveSpeed, p); break;
      case 4: modifyValue(bullet.lifeTime, p); break;
      case 5: modifyValue(shooter().bulletCount, p); break;
      case 6: modifyValue(bullet.lifeCount, p); break;
      case 7:
        // A weapon that ignores its cooldown keeps shotDelta as it is, without an error.
        if (!shooter().bIgnoreCd) modifyValue(shooter().shotDelta, p);
        break;
      case 8: modifyValue(bullet.bThrough, p); break;
      case 9: modifyValue(bullet.bTanShe, p); break;
      case 10: modifyValue(bullet.bFenLie, p); break;
      case 11: modifyValue(bullet.bZiFenLie, p); break;
      case 12:
        modifyValue(bullet.bFenLieLinkParent, p);
        // Set only after the flag was accepted; a parameter of the wrong type throws above and
        // leaves the mask as it was.
        bullet.linkDamageTypeMask = op.damageTypeMask;
        break;
      case 13: bullet.damageType = op.damageType; break;
      case 14:
        // A parameter of the wrong type throws on the first entry, so the map is not left half
        // changed.
        for (auto& [id, atk] : weapon.bulletBaseAtk) modifyValue(atk, p);
        break;
      case 15: modifyValue(shooter().bulletVisible, p); break;
      case 16: modifyValue(bullet.ziFenLieDeltaTime, p); break;
      case 17: modifyValue(bullet.fenLieLinkDeltaTime, p); break;
      case 18: modifyValue(bullet.bBoom, p); break;
      case 19: modifyValue(weapon.isShotEnable, p); break;
      case 20: modifyValue(bullet.repelForce, p); break;
      case 21: modifyValue(weapon.healFromAttackRate, p); break;
      case 22: modifyValue(bullet.param1, p); break;
      case 23: modifyValue(bullet.atkDeltaTime, p); break;
      case 24: modifyValue(bullet.frozenRate, p); break;
      case 25: modifyValue(shooter().shotDeltaTime, p); break;
      case 26: modifyValue(bullet.bulletId, p); break;
      case 27: modifyValue(weapon.healWhenKill, p); break;
      case 28:
        if (p.boolValue)
          weapon.damageTag |= DamageTag::ChuanCi;
        else
          weapon.damageTag &= ~DamageTag::ChuanCi;
        break;
      default:
        platform::log::error(fmt::format("{}{}", kNotImplemented, prop));
        break;
    }
  } catch (const std::exception& e) {
    // Caught like the hero and role operations: the weapon keeps the value and is still refreshed.
    logFailure(nameOf(op.weaponProp), e);
  }
  // Stands outside the try, so the refresh also follows property 0 and unknown properties.
  weapon.onWeaponUp();
}

// ---- role operations ----

void RunSkill::modifyRole(EntityRole& role, const sSkillOperate& op) {
  const sParam& p = op.param;
  try {
    switch (static_cast<int>(op.towerProp)) {
      case 0: break;
      case 1: addWeaponNested(role, p.strValue); break;
      case 2:
        if (!p.strValue.empty()) role.removeWeapon(p.strValue);
        break;
      case 3:
        if (GameManager::Inst) GameManager::Inst->addExp(p.floatValue);
        QFEventDispatcher::DispatchEventImm(MSG::FLY_EXP_TO_UI, role.positionV3());
        break;
      case 4:
        if (!role.roleData) throw OpError("no role data");
        modifyMaxHp(role, *role.roleData, p);
        break;
      // The targets of 5, 6 and 8 to 12 are static, so a change there reaches beyond `role` to
      // everything that reads them.
      case 5: modifyValue(GameManager::perSecDiamond, p); break;
      case 6: modifyValue(GameManager::curMaxDiamond, p); break;
      case 7: modifyBitValue(role.propertyTag, p); break;
      case 8: modifyValue(EntityBuffOil::oilSpeedScale, p); break;
      case 9: modifyValue(EntityBuffOil::oilDuration, p); break;
      case 10: modifyValue(EntityBuffOil::oilDamageByFire, p); break;
      case 11: modifyValue(GameManager::chuan_ci_damage_rate_when_float, p); break;
      case 12: modifyValue(TrapFloat::floatTime, p); break;
      case 13:
        if (!role.isDead && role.gameObject) role.reloadView(p.strValue);
        break;
      default:
        platform::log::error(fmt::format("{}{}", kNotImplemented, static_cast<int>(op.towerProp)));
        break;
    }
  } catch (const std::exception& e) {
    logFailure(nameOf(op.towerProp), e);
  }
}

// ---- value appliers ----

void RunSkill::throwException(ParamType given) {
  // Every path throws, so callers need no return after it. The number is tested before nameOf is
  // asked, and a type outside 0 to 2 gets the general message.
  const int v = static_cast<int>(given);
  if (v < 0 || v > 2) throw OpError("未知值类型，请通知程序修改!");
  throw OpError(fmt::format("不能用{0}赋值!", nameOf(given)));
}

// Ignores paramFun: a flag can only be replaced.
void RunSkill::modifyValue(bool& target, const sParam& p) {
  if (p.type != ParamType::布尔) throwException(p.type);
  target = p.boolValue;
}

// Throws before it writes, so a failed operation leaves the target unchanged. A divisor of exactly
// 0 is refused, and an unknown paramFun changes nothing.
void RunSkill::modifyValue(float& target, const sParam& p) {
  requireNumber(p);
  switch (p.paramFun) {
    case ParamFun::加: target += p.floatValue; break;
    case ParamFun::减: target -= p.floatValue; break;
    case ParamFun::乘: target *= p.floatValue; break;
    case ParamFun::除:
      if (p.floatValue == 0) throw OpError("被除数不能为0");
      target /= p.floatValue;
      break;
    case ParamFun::替换: target = p.floatValue; break;
    default: break;
  }
}

void RunSkill::modifyValue(ValueIterators& target, const sParam& p) {
  requireNumber(p);
  target.addFun(p.paramFun, p.floatValue);
}

void RunSkill::modifyValue(int& target, const sParam& p) {
  requireNumber(p);
  // The parameter is rounded before the calculation: 10 times 1.5 becomes 10 times 2 = 20, and
  // dividing by 0.4 is refused because 0.4 rounds to 0. The product of two ints fits in 64 bits,
  // so the clamp below sees the true result.
  const long long t = target, n = roundHalfEven(p.floatValue);
  long long r = t;
  switch (p.paramFun) {
    case ParamFun::加: r = t + n; break;
    case ParamFun::减: r = t - n; break;
    case ParamFun::乘: r = t * n; break;
    case ParamFun::除:
      if (n == 0) throw OpError("被除数不能为0");
      r = t / n;  // toward zero
      break;
    case ParamFun::替换: r = n; break;
    default: break;
  }
  // Whole-number values are counts: a result past the int range stays at its end.
  target = static_cast<int>(std::clamp<long long>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void RunSkill::modifyValue(std::string& target, const sParam& p) {
  if (p.type != ParamType::字符串) throwException(p.type);
  target = p.strValue;
}

// The parameter is a bit's number, not a mask: 3 stands for mask 8. Adding sets that bit,
// subtracting clears it, and replacing leaves it as the only bit set.
void RunSkill::modifyBitValue(int& target, const sParam& p) {
  requireNumber(p);
  const int n = roundHalfEven(p.floatValue);
  if (n < 0) throw OpError("位运算不负数:" + nameOf(p.paramFun));
  // Numbers past 31 wrap, so 33 means bit 1 (mask 2). The unsigned 1 lets the shift reach bit 31.
  const int mask = static_cast<int>(1u << (n % 32));
  switch (p.paramFun) {
    case ParamFun::加: target |= mask; break;
    case ParamFun::减: target &= ~mask; break;
    case ParamFun::替换: target = mask; break;
    case ParamFun::乘:
    case ParamFun::除: throw OpError("位运算不支持:" + nameOf(p.paramFun));
    default: break;
  }
}
