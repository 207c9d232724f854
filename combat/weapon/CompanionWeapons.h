// Weapons whose visible companions do the attacking: flying swords that orbit the hero, dart at
// the nearest monster and come back, leaving a bullet where they strike; and the pigeon that
// hovers near the hero and dives at points inside one circling aim ring (two counter-rotating
// rings for the super form). None of them reports its shots to the role.
#pragma once

#include <memory>
#include <vector>

#include "battle/entity/EntityWeapon.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
namespace render {
class SpriteRenderer;
}
}  // namespace platform

class WeaponFeiJian;

// One sword: a plain scene object cloned from the weapon's view, not a battle entity.
class FeiJianItem {
 public:
  // 0 orbiting, 3 waiting to leave, 1 flying out, 2 flying back.
  static constexpr int kOrbit = 0, kWaiting = 3, kOut = 1, kBack = 2;
  // Share of the way to its orbit point an orbiting sword moves each frame.
  static constexpr float kOrbitStep = 0.9f;
  // Spin while flying, degrees per frame, clockwise.
  static constexpr float kSpinStep = 20;

  FeiJianItem(WeaponFeiJian& weapon, platform::Ptr<platform::GameObject> transform);

  WeaponFeiJian* weapon;
  platform::Ptr<platform::GameObject> transform;
  platform::Vector2 rotatePos;
  platform::Vector2 targetPos;
  platform::Vector2 startPos;
  float time = 0;
  // 0 when the flight takes no time (already there, or no speed): it arrives at once.
  float maxMoveTime = 0;
  float deg = 0;
  int state = kOrbit;

  bool isFlying() const { return state != kOrbit; }
  platform::Vector2 position() const;
  // Only while orbiting: a sword on its way ignores new targets.
  void setTarget(float x, float y, float delay, float speed);
  void setRotPos(float x, float y) { rotatePos = {x, y}; }
  void update(float dt);
  void dispose();

 private:
  void setPosition(platform::Vector2 p);
  void spin();
  // Share of the flight done at `time`, eased.
  float progress() const;
  // The bullet of the weapon's template at the sword, neither aimed nor started.
  void strike();
};

class WeaponFeiJian : public EntityWeapon {
 public:
  static constexpr float kOrbitRadius = 1.5f;
  // Only monsters this close are struck, whatever the shot radius.
  static constexpr float kReach = 5;

  int curBulletCount = 0;
  // The template sword: the view's child "item", hidden, cloned for every sword.
  platform::Ptr<platform::GameObject> itemTemplate;
  std::vector<std::unique_ptr<FeiJianItem>> bullets;
  // Orbit angle of the first sword, degrees.
  float deg = 0;
  // Between swords, radians.
  float deltaDeg = 0;
  // The sprite the next sword shows.
  int animIdx = 0;

  void dispose() override;
  void OnEntityLoaded() override;
  // The shooter update, then new swords, the orbit and the swords' own steps.
  void Update(float dt) override;
  // The swords keep their drawing order.
  void updateSortOrder() override {}
  void shot() override;

  // The bullet of the template at `at`, neither aimed nor started (a sword's strike).
  void strikeAt(platform::Vector2 at);

 private:
  void addSword();
};

// The pigeon: the bird hovers within 1.5 of the weapon; each shot queues dives at points spread
// round where the aim ring will be.
class WeaponGeZi : public EntityWeapon {
 public:
  static constexpr float kLeash = 1.5f;
  static constexpr float kReturnSpeed = 4.5f, kReturnScatter = 0.2f;
  static constexpr float kHoverSpeed = 1;
  // The dive aims where the ring will be this much later.
  static constexpr float kLeadTime = 0.1f;
  // Alternates with every pigeon made: successive pigeons circle in opposite directions.
  static inline int createState = 0;

  platform::Ptr<platform::GameObject> geZi;
  platform::Ptr<platform::GameObject> circle;
  platform::Ptr<platform::render::SpriteRenderer> circleRender;
  platform::Vector3 circleOriginScale{1, 1, 1};
  platform::Color normalColor{1, 1, 1, 0.7f};
  platform::Color idleColor{1, 1, 1, 0.1f};
  // Ring angle, degrees counter-clockwise from up.
  float deg = 0;
  float atkRadius = 0.3f;
  // Degrees per second.
  float rotSpeed = 30;
  float curRotSpeed = 0;
  platform::Vector2 geZiMoveDir{1, 0};
  float curGeZiMoveSpeed = 1;
  int rotDir = 1;

  void reuse() override;
  void unuse() override;
  void dispose() override;
  void OnEntityLoaded() override;
  void Update(float dt) override;
  void updateSortOrder() override {}
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
  // The bird's hovering.
  void updateGeZi(float dt);

 protected:
  // Dives of one ring per shot: n x the hero's timeValue, a half going to the even neighbour.
  int divesPerRing() const;
  // Where a ring at `ringDeg` sits, from the weapon.
  platform::Vector2 ringOffset(float ringDeg) const;
  void placeRing(platform::GameObject* ring, float ringDeg);
  void queueDives(int count, int idx);
  // The dive's fixed point round the ring at `ringDeg` turning at `ringSpeed`, born at the bird.
  void aimDive(EntityBullet& bullet, float ringDeg, float ringSpeed);
  void faceHeading();
};

// The pigeon with a second ring turning the other way, its dives trailing random colours.
class WeaponGeZiSuper : public WeaponGeZi {
 public:
  static constexpr float kTrailAlpha = 0.35f, kTrailMinChannel = 0.1f;

  platform::Ptr<platform::GameObject> circle2;
  platform::Ptr<platform::render::SpriteRenderer> circleRender2;
  float deg2 = 0;
  float curRotSpeed2 = 0;

  void OnEntityLoaded() override;
  void Update(float dt) override;
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;

 private:
  // The dive bullet is no pigeon dive: named once.
  bool pairingLogged_ = false;
};
