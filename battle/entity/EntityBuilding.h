// Base of everything placed on a tower-defence map (walls, towers, support buildings, vehicles,
// the dead mode's core, traps): a level with HP, look, skill, radius and costs per level from
// building_up_db, the states "Normal" and "Dead" (a dead building stays and can be repaired),
// contact damage from the enemies touching it, the HP bar, the shadow, the level-up sign and the
// routes to the upgrade and repair screens. Buildings are never pooled again: removal disposes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "battle/entity/EntityRole.h"
#include "framework/core/ReuseInst.h"

namespace db_d {
struct building_up_db;
}
namespace platform {
class GameObject;
namespace physics {
class Collider2D;
struct Collision2D;
}  // namespace physics
}  // namespace platform

class EntityBuilding : public EntityRole {
 public:
  struct BuildingState {
    static constexpr const char* Normal = "Normal";
    static constexpr const char* Dead = "Dead";
  };
  struct BuildingAnim {
    static constexpr const char* LevelPre = "level";
  };
  static constexpr const char* kBarChild = "bar";
  static constexpr const char* kShadowChild = "shadow";
  static constexpr const char* kLvupChild = "lvup";
  // The shake of a hit and the time before the next one shakes again.
  static constexpr float kHurtEffectTime = 0.3f;

  // Enemies touching the building, by their collider's object.
  std::map<platform::GameObject*, ReuseInst<EntityRole>> collisionMap;
  platform::Ptr<platform::render::SpriteRenderer> hpBar;
  float originBarWidth = 0;
  float originBarHeight = 0;
  platform::Ptr<platform::GameObject> shadowGo;
  platform::Ptr<platform::GameObject> lvupGo;
  // 1-based; row level - 1 of building_up_db.
  int level = 1;
  float effectRadius = 0;
  // Multiplier of the level row's HP (walls raise it from permanent upgrades).
  float mapHpValue = 1;
  // The current level's row; null without rows.
  std::shared_ptr<db_d::building_up_db> curUpDb;

  // ---- life cycle ----
  void init() override;
  void unuse() override;
  void dispose() override;
  void OnEntityLoaded() override;
  void Update(float dt) override;
  // The drawing order is set once when placed.
  void updateSortOrder() override {}

  // ---- physics relays ----
  virtual void initPhy();
  void initCol();
  void initTrigger();
  void autoInitPhy();
  virtual void onCollisionEnter(const platform::physics::Collision2D& collision);
  virtual void onCollisionExit(const platform::physics::Collision2D& collision);
  virtual void onTriggerEnter(platform::physics::Collider2D* other);
  virtual void onTriggerExit(platform::physics::Collider2D* other);
  // Every frame in both states: the touching enemies hit at their own interval.
  virtual void updateAttack();
  // The touching enemies whose interval has run out, each once; dead ones leave the map unhit.
  void strikeDueEnemies(const std::function<void(EntityRole&)>& strike,
                        const std::function<bool(EntityRole&)>& canStrike = nullptr);

  // ---- states ----
  virtual void enterNormal(const std::any& data);
  virtual void updateNormal(float dt);
  virtual void leaveNormal();
  virtual void enterDead(const std::any& data);
  virtual void updateDead(float dt);

  // ---- HP and hits ----
  void setCurHp(float v) override;
  // maxHp = mapHpValue x (the level row's hp, else role_db.hp).
  void fullHp(float hpPercent) override;
  void updateBuff(float) override {}
  int getRenderOrder() override { return 0; }
  int onHurtBefore(EntityBullet&) override { return 0; }
  float hurt(float totalDamage, int type, int damageTag) override;
  void addHurtNum(bool, float) override {}
  void dead() override;
  // Always back to full, whatever the percent.
  void revive(float hpPercent) override;
  void addHurtEffect() override;
  // The healthy look, or the damaged one at half HP or less.
  void playNormalAnim();

  // ---- weapons and skills ----
  std::shared_ptr<EntityWeapon> addWeapon(const std::string& weaponId) override;
  std::shared_ptr<EntitySkill> addSkill(const std::string& skillId) override;

  // ---- levels ----
  // Row clamp(level - 1) of the id; null without rows.
  std::shared_ptr<db_d::building_up_db> getCurUpDb() const;
  int getMaxLevel() const;
  bool isMaxLevel() const;
  // Dead: the repair is affordable; alive: the next level is (false at the last).
  bool canLvupOrFix() const;

  // A tap on the building; the kinds decide (the base does nothing).
  virtual void onClick() {}
  // The repair (dead) or upgrade screen; without rows only a tip.
  virtual void openLvup();
  // The upgrade screen paid: one level up, refilled.
  virtual void onLvup();
  // A free time between waves begins (true) or ends (false).
  virtual void onFreeTime(bool isFreeTime);
  // The current level's skill, look, radius and shadow.
  virtual void resetUp();
  // Shows the upgrade sign when an upgrade or repair is affordable during free time.
  virtual void updatelvupSign(bool isFreeTime);

 protected:
  void updateHurt(float dt) override;
  // The row of `idx` for this building's id; null when out of range.
  std::shared_ptr<db_d::building_up_db> upRow(int idx) const;
  void addCollider(platform::GameObject* go, EntityBase* entity);
  // The level's look and the shadow scaled to the radius.
  void resetLook();
  // Removed from the battle: an update under way stops.
  bool disposed_ = false;
  // init ran: a view bound later still stands the building up.
  bool inited_ = false;
};
