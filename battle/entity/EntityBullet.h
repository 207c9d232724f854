// Every bullet of a battle (balls, lasers, shells, areas that hurt what stands in them, and the
// line bullets between two bullets), made by the controller's bullet factory and base of the
// bullet kinds. Its data is refilled at every use from its row or from the firing shooter's
// template; it lives for its life time (times the attacker's timeValue unless the row ignores
// time) and its hits; contacts from its colliders hit roles once each (cyclic bullets hit what
// stands in them every atkDeltaTime), then it bounces, splits, spawns its boom, next and
// self-split bullets and links children back to itself.
//
// Sections: EntityBullet.cpp (data, life, contacts, hits, spawned bullets), EntityBulletFlight.cpp
// (straight flight, homing, fixed points, lasers, the bullet rectangle).
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/entity/DataBullet.h"
#include "battle/entity/DataShooter.h"
#include "battle/entity/EntityShooter.h"
#include "framework/core/Vec2.h"

namespace db_d {
struct bullet_db;
}
namespace platform::physics {
class Collider2D;
}

// The roles a bullet touched and has not forgotten, in the order they were touched (the order a
// cyclic bullet visits them). Held weakly: a role that was disposed is skipped.
class TriggeredRoles {
 public:
  // Room for the roles a bullet passing through a crowd meets, so that a pooled bullet's set
  // does not grow while it flies: a through bullet crossing a crowd of 2,000 meets up to about 90.
  static constexpr size_t kRoom = 128;
  TriggeredRoles() { roles_.reserve(kRoom); }
  bool contains(const EntityRole* role) const;
  // False when the role was already in.
  bool insert(EntityRole& role);
  void erase(const EntityRole* role);
  void clear() { roles_.clear(); }
  bool empty() const { return roles_.empty(); }
  size_t size() const { return roles_.size(); }
  // The roles still alive, in order: a copy, safe to walk while hits change the set.
  std::vector<std::shared_ptr<EntityRole>> snapshot() const;
  // The roles as the target queries' except set.
  void fill(std::unordered_set<EntityRole*>& out) const;
  // Counts roles as they are destroyed: a set looks for disposed entries only after one went.
  static void roleDestroyed() { ++destroyedRoles_; }

 private:
  inline static uint64_t destroyedRoles_ = 0;
  // destroyedRoles_ when the set last dropped its disposed entries; ~0 forces the next look.
  uint64_t purgedAt_ = ~uint64_t{0};
  struct Entry {
    const EntityRole* key;
    std::weak_ptr<EntityBase> role;
  };
  std::vector<Entry> roles_;
};

class EntityBullet : public EntityShooter {
 public:
  static constexpr const char* kRoleIsNone = "Role Is None";
  static constexpr const char* kNormalAnim = "normal";
  // Search radius of bounce and split targets (the distance query reaches 10.24 at most).
  static constexpr float bulletShotRadius = 600;
  // Sorting order of self-split children.
  static constexpr int kZiFenLieSortingOrder = 9999;
  // A start sound plays at most once in this many seconds.
  static constexpr float kStartSoundInterval = 0.1f;
  // Delay before a reused bullet steers.
  static constexpr float kReuseRotateTime = 0.2f;
  // bulletData.type of lasers, which turn instead of moving.
  static constexpr int kLaserType = 2;

  // The pool key.
  std::string bulletId;
  // The shooter's currentUpFlag when the bullet was made.
  int shooterUpFlag = 0;
  DataBullet bulletData;
  std::shared_ptr<db_d::bullet_db> bulletDb;
  // The weapon or role that fired it (bullets spawned by a bullet keep the first one's); null
  // when missing or handed out again by its pool. A disposed weapon still answers: the bullet
  // holds it, so its shot data, damage and upgrade flag stay readable until the bullet ends.
  EntityShooter* shooter() const;
  void setShooter(EntityShooter* s);
  // Homing target; null when none or recycled.
  EntityRole* targetRole() const;
  // The role hit last; null when none or recycled.
  EntityRole* targetRoleLast() const;
  Vec2 targetPos;
  TriggeredRoles triggered;
  platform::Vector2 direction;
  // Radians per update while steering.
  float rotSpeed = 0.017453294f;
  float curLeftLifeTime = 0;
  int curLifeCount = 0;
  // Delay before steering starts: 0 on first use, kReuseRotateTime after every reuse.
  float rotateTime = 0;
  float leftZiFenLieTime = 0;
  int curZiFenLieDeg = 0;
  // This bullet keeps linking itself to its parent.
  bool bLinkParent = false;
  float linkDeltaTime = 0;
  float leftLinkTime = 0;
  std::string linkBulletId;
  ReuseInst<EntityBullet> linkParent;
  bool bCycleAtk = false;
  float leftCycleAtkDelta = 0;
  WeaponShotDir shotDir = WeaponShotDir::Target;
  // The view's colliders, inactive objects included.
  std::vector<platform::Ptr<platform::physics::Collider2D>> collider2d;
  float leftNextBulletTime = 0;
  std::string curAnimName;

  // ---- life cycle ----
  // First use: the row of the pool key, its data, its view.
  void init() override;
  void reuse() override;
  void unuse() override;
  void OnEntityLoaded() override;
  // Spawns, links, life time, cyclic attacks, the next bullet, then the flight.
  void Update(float dt) override;
  // Once per use, and only to the row's sortingOrder when it is not 0.
  void updateSortOrder() override;

  // Fills the data by mode (BulletDataResetMode) from `data`, which becomes the template.
  virtual void resetData(const DataBullet& data, int mode);
  // After the factory made it: the "normal" animation and the start sound.
  virtual void onInit();
  // After its creator placed and aimed it.
  virtual void start() {}
  // Every collider of the view gets a trigger relay to onContactEnter / onContactExit.
  void resetCollider();
  virtual void setColEnable(bool enable);
  // The nearest monster within reach not yet touched becomes the target; false when none.
  virtual bool tanShe();
  virtual void attackRole(EntityRole* role);
  virtual void updateCycleAtk(float dt);
  virtual void onContactEnter(platform::physics::Collider2D* collider);
  virtual void onContactExit(platform::physics::Collider2D* collider);
  void updateLifeTime(float dt);

  // ---- flight (EntityBulletFlight.cpp) ----
  float getMoveSpeed() const;
  // A straight step along direction; the view turns with it unless the row keeps its rotation.
  void moveDirection(float dt);
  // A non-homing bullet aims at where the role stands now; a homing one follows it.
  virtual void setTarget(EntityRole* role);
  // Flies to a fixed point and ends there; homing is switched off.
  virtual void setTarget(platform::Vector2 position);
  virtual void resetDirection(platform::Vector2 dir);
  // Ends outside the bullet rectangle (unless the row lets it out), else rays or flies.
  virtual void updateMove(float dt);
  virtual void updateRay(float dt);
  virtual void updateFlyMove(float dt);
  virtual void updateFlyToTarget(float dt);
  virtual void updateFlyToPos(float dt);
  virtual void updateWorldUp(float dt);
  virtual void updateHorizion(float dt);
  // Points the direction at the target, or the fixed point, or keeps it (normalised).
  virtual void alignRotation();

  // Ends the bullet: the bullet list takes it out on its next pass.
  virtual void dead();

 protected:
  // The split child towards another monster, after a hit.
  void fenLie();
  // The boom bullet, where a new role is touched.
  void boom();
  void updateNextBullet(float dt);
  void updateZiFenLie(float dt);
  void updateLink(float dt);
  // A bullet of `id` from the factory for this bullet's shooter and attacker, placed here; null
  // when the shooter is gone or there is no battle.
  std::shared_ptr<EntityBullet> spawn(const std::string& id, const DataBullet& data, BulletDataResetMode mode);
  // The step that turns direction towards `wanted` once rotateTime has run out.
  void steerTowards(platform::Vector2 wanted, float dt);
  // The role behind a collider (through its view's link), or null.
  static EntityRole* roleOf(platform::physics::Collider2D* collider, bool& foundEntity);

 private:
  // Held strongly, checked against the object id it had when it fired.
  std::shared_ptr<EntityShooter> shooter_;
  int shooterObjectId_ = -1;
  mutable ReuseInst<EntityRole> targetRole_;
  // A homing target was given and not dropped yet (the handle alone reads null once recycled).
  bool followsTarget_ = false;
  mutable ReuseInst<EntityRole> targetRoleLast_;
};
