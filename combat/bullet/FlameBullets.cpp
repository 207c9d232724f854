/*
 * Runs two flames tied to their attacker's facing, each with a start, an idle and an end clip. The
 * small one burns from the end of its start clip until its own clock passes startEndTime; the
 * large one is live at once but grows its hit area from nothing, and leaves the timing of its
 * burns to its base class. In both, a mark set at the ending keeps a late start clip from bringing
 * the flame back to idle.
 */
#include "combat/bullet/FlameBullets.h"

#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace {

constexpr const char* kStart = "start";
constexpr const char* kIdle = "idle";
constexpr const char* kEnd = "end";

}  // namespace

// ---- BulletPenHuo ----

void BulletPenHuo::onInit() {
  EntityBullet::onInit();
  curLeftLifeTime += startTime + endTime;
  // The life is lengthened for both clips: a life of 2 becomes 2.6, the ending begins at 2.2 and
  // the last 0.4 s are left for the end clip.
  startEndTime = curLeftLifeTime - endTime;
  curTime = 0;
  curState = 0;
  if (auto* player = animPlayer.get()) {
    std::weak_ptr<EntityBase> weak = weak_from_this();
    player->setComplateCallback([weak](const std::string& name) {
      if (auto self = std::static_pointer_cast<BulletPenHuo>(weak.lock())) self->onAnimComplete(name);
    });
    player->stop();
    player->play(kStart, false);
  }
  // It does no harm until onAnimComplete sees the start clip finish.
  setColEnable(false);
}

void BulletPenHuo::onAnimComplete(const std::string& name) {
  // Only the end of "start" lights the flame, and not once it is already ending.
  if (name != kStart || curState != 0 || isDead) return;
  setColEnable(true);
  if (auto* player = animPlayer.get()) player->play(kIdle, true);
}

void BulletPenHuo::updateRay(float dt) {
  if (EntityRole* a = attacker()) {
    if (auto* t = transform()) {
      const platform::Vector2 facing = a->lookFacing;
      // A facing of zero gives no angle, so the last one is kept.
      if (facing.sqrMagnitude() > 0) t->setRight(facing);
      const float s = bornScale();
      // Turned past straight up, the flame is flipped so that it stays upright.
      t->setLocalScale({s, facing.x <= 0 ? -s : s, 1});
    }
  }
  if (curState != 0) return;
  curTime += dt;
  if (curTime <= startEndTime) return;
  curState = 1;
  if (auto* player = animPlayer.get()) player->play(kEnd, false);
  setColEnable(false);
}

// ---- BulletPenHuoSuper ----

void BulletPenHuoSuper::OnEntityLoaded() {
  BulletDaSuan::OnEntityLoaded();
  colNode = {};
  effect = {};
  auto* view = gameObject.get();
  if (!view) return;
  if (auto* col = view->transform()->find("col")) colNode = platform::Ptr<platform::Transform>::from(col);
  if (auto* ps = view->transform()->find("ps"))
    effect = platform::Ptr<platform::render::ParticleSystem>::from(ps->gameObject()->getComponent<platform::render::ParticleSystem>());
}

void BulletPenHuoSuper::onInit() {
  BulletDaSuan::onInit();
  ended_ = false;
  float d = 0;
  if (auto* player = animPlayer.get()) {
    std::weak_ptr<EntityBase> weak = weak_from_this();
    player->setComplateCallback([weak](const std::string& name) {
      auto self = std::static_pointer_cast<BulletPenHuoSuper>(weak.lock());
      if (!self || self->ended_ || name != kStart) return;
      if (auto* p = self->animPlayer.get()) p->play(kIdle, true);
    });
    player->stop();
    player->play(kStart, false);
    d = player->duration();
  }
  if (auto* ps = effect.get()) ps->play();
  colTween_.kill();
  if (auto* col = colNode.get()) {
    col->setLocalScale(platform::Vector3::zero());
    colTween_ = platform::tween::scale(col, platform::Vector3::one(), d);
  }
  // The ending begins one start clip before the life runs out: with a life of 3 and a clip of 0.5
  // s, at 2.5 s. Without a player d is 0.
  leftTime = curLeftLifeTime - d;
  setColEnable(true);
}

void BulletPenHuoSuper::unuse() {
  // Stopped so that it does not go on scaling a view that is back in the pool.
  colTween_.kill();
  BulletDaSuan::unuse();
}

void BulletPenHuoSuper::updateFlyMove(float dt) {
  leftTime -= dt;
  if (leftTime <= 0 && !ended_) {
    ended_ = true;
    setColEnable(false);
    if (auto* player = animPlayer.get()) player->play(kEnd, false);
    if (auto* ps = effect.get()) ps->stop();
  }
  if (EntityRole* a = attacker())
    if (auto* t = transform()) {
      const float s = bornScale();
      // Mirrored, not turned.
      t->setLocalScale({a->lookFacing.x <= 0 ? -s : s, s, 1});
    }
}
