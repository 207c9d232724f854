// Every enemy of a battle and the base of the special enemies (bosses, the breakable loot object):
// a role that a pooled mover drives, that strikes the hero by contact, can be knocked back, lifted,
// dropped into a hole or burned by daylight, and may be invisible until revealed.
//
// Life: made by the controller's monster factory from the pool "monster" (key: role id), it walks
// in "Alive" and ends in one of "Dead" (killed: reports the kill), "remove" (taken off quietly),
// "boom" (self-destruct) or "Burn" (reports the kill when the burn delay is over); each sets
// autoRemove when its time is up and the monster list hands it back to the pool. "Repel" and
// "Float" return to "Alive"; "Fall" ends in "Dead".
#pragma once

#include <string>

#include "battle/entity/EntityRole.h"
#include "framework/core/SkillStruct.h"
#include "platform/tween/Tween.h"

class SpriteSheetPlayer;

// Which spawner made a monster.
enum class MonsterCreateFrom : int { Wave = 0, Night = 1, MonsterWave = 2 };

// Reveal bits of an invisible monster.
struct ShowInvisibleFlag {
  static constexpr int Tower = 1;
  static constexpr int Potion = 2;
};

class Monster : public EntityRole {
 public:
  struct MonsterState {
    static constexpr const char* Alive = "Alive";
    static constexpr const char* Repel = "Repel";
    static constexpr const char* Float = "Float";
    static constexpr const char* Fall = "Fall";
    static constexpr const char* Dead = "Dead";
    static constexpr const char* Remove = "remove";
    static constexpr const char* Boom = "boom";
    static constexpr const char* Burn = "Burn";
  };
  // Pool keys of the shared movers.
  static constexpr const char* kMoveNone = "MoveNone";
  static constexpr const char* kMoveRbFollow = "MoveRbFollow";
  static constexpr const char* kMovePath = "MovePath";
  static constexpr const char* kMoveLine = "MoveLine";
  static constexpr const char* kHitSound = "LS_EnemyHit_v06-02.ogg";
  static constexpr float kHitSoundInterval = 0.1f;
  static constexpr const char* kBurnEffectChild = "BurnEffect";
  static constexpr const char* kHpBarChild = "hpBar";
  // The health bar's full width.
  static constexpr float kHpBarWidth = 0.6f;
  // A monster whose row gives no life time lives this long.
  static constexpr float kEndlessLife = 1000000;
  // First off-screen check after a spawn, then the period of the checks.
  static constexpr float kFirstMapBoundCheck = 10;
  static constexpr float kMapBoundPeriod = 3;
  static constexpr float kRepelTime = 0.6f;
  static constexpr float kRepelSpeed = 6;
  static constexpr float kFloatHeight = 0.5f;
  static constexpr float kFallTime = 0.5f;
  static constexpr float kBoomTime = 0.5f;
  static constexpr float kDeadEffectTime = 5;

  // Where a mover of that type waits in the shared pool.
  static const char* moverKey(SkillStruct::MonsterMoveType type);

  Monster();
  ~Monster() override;

  // Disposed, not pooled, when the monster list lets it go (bosses set it).
  bool destoryWhenRemove = false;
  platform::Ptr<SpriteSheetPlayer> burnEffect;
  float leftLifeTime = 0;
  // Time left in "Dead", "remove", "boom" or "Burn".
  float leftDeadTime = 0;
  // Written by updateDistanceToHero (bosses read it).
  float distanceToHero = 0;
  // Touching the hero (the hero's contact relay sets it and zeroes leftShotTime).
  bool closeToHero = false;
  SkillStruct::MonsterMoveType moveType = SkillStruct::MonsterMoveType::None;
  MonsterCreateFrom createFrom = MonsterCreateFrom::Wave;
  // From the row; target queries skip an invisible monster unless it is revealed.
  bool isInvisible = false;
  // ShowInvisibleFlag bits.
  int showInvisibleFlag = 0;
  float repelTime = 0;
  platform::Vector2 floatDir;
  platform::Ptr<platform::render::SpriteRenderer> hpSprite;
  // The animation node's local position before a float.
  platform::Vector3 lastPosotion;
  float burnTime = 0;
  float leftUpdateMapBoundTime = kFirstMapBoundCheck;
  bool isMonsterWaveCreated = false;

  // Target queries find it: not invisible, or revealed.
  bool isFindable() const { return !isInvisible || showInvisibleFlag > 0; }
  const std::string& getState() const { return fsm.getState(); }

  // ---- pool life cycle and view ----
  void init() override;
  void reuse() override;
  void unuse() override;
  void dispose() override;
  void OnEntityLoaded() override;

  // ---- movers ----
  void setMoveType(int type) { setMoveType(type, {}); }
  // Replaces the mover by the pooled one of that type (Line and Fixed head for `dest`).
  virtual void setMoveType(int type, platform::Vector3 dest);
  // The mover back to the shared pool.
  void clearMover();

  // ---- the contact attack and hits ----
  // Hurts the hero by atk while touching it.
  void shot() override;
  // The hero, always: it is the only target of a monster's weapons.
  void findNearestEnemy(float radius, int count, std::vector<EntityRole*>& list) override;
  float hurt(float damage, int type, int damageTag) override;
  void fullHp(float hpPercent) override;
  // The bar keeps its right end and shrinks towards it.
  void updateHpBar();

  // ---- ends of life ----
  // Killed: "Dead" (once), with the kill reported.
  void dead() override;
  // Taken off without a kill after `time` (nothing while dead).
  void remove(float time);
  // Self-destruct: no kill, no drops.
  void boom();
  // Dies after `burnDelay`, moving on meanwhile; the kill is reported then.
  void burn(float burnDelay);
  // What the monster leaves: experience, a skill pickup, a breakable object's loot, a chest.
  virtual void dropItem();

  // ---- knock-back, float and fall ----
  virtual void setRepelState(platform::Vector2 dir);
  virtual void setFloatState();
  virtual void setFallState();

  void updateViewDir();
  void updateDistanceToHero();
  // Starts the monster's owner-bound wave when its row names one for `day`.
  void checkMonsterWave(int day);

 protected:
  virtual void enterAlive(const std::any& data);
  virtual void updateAlive(float dt);
  // What every walking monster does after its step: sort order, map bound, life time.
  void updateAliveEnd(float dt);
  virtual void enterDead(const std::any& data);
  virtual void enterBurn(const std::any& data);
  virtual void updateMapBound(float dt);

 private:
  void registerStates();
  void updateDead(float dt);
  void enterRemove();
  void updateRemove(float dt);
  void enterBoom();
  void updateBurn(float dt);
  void enterRepel();
  void updateRepel(float dt);
  void enterFloat();
  void leaveFloat();
  void enterFall();
  void leaveFall();
  // Velocity 0 and the body out of the simulation.
  void stopBody();
  // Velocity 0, the mover's knock-back zeroed and the mover stopped.
  void haltMover();
  // Counts leftDeadTime down; at its end autoRemove and "None".
  void countDownToRemoval(float dt);
  bool frozen() const;
  void playOnce(const char* anim);
  platform::Transform* animNode() const;

  // The burn delay is over and the kill reported.
  bool burnt_ = false;
  platform::tween::Sequence floatSeq_;
  platform::tween::Tween fallMove_;
  platform::tween::Tween fallScale_;
};
