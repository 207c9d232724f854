// Every fighting role of a battle (the hero, the monsters, the buildings): a shooter with HP and
// maximum HP (scaled for monsters by wave or by the hero's level), an attack value, the damage
// intake (hurt), the resolution of a hit its bullets land (attack), heals, death and revive,
// weapons and skills, six status effects, the shield and hurt flashes and the floating numbers.
// Its row is the role_db row of its pool key; DataRole holds what skills change in a battle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/entity/EntityShooter.h"
#include "framework/core/ValueIterators.h"

namespace db_d {
struct role_db;
}
namespace platform {
namespace physics {
class Rigidbody2D;
class Collider2D;
}  // namespace physics
namespace render {
class SpriteRenderer;
}
}  // namespace platform
class EntityBuff;
class EntityBuffOil;
class EntitySkill;
class EntityWeapon;
class MoveBase;

// The values of a role that skills change during a battle.
struct DataRole {
  float maxHp = 0;
  // The hero's shield is active.
  bool bShield = false;
  float shieldValue = 0;
  float shieldCd = 0;
  float stayHealValue = 0;
  float perSecHealValue = 0;
  float durationHealValue = 0;
  float durationHealTime = 0;
  float allHealRate = 1;
  // Armour: subtracted from each hit on the hero.
  ValueIterators jianShangValue{0};
  float killRate = 0;
  float critRate = 0;
  float critDamage = 2;
  float roleScale = 1;
  float pickRange = 0;
};

// The verdicts of onHurtBefore on a bullet's contact, as their int values.
enum class BulletAttackBefore : int {
  // The hit goes through and uses one of the bullet's hits.
  Success = 0,
  // No damage and no hit used: the bullet flies on and may touch the role again.
  Ignore = 1,
  // No damage, but the bullet uses a hit as if it had struck.
  Fail = 2,
};

class EntityRole : public EntityShooter {
 public:
  static constexpr float TOTAL_HURT_TIME = 0.15f;
  static constexpr float TOTAL_HU_JIA_TIME = 0.3f;
  // A frozen role returns to this colour after a hurt flash.
  static constexpr platform::Color frozenColor{0, 0.52f, 0.82f, 1};
  // The shield sprite when it does not flash.
  static constexpr platform::Color alpha0Color{1, 1, 1, 0};
  static constexpr platform::Color kCritColor{1, 0.922f, 0.016f, 1};
  static constexpr platform::Color kHealColor{0, 1, 0, 1};
  static constexpr const char* kShieldChild = "hudun";
  static constexpr const char* kShotPointChild = "shotPoint";

  EntityRole();
  ~EntityRole() override;

  // RoleType.
  int type = 0;
  std::shared_ptr<DataRole> roleData;
  std::shared_ptr<db_d::role_db> roleDb;
  ValueIterators moveSpeed;
  float rangeValue = 1;
  std::vector<std::shared_ptr<EntityWeapon>> weaponList;
  platform::Ptr<platform::physics::Rigidbody2D> rigidBody;
  // The first 2D collider of the view, inactive objects included.
  platform::Ptr<platform::physics::Collider2D> collider2d;
  float originMass = 0;
  // Set by the subclasses; knock-back is written into it.
  std::shared_ptr<MoveBase> mover;
  std::vector<std::shared_ptr<EntitySkill>> skillList;
  bool isChuanCiShield = false;
  platform::Vector2 lookFacing{1, 0};
  platform::Ptr<platform::render::SpriteRenderer> spriteHudun;
  float atk = 0;
  float lastAttackBuildingTime = 0;
  int propertyTag = 0;
  // StateTag bits.
  int stateTag = 0;
  // Damage types (SkillStruct::DamageType values).
  int hurtImmunity = 0;
  int weakType = 0;
  float fireAtk = 0;
  std::shared_ptr<EntityBuff> fireBuff, eleBuff, coldBuff, frozenBuff, smallBuff;
  std::shared_ptr<EntityBuffOil> oilBuff;
  float healNum = 0;
  float leftHurtTime = 0;
  float leftHuJiaTime = 0;

  // ---- life cycle ----
  void init() override;
  void reuse() override;
  void unuse() override;
  void dispose() override;
  void OnEntityLoaded() override;
  void Update(float dt) override;

  // ---- HP ----
  virtual float curHp() const { return _curHp; }
  // Clamped to 0 .. maxHp.
  virtual void setCurHp(float v);
  float leftHpPercent() const;
  // The collider's radius times the view's x scale (the plain radius without a view).
  float colliderRadius() const;
  // The radius as the view was bound with it, before any scale.
  float storedColliderRadius() const { return _colliderRadius; }
  // maxHp recomputed, then HP = maxHp x hpPercent.
  virtual void fullHp(float hpPercent);
  float getMaxHp() const;
  void resetAtk();
  void heal(float value);
  void healByRate(float rate);

  // ---- hits ----
  // The verdict on a bullet contact, a BulletAttackBefore value: 0 hurts, 1 ignored and forgotten,
  // 2 counts without damage.
  virtual int onHurtBefore(EntityBullet& bullet);
  // Returns the HP taken.
  virtual float hurt(float totalDamage, int type, int damageTag);
  // A hit of this role's bullet on `target`.
  virtual void attack(EntityRole& target, EntityBullet& bullet);
  // Whether this role's death is a kill for the shooter (breakable loot is not).
  virtual bool countsAsKill() const { return true; }
  virtual void addHurtNum(bool bCrit, float damage);
  virtual void dead();
  virtual void revive(float hpPercent);
  // The white flash of a hit (the main sprite; multi-part monsters flash every part).
  virtual void addHurtEffect();
  void addHuJiaEffect(platform::Vector2 dir);
  // Knock-back into the mover (none: nothing); ignored while frozen; set, not added.
  virtual void addRepel(platform::Vector2 dir, bool bAnti);

  // ---- weapons and skills ----
  // Null for an id without a weapon_db row (logged) and when the factory makes nothing.
  virtual std::shared_ptr<EntityWeapon> addWeapon(const std::string& weaponId);
  void removeWeapon(const std::string& weaponId);
  void updateWeaponDamage();
  // Null for an unknown id; the skill is returned also when it was used up at once.
  virtual std::shared_ptr<EntitySkill> addSkill(const std::string& skillId);
  bool containsSkill(const std::string& skillId) const;
  int getSkillLevel(int group) const;
  // After a shot of the role or of one of its weapons; centerTarget is null for a spread.
  virtual void onShot(EntityShooter* wp, EntityRole* centerTarget);
  virtual platform::Transform* getShotPoint();
  // Up to count monsters within shotRadius of the shot point, nearest first.
  virtual void findNearestEnemy(float shotRadius, int count, std::vector<EntityRole*>& shotTargets);

  // ---- status effects ----
  virtual void updateBuff(float dt);
  // The sorting order of the animator's renderer.
  virtual int getRenderOrder();
  void stopAllBuff();

  // Bullets attached to the shot point.
  void addStayBullet(EntityBullet& bullet);
  void removeStayBullet(EntityBullet& bullet);
  const std::vector<ReuseInst<EntityBullet>>& stayBullets() const { return stayBullets_; }

 protected:
  virtual void updateHurt(float dt);
  void updateHuJia(float dt);
  void updateHealNum();
  // moveSpeed from the row, times the battle's move-speed factor.
  void resetMoveSpeed();
  void makeBuffs();

  float _curHp = 0;
  float _colliderRadius = 0;
  platform::Ptr<platform::Transform> shotPoint_;
  std::vector<ReuseInst<EntityBullet>> stayBullets_;
};
