/*
 * Moves the boss between points on a circle around the hero and fires its weapon at each stop.
 * updateAlive alternates two phases on one timer, leftTime, and getNextPos supplies the points.
 * The facing, lookFacing, turns towards the hero only on the way; onHurtBefore uses it to block
 * bullets that do not come from behind. A separate timer, leftHurtTime, fades the hit flash on the
 * phantom's material.
 */
#include "combat/boss/Boss_02.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools3D.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/assets/Asset.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
constexpr platform::Color kBlack{0, 0, 0, 1};
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr float kStepDegrees = 45;

Hero* battleHero() { return GameManager::Inst ? GameManager::Inst->hero.get() : nullptr; }
}  // namespace

void Boss_02::OnEntityLoaded() {
  Boss::OnEntityLoaded();
  // A collider of another shape keeps its own size.
  if (auto* circle = dynamic_cast<platform::physics::CircleCollider2D*>(collider2d.get())) circle->setRadius(kColliderRadius);
  // Its pooled life keeps the weapon it got at its first view.
  if (!weapon) weapon = addWeapon(kWeaponId);
  // The shots are fired by updateAlive at each stop instead.
  if (weapon) weapon->isShotEnable = false;
  platform::GameObject* view = gameObject.get();
  auto* b = ObjExtentions::FindChild(view, kBodyChild);
  auto* s = ObjExtentions::FindChild(view, kShadowChild);
  body = platform::Ptr<platform::Transform>::from(b ? b->transform() : nullptr);
  shadow = platform::Ptr<platform::Transform>::from(s ? s->transform() : nullptr);
  // Dropped first, so a view without a phantom does not leave the flash on an earlier view's
  // material.
  bodyMat.reset();
  if (auto* phantom = b ? ObjExtentions::FindChild(b, kPhantomChild) : nullptr)
    if (auto* r = phantom->getComponentInChildren<platform::render::SpriteRenderer>(true)) {
      // A renderer without a material gets one here, as the flash needs something to write its
      // tint to.
      if (!r->sharedMaterial()) r->setSharedMaterial(std::make_shared<platform::Material>("phantom", ""));
      bodyMat = r->sharedMaterial();
    }
  setFlash(kBlack);
}

platform::Vector3 Boss_02::getNextPos() {
  Hero* h = battleHero();
  const platform::Vector2 at = h ? h->position() : platform::Vector2::zero();
  // Index 0 is straight above the centre and 2 a quarter turn on. Without a hero the circle lies
  // around the world origin. Every call uses up one direction, so call it only when a new point is
  // wanted.
  const platform::Vector2 p = at + QFMath::rotateDeg({0, kCircleRadius}, static_cast<float>(dirState) * kStepDegrees);
  dirState = dirState + 1 > 8 ? 0 : dirState + 1;
  return {p.x, p.y, 0};
}

// The given position is ignored. After the reset the first getNextPos call gives the birth point
// above the hero, the second the first target, so their order matters.
void Boss_02::setBornPosition(platform::Vector2) {
  dirState = 0;
  const platform::Vector3 born = getNextPos();
  Boss::setBornPosition({born.x, born.y});
  targetPos = getNextPos();
  moveState = 0;
  leftTime = move_time;
  updateRotToHero(0, true);
  showBossHp(true);
}

void Boss_02::updateRotToHero(float dt, bool immediately) {
  if (Hero* h = battleHero()) {
    const platform::Vector2 d = h->position() - position();
    // The hero standing exactly on the boss gives no direction: the facing stays.
    if (d.sqrMagnitude() > 0) {
      const platform::Vector2 u = d.normalized();
      // At birth the facing snaps to the hero; later it turns by at most rot_speed * dt, which
      // lets a quick hero get behind the boss.
      lookFacing = immediately ? u : QFMath::rotateTowards(lookFacing, u, rot_speed * dt);
    }
  }
  const float angle = Tools3D::worldDirToRotation(lookFacing) + 90;
  for (platform::Transform* t : {body.get(), shadow.get()})
    if (t) t->setLocalEulerAngles({0, 0, angle});
}

void Boss_02::enterAlive(const std::any& data) { Boss::enterAlive(data); }

void Boss_02::updateAlive(float dt) {
  leftTime -= dt;
  if (moveState == 0) {
    if (leftTime > 0) {
      const platform::Vector2 target{targetPos.x, targetPos.y};
      const platform::Vector2 here = position();
      const float step = moveSpeed.value() * dt;
      // While at least one step is left the boss walks on; a shorter rest is closed by setting the
      // target itself, so it cannot overshoot.
      if (platform::Vector2::distance(here, target) >= step) {
        updateRotToHero(dt);
        setPosition(here + (target - here).normalized() * step);
        updateSortOrder();
        return;
      }
      setPosition(target);
    }
    // The stop: reached, or out of time.
    moveState = 1;
    // Reached by arrival or by timeout; in the second case the boss stops and shoots wherever it
    // stands. It does not turn during the stay, so its back stays exposed on the same side.
    leftTime = stay_time;
    if (weapon) weapon->shot();
    updateSortOrder();
    return;
  }
  if (leftTime <= 0) {
    moveState = 0;
    leftTime = move_time;
    // The circle is laid around where the hero is now; the point then stays fixed for the whole
    // leg.
    targetPos = getNextPos();
  }
}

int Boss_02::onHurtBefore(EntityBullet& bullet) {
  const platform::Vector2 here = position();
  // A bullet whose attacker is gone is judged by the facing alone.
  if (EntityRole* a = bullet.attacker(); a && platform::Vector2::distance(a->position(), here) < kCloseDistance)
    return verdict(BulletAttackBefore::Fail);
  // Points from the boss to the bullet: its dot product with the facing is 1 straight ahead and -1
  // straight behind. Anything above kBackDot is blocked.
  const platform::Vector2 u = (bullet.position() - here).normalized();
  if (platform::Vector2::dot(u, lookFacing) > kBackDot) return verdict(BulletAttackBefore::Fail);
  return verdict(BulletAttackBefore::Success);
}

float Boss_02::hurt(float damage, int type, int damageTag) {
  const float taken = Boss::hurt(damage, type, damageTag);
  updateBossHp(leftHpPercent());
  return taken;
}

void Boss_02::dead() {
  // Must be read before the base call, which changes the state; the bar is then hidden once.
  const bool first = fsm.getState() != MonsterState::Dead;
  Boss::dead();
  if (!first) return;
  showBossHp(false);
  setFlash(kBlack);
}

void Boss_02::setFlash(const platform::Color& c) {
  if (bodyMat) bodyMat->colors[platform::render::SpriteRenderer::kTintColor] = c;
}

void Boss_02::addHurtEffect() {
  // A flash with more than 0.1 left is not restarted, so rapid hits do not hold the body white.
  if (!GameManager::bEffect() || !animPlayer || leftHurtTime > 0.1f) return;
  leftHurtTime = kFlashTime;
  setFlash(kWhite);
}

void Boss_02::updateHurt(float dt) {
  if (leftHurtTime <= 0) return;
  leftHurtTime -= dt;
  // Full time left gives white, half gives mid grey. The floor at 0 makes the last frame land
  // exactly on black even when dt overshoots.
  if (bLoaded) setFlash(platform::Color::lerp(kBlack, kWhite, std::max(leftHurtTime, 0.0f) / kFlashTime));
}
