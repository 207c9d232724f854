/*
 * Runs two attacks that do not fly: a beam swept over an arc while a figure stands in for the
 * hero, and a lightning strike that hands on to a further one. The beam is a state machine driven
 * from two sides: the figure's finished clips carry it through entry and exit, while updateMove's
 * clock ends the sweeping and the final wait. The hero's override animation is borrowed until the
 * exit or unuse. A follow-up lightning link needs its count, target and found flag set before
 * start.
 */
#include "combat/bullet/BeamBullets.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/core/QFMath.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

constexpr const char* kHide = "hide";
constexpr const char* kShow = "show";
constexpr const char* kLoopStart = "loop_start";
constexpr const char* kLoop = "loop";
constexpr const char* kAlpha = "alpha";

// The first object of that name below the view (so the beam can sit inside its glow), or null.
platform::Transform* childOf(platform::GameObject* view, const char* name) {
  platform::GameObject* child = view ? ObjExtentions::FindChild(view, name) : nullptr;
  return child ? child->transform() : nullptr;
}

}  // namespace

// ---- BulletRay ----

Hero* BulletRay::hero() const { return dynamic_cast<Hero*>(attacker()); }

void BulletRay::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  // Cleared before the lookups, so a view that lacks one of these children leaves a null pointer,
  // which the later steps test for, and not one from an earlier view.
  colNode = {};
  view1 = view2 = {};
  startEffect = endEffect = {};
  heroAnimPlayer = {};
  effects.clear();
  fx_smoke02.clear();
  auto* view = gameObject.get();
  if (!view) return;
  if (auto* t = childOf(view, "col")) {
    colNode = platform::Ptr<platform::Transform>::from(t);
    t->setLocalPosition({0, ray_radius, 0});
  }
  if (auto* t = childOf(view, "View")) view1 = platform::Ptr<platform::GameObject>::from(t->gameObject());
  if (auto* t = childOf(view, "View2")) view2 = platform::Ptr<platform::GameObject>::from(t->gameObject());
  if (auto* t = childOf(view, "fx_begain_glow")) startEffect = platform::Ptr<platform::Transform>::from(t);
  if (auto* t = childOf(view, "fx_end_glow")) endEffect = platform::Ptr<platform::Transform>::from(t);
  if (auto* t = childOf(view, "heroView")) {
    heroAnimPlayer = platform::Ptr<SpriteSheetPlayer>::from(t->gameObject()->getComponent<SpriteSheetPlayer>());
    if (auto* player = heroAnimPlayer.get()) {
      // The callback holds the bullet weakly: a clip that ends after the bullet is gone does
      // nothing, and the player does not keep it alive.
      std::weak_ptr<EntityBase> weak = weak_from_this();
      player->setComplateCallback([weak](const std::string& name) {
        if (auto self = std::static_pointer_cast<BulletRay>(weak.lock())) self->onFigureAnimComplete(name);
      });
    }
  }
  for (auto* ps : view->getComponentsInChildren<platform::render::ParticleSystem>(true))
    effects.push_back(platform::Ptr<platform::render::ParticleSystem>::from(ps));
  if (auto* t = childOf(view, "fx_smoke02"))
    for (auto* ps : t->gameObject()->getComponentsInChildren<platform::render::ParticleSystem>(true))
      fx_smoke02.push_back(platform::Ptr<platform::render::ParticleSystem>::from(ps));
}

void BulletRay::onInit() {
  EntityBullet::onInit();
  SpriteSheetPlayer* figure = heroAnimPlayer.get();
  if (figure) {
    figure->stop();
    hideTime = figure->getAnimDuration(kHide);
    showTime = figure->getAnimDuration(kShow);
  } else {
    hideTime = showTime = 0;
  }
  EntityShooter* s = shooter();
  const int n = s ? s->getBulletCount() : 0;
  // After the base onInit this is the time of one sweep. It is stretched to hold all sweeps, hide
  // and show twice each, and 0.5 s for state 3: a life of 1, 3 bullets and clips of 0.25 s give 3
  // + 1 + 0.5 = 4.5 s.
  const float life = curLeftLifeTime;
  eachDeltaTime = life;
  moveTime = life * static_cast<float>(n);
  curLeftLifeTime = life * static_cast<float>(n) + 2 * (hideTime + showTime) + 0.5f;
  state = 0;
  curTime = 0;
  Hero* h = hero();
  heroView = h ? h->viewObject : platform::Ptr<platform::GameObject>{};
  if (figure) {
    figure->gameObject()->setActive(true);
    figure->play(kHide, false);
  }
  if (h) {
    h->overrideAnim = kAlpha;
    h->leftInvincibleTime = std::max(h->leftInvincibleTime, curLeftLifeTime);
  }
  if (auto* t = transform())
    for (auto& p : fx_smoke02)
      if (auto* ps = p.get()) ps->transform()->setLocalScale(t->localScale());
  setEffectsOn(false);
}

// Switches the collider together with the views and particles, so the beam hits only while it is
// shown, which is during state 1.
void BulletRay::setEffectsOn(bool on) {
  if (auto* v = view1.get()) v->setActive(on);
  if (auto* v = view2.get()) v->setActive(on);
  setColEnable(on);
  for (auto& p : effects) {
    auto* ps = p.get();
    if (!ps) continue;
    if (on)
      ps->play(false);
    else
      ps->stop(false);
  }
}

void BulletRay::clearHeroOverride() {
  // Only the beam's own override: another source may have set a look of its own meanwhile.
  if (Hero* h = hero(); h && h->overrideAnim == kAlpha) h->overrideAnim.clear();
}

// Hide and show each play twice, so the state tells the two passes apart. On the way in they lift
// the beam and start the sweep; on the way out they bring the figure to the hero's place and then
// give the hero back his own animations.
void BulletRay::onFigureAnimComplete(const std::string& name) {
  if (isDead) return;
  SpriteSheetPlayer* figure = heroAnimPlayer.get();
  if (!figure) return;
  auto* t = transform();
  if (state == 0 && name == kHide) {
    if (t) t->setLocalPosition({0, fly_height, 0});
    figure->transform()->setLocalPosition({0, 0.5f, 0});
    figure->play(kShow, false);
  } else if (state == 0 && name == kShow) {
    state = 1;
    curTime = 0;
    setEffectsOn(true);
    updateMove(0);
    figure->play(kLoopStart, kLoop, true);
  } else if (state == 2 && name == kHide) {
    if (auto* hv = heroView.get()) figure->transform()->setLocalPosition(hv->transform()->localPosition());
    if (t) t->setLocalPosition(platform::Vector3::zero());
    figure->play(kShow, false);
  } else if (state == 2 && name == kShow) {
    state = 3;
    curTime = 0;
    clearHeroOverride();
    figure->gameObject()->setActive(false);
  }
}

void BulletRay::updateMove(float dt) {
  if (isDead) return;
  curTime += dt;
  if (state == 1) {
    // The same test as curTime / moveTime >= 1, without dividing by a volley of none.
    if (curTime >= moveTime) {
      state = 2;
      setEffectsOn(false);
      if (auto* figure = heroAnimPlayer.get()) figure->play(kHide, false);
    }
    const float e = eachDeltaTime;
    if (e > 0) {
      // Even sweeps run f from 0 to 1 and odd ones from 1 to 0, so the beam swings back without a
      // jump. With e = 2 and curTime = 2.5, a is 0.5, k is 1 and f is 0.75.
      const float a = std::fmod(curTime, e);
      const int k = static_cast<int>(std::floor(curTime / e));
      const float f = k % 2 == 0 ? a / e : 1 - a / e;
      const float deg = std::lerp(start_deg, end_deg, QFMath::sineInOut(std::clamp(f, 0.0f, 1.0f)));
      const float theta = deg * platform::kPi / 180;
      // Divided by the born scale so that the radius is ray_radius again once the view is scaled.
      // At scale 1 the end runs from about (-7.5, 0) through (0, -2) to (7.5, 0).
      const float s = ray_radius / bornScale();
      const platform::Vector3 end{s * std::sin(theta), s * std::cos(theta) + s - fly_height, 0};
      if (auto* col = colNode.get()) col->setLocalPosition(end);
      auto* t = transform();
      const platform::Vector3 along = t ? t->transformDirection(end) : end;
      if (along.sqrMagnitude() > 0) {
        if (auto* g = startEffect.get()) g->setRight(along);
        if (auto* g = endEffect.get()) g->setRight(along);
      }
    }
  } else if (state == 3) {
    if (curTime >= effect_time) {
      state = 4;
      clearHeroOverride();
    }
  }
  if (auto* figure = heroAnimPlayer.get())
    if (auto* hv = heroView.get()) {
      // The figure sits below the scaled bullet, so the hero's scale is divided by the bullet's:
      // hero 1 and bullet 2 give 0.5, and both look the same size.
      const platform::Vector3 hs = hv->transform()->localScale();
      const float b = bornScale();
      if (b != 0) figure->transform()->setLocalScale({hs.x / b, hs.y / b, hs.z / b});
    }
}

void BulletRay::unuse() {
  EntityBullet::unuse();
  // No branch of updateMove or onFigureAnimComplete answers to 8. The override is released below
  // as well, for a beam that ends before state 3.
  state = 8;
  if (auto* col = colNode.get()) col->setLocalPosition(platform::Vector3::zero());
  setEffectsOn(false);
  clearHeroOverride();
  heroView = {};
}

// ---- BulletRaySuper ----

void BulletRaySuper::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  col = {};
  if (auto* t = childOf(gameObject.get(), "col")) col = platform::Ptr<platform::Transform>::from(t);
}

void BulletRaySuper::start() {
  EntityBullet::start();
  // A first link picks its target here; a later one comes with bFind set and keeps its own.
  // updateMove(0) then puts the hit area there without using up time.
  chooseTarget();
  updateMove(0);
  leftFenLieTime = kStartedFenLieTime;
}

void BulletRaySuper::chooseTarget() {
  if (bFind) return;
  bFind = true;
  GameManager* gm = GameManager::Inst;
  EntityRole* a = attacker();
  if (gm && a) {
    platform::Transform* point = a->getShotPoint();
    const platform::Vector3 from = point ? point->position() : a->positionV3();
    gm->findNearestMonster(platform::Vector2{from.x, from.y}, randomRange, 1, shotTargets, nullptr, false);
    if (!shotTargets.empty()) {
      target = shotTargets[0]->positionV3();
      return;
    }
  }
  // With no monster in reach, or no battle or attacker, it strikes a random point randomRange away
  // from the bullet.
  const platform::Vector2 p = position() + QFMath::randomOnUnitCircle() * randomRange;
  target = {p.x, p.y, 0};
}

void BulletRaySuper::updateMove(float dt) {
  if (isDead) return;
  if (auto* c = col.get()) c->setPosition(target);
  updateChain(dt);
}

void BulletRaySuper::updateChain(float dt) {
  if (bulletCount <= 0 || leftFenLieTime <= 0) return;
  leftFenLieTime -= dt;
  if (leftFenLieTime > 0) return;
  // Counted down before it is handed on: a first link with 3 passes on 2, then 1, then 0, which
  // makes four strikes as long as monsters are found.
  --bulletCount;
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  // This link's own hits are left out; an earlier link's may be struck again.
  triggered.fill(gm->_tempSet);
  gm->findNearestMonster(platform::Vector2{target.x, target.y}, randomRange, 1, shotTargets, &gm->_tempSet, false);
  if (shotTargets.empty()) return;
  const platform::Vector3 next = shotTargets[0]->positionV3();
  auto link = std::dynamic_pointer_cast<BulletRaySuper>(spawn(bulletId, bulletTemplateData, BulletDataResetMode::FromTemplate));
  if (!link) return;
  // All of this must come before start, which would otherwise choose another target. The new link
  // is born where this one struck, so the chain runs on from there.
  link->setBornPosition({target.x, target.y});
  link->bulletCount = bulletCount;
  link->target = next;
  link->bFind = true;
  link->start();
}

void BulletRaySuper::unuse() {
  EntityBullet::unuse();
  bFind = false;
  // A pooled link starts afresh: no links left over from its last use.
  bulletCount = 0;
  leftFenLieTime = kCreatedFenLieTime;
}
