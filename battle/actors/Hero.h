// The player's role in a battle, reached as GameManager::Inst->hero: walked by the joystick through
// its MoveCtrl, firing its weapons on its own, carrying the permanent upgrades and the values
// skills change (luck, coin gain, growth, revives, re-rolls, skips, oxygen). Its death pauses the
// battle and ends it unless the player revives. Made by the controller (createRole), never pooled.
//
// HeroData is the same hero without a view, for lobby screens. The value-slot ids name the add
// operations that init appends to the hero's stat values, so towers, potions and the boat can
// switch their bonus on and off; the last init decides them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "battle/entity/EntityRole.h"

namespace platform::render {
class SpriteRenderer;
}

struct PowerValueId {
  static inline int Tower = -1;
  static inline int Water = -1;
};
struct SpeedValueId {
  static inline int Water = -1;
  static inline int Boat = -1;
};
struct ExpValueId {
  static inline int Water = -1;
};
struct JianShangValueId {
  static inline int Water = -1;
};

class Hero : public EntityRole {
 public:
  struct HeroState {
    static constexpr const char* Alive = "Alive";
    static constexpr const char* Dead = "Dead";
    static constexpr const char* InPool = "InPool";
  };
  static constexpr const char* kContainerPrefab = "Assets/Game/res/prefab/role/HeroContainer.prefab";
  static constexpr const char* kArrowPrefab = "Assets/Game/res/prefab/Arrow.prefab";
  static constexpr const char* kHurtSound = "sxf_loss.ogg";
  static constexpr const char* kReuseError = "英雄因为某些原因不能复用!!!!!!!";
  static constexpr const char* kReviveMessage = "ROLE_REVIEVE";
  static constexpr const char* kAddSkillMessage = "ADD_SKILL";
  static constexpr float waterSpeedRate = 0.8f;
  static constexpr float kReviveInvincibleTime = 5;
  // The reveal potion's pass: how often, and how far from the hero.
  static constexpr float kShowInvisiblePeriod = 0.1f;
  static constexpr float kShowInvisibleRange = 5;

  Hero();
  ~Hero() override;

  float luckValue = 1;
  float coinValue = 1;
  int reviveValue = 0;
  int reselectValue = 0;
  int jumpValue = 0;
  ValueIterators expValue{1};
  float o2Value = 0;
  float o2ValueMax = 30;
  // The role's own view, a child of the hero container.
  platform::Ptr<platform::GameObject> viewObject;
  platform::Ptr<platform::GameObject> shieldEffect;
  platform::Ptr<platform::GameObject> qipao;
  platform::Ptr<platform::Transform> arrow;
  platform::Ptr<platform::render::SpriteRenderer> shadowRender;
  bool changedRole = false;
  bool inWater = false;
  // May take real damage instead of the hero (the boat sets it); true: the hook took it.
  std::function<bool(float damage)> onHurt;
  bool isMoving = false;
  // Played instead of "idle" or "run" while not empty.
  std::string overrideAnim;
  // Average walking direction, refreshed every 10 moving frames.
  platform::Vector2 avgDir{1, 0};
  platform::Vector2 sumDir;
  int sumCount = 0;
  float leftShieldTime = 0;
  // What the shield charge still absorbs; negative when broken.
  float curShieldValue = 0;
  float leftInvincibleTime = 0;
  float invincibleTime = 0;
  float invincibleCd = 0;
  float leftInvincibleCd = 0;
  float invincibleTimeFromHurt = 0;
  float invincibleCdFromHurt = 0;
  float leftInvincibleCdFromHurt = 0;
  float leftUpdateShowTime = 0;
  bool bShowInvisible = false;
  float leftTimeStayHeal = 0;
  float leftTimeHealPerSecHeal = 0;
  float leftTimeDurationHeal = 0;
  // -1: never set.
  float shadowAlpha = -1;
  platform::Color showColor{1, 1, 1, 1};
  platform::Color hideColor{1, 1, 1, 0};
  std::function<void(bool inWater)> onWaterStateChange;

  // ---- overrides ----
  void init() override;
  void reuse() override;
  void dispose() override;
  void LoadView(const std::string& path) override;
  void OnEntityLoaded() override;
  void Update(float dt) override;
  void fullHp(float hpPercent) override;
  int getRenderOrder() override { return 0; }
  // Shield, invincibility, armour and the death save, then the real damage.
  float hurt(float totalDamage, int type, int damageTag) override;
  void dead() override;
  void revive(float hpPercent) override;
  std::shared_ptr<EntityWeapon> addWeapon(const std::string& weaponId) override;
  // A tower skill goes to the towers it names; any other is the hero's, with its goals.
  std::shared_ptr<EntitySkill> addSkill(const std::string& skillId) override;
  // The hero's own position: its bullets start there.
  platform::Transform* getShotPoint() override { return transform(); }

  // ---- hero operations ----
  bool isInvincible() const { return leftInvincibleTime > 0; }
  // The skills the experience table gives this role at that level.
  void addExpSkill(int level);
  // One permanent upgrade (PropIndex idx, summed value of the bought levels).
  void initUpValue(int idx, float value);
  void hurtRealDamage(float value);
  std::shared_ptr<EntityWeapon> getWeapon(const std::string& wpId) const;
  std::shared_ptr<EntityWeapon> getWeapon(int group) const;
  void setShowInvisible(bool value);
  void setShadowAlpha(float alpha);
  // Replaces the hero by another role at the same place, keeping every skill.
  void switchRole(const std::string& roleId);
  void costO2(float value);
  void addO2(float value);
  void setInWater(bool value);

 protected:
  void updateAlive(float dt);
  void updateShield(float dt);
  void updateInvincible(float dt);
  void updateHeals(float dt);
  // While the reveal potion runs: every 0.1 s, invisible monsters within 5 are revealed, others not.
  void updateShowInvisible(float dt);
  void enterDead();
  void leaveDead();

 private:
  void registerStates();
  // The sign of the view's horizontal scale, following the walking direction.
  float facingSign_ = 1;
};

// A hero without a view, built from a hero id, for the lobby's screens.
class HeroData : public Hero {
 public:
  // A new hero of that id, initialised at once.
  static std::shared_ptr<HeroData> create(const std::string& heroId);
  void LoadView(const std::string&) override {}
  void updateAllBulletDamage() override {}
};
