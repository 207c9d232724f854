/*
 * Drives the strike stages as small state machines whose children are named by prefab data. Field
 * data first supplies child paths and a few numbers, waking turns the paths into references, and
 * every enabling puts the stage back to its beginning, so a view can be used again without being
 * rebuilt. Frame updates then move a timer on and switch children and colliders as phases end,
 * except in the meteor cluster, which only hands staggered delays to its clones. The screen-corner
 * bolt builds on the plain bolt and shares one side counter among all its instances. The
 * registration at the end makes these and the other bullet view components known by name.
 */
#include "combat/bullet/views/StrikeViewComponents.h"

#include <cmath>

#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "combat/bullet/views/ViewRefs.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

using bullet_views::clamp01;
using bullet_views::paused;
using bullet_views::setShown;
using platform::Vector3;
namespace fields = platform::fields;

namespace {
// Leaves v untouched unless the member is an array of at least two entries whose first three, as
// far as present, are all numbers, so a default survives bad data. Two entries keep the old z: [1,
// 2] over (0, 3, 5) gives (1, 2, 5). Entries past the third are ignored.
void readVector3(const nlohmann::ordered_json& f, const char* name, Vector3& v) {
  const auto* m = fields::member(f, name);
  if (!m || !m->is_array() || m->size() < 2) return;
  for (size_t i = 0; i < 3 && i < m->size(); ++i)
    if (!(*m)[i].is_number()) return;
  v = {(*m)[0].get<float>(), (*m)[1].get<float>(), m->size() > 2 ? (*m)[2].get<float>() : v.z};
}

// Does nothing when the reference is empty, so a view without a hit collider runs through the same
// phases.
void setCollider(const platform::Ptr<platform::physics::Collider2D>& col, bool on) {
  if (auto* c = col.get()) c->setEnabled(on);
}
}  // namespace

// ---- BulletJiGuangAnim --------------------------------------------------------------------------

void BulletJiGuangAnim::setFields(const nlohmann::ordered_json& f) {
  // Only the paths are stored here; awake resolves them, so the fields have to be set before it
  // runs.
  fields::read(f, "preRay", preRayPath_);
  fields::read(f, "lightSprite", lightPath_);
  fields::read(f, "ray", rayPath_);
  fields::read(f, "col", colPath_);
  fields::read(f, "ps", psPath_);
}

void BulletJiGuangAnim::awake() {
  preRay = bullet_views::resolveTransform(*this, preRayPath_);
  lightSprite = bullet_views::resolveTransform(*this, lightPath_);
  ray = bullet_views::resolveTransform(*this, rayPath_);
  col = bullet_views::resolveComponent<platform::physics::Collider2D>(*this, colPath_);
  ps = bullet_views::resolveComponent<platform::render::ParticleSystem>(*this, psPath_);
  // The ray's path is resolved a second time for its renderer, because the transform carries the
  // width and the renderer the colour.
  rayRender = bullet_views::resolveComponent<platform::render::SpriteRenderer>(*this, rayPath_);
  // The prefab colour has to be taken before apply first overwrites it. The ray goes from half
  // alpha to this colour's own alpha; without a renderer white stands in.
  const platform::Color c = rayRender ? rayRender->color() : platform::Color::white();
  startColor = c;
  startColor.a = 0.5f;
  destColor = c;
  // These assignments set the same values as the field initialisers, so a scale changed before
  // awake is lost here.
  lightOriginScale = {1.5f, 6, 1};
  rayOriginScale = {0.1f, 35, 1};
  lightMaxScale = {3, 6, 1};
  rayMaxScale = {1, 35, 1};
}

// Sets the widths and the ray's colour for one strength, 0 thin and 1 full. Only x differs between
// the scale pairs, so the lengths hold: at 0.5 the ray is 0.55 wide and still 35 long, the light
// 2.25 wide and still 6 long.
void BulletJiGuangAnim::apply(float a) {
  if (auto* l = lightSprite.get()) l->setLocalScale(Vector3::lerp(lightOriginScale, lightMaxScale, a));
  if (auto* r = ray.get()) r->setLocalScale(Vector3::lerp(rayOriginScale, rayMaxScale, a));
  if (auto* r = rayRender.get()) r->setColor(platform::Color::lerp(startColor, destColor, a));
}

void BulletJiGuangAnim::onEnable() {
  setShown(preRay, true);
  setShown(lightSprite, false);
  setShown(ray, false);
  time = 0;
  state = 0;
  // Turns off a collider left on when the last use was cut short before the fade ended.
  setCollider(col, false);
  if (auto* p = ps.get()) p->play(true);
}

void BulletJiGuangAnim::update(float dt) {
  if (paused() || state == 3) return;
  time += dt;
  if (state == 0) {
    if (time < maxYujingTime) return;
    setShown(preRay, false);
    setShown(lightSprite, true);
    setShown(ray, true);
    apply(0);
    // Each phase counts from zero, so time overshot in the last frame of a phase is dropped, not
    // carried over.
    time = 0;
    state = 1;
    setCollider(col, true);
  } else if (state == 1) {
    // Eased to rise fast and then settle: halfway, at 0.03 s, the strength is already about 0.71.
    // Clamping makes the last step reach exactly full strength, which is what ends this phase.
    const float a = QFMath::sineOut(clamp01(time / maxShotTime1));
    apply(a);
    if (a >= 1) {
      time = 0;
      state = 2;
      if (auto* p = ps.get()) p->stop(true);
    }
  } else {
    // The same curve run backwards, so the ray stays wide at first and collapses at the end: after
    // 0.15 s of 0.3 it still has about 0.71 of its strength.
    const float a = QFMath::sineOut(1 - clamp01(time / maxShotTime2));
    apply(a);
    if (a <= 0) {
      time = 0;
      state = 3;
      setShown(lightSprite, false);
      setShown(ray, false);
      // The collider stays on through the flash and the whole fade, about 0.36 s, and goes off
      // only here.
      setCollider(col, false);
    }
  }
}

// ---- BulletJianZhenAnim -------------------------------------------------------------------------

void BulletJianZhenAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "view", viewPath_);
  fields::read(f, "hole", holePath_);
  fields::read(f, "col", colPath_);
  readVector3(f, "startPos", startPos);
}

void BulletJianZhenAnim::awake() {
  view = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, viewPath_);
  hole = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, holePath_);
  col = bullet_views::resolveComponent<platform::physics::Collider2D>(*this, colPath_);
  if (auto* h = hole.get()) {
    // The authored offset must be read once, before onEnable starts moving the portal; read later
    // it would already include startPos.
    holeOffset = h->transform()->localPosition();
    platform::Ptr<SpriteSheetPlayer> portal = hole;
    h->setComplateCallback([portal](const std::string&) {
      if (auto* p = portal.get()) p->stop();
    });
  }
  if (auto* v = view.get()) {
    platform::Ptr<BulletJianZhenAnim> self = platform::Ptr<BulletJianZhenAnim>::from(this);
    // The fall is started by the end of the "start" animation, not by a timer, so without a view
    // player the state stays 0 and the collider stays off. The ends of "fly" and "end" are
    // ignored. The callback keeps a Ptr and checks it at each call, not a raw pointer.
    v->setComplateCallback([self](const std::string& name) {
      auto* s = self.get();
      if (!s || name != "start") return;
      if (auto* p = s->view.get()) p->play("fly", false);
      s->state = 1;
    });
  }
}

void BulletJianZhenAnim::onEnable() {
  auto* v = view.get();
  auto* h = hole.get();
  if (v) v->stop();
  if (h) h->stop();
  if (v) v->play("start", false);
  if (h) h->play("normal", false);
  setCollider(col, false);
  if (v) v->transform()->setLocalPosition(startPos);
  // Shifts the portal by the same start position as the sword, keeping their authored distance.
  if (h) h->transform()->setLocalPosition(startPos + holeOffset);
  leftFlyTime = flyTime;
  state = 0;
}

void BulletJianZhenAnim::update(float dt) {
  if (paused() || state != 1) return;
  // The sword speeds up towards the local origin: from a height of 3, with half of the 0.3 s gone,
  // it is still about 2.12 up.
  leftFlyTime -= dt;
  if (auto* v = view.get())
    v->transform()->setLocalPosition(Vector3::lerp(startPos, Vector3::zero(), QFMath::sineIn(1 - clamp01(leftFlyTime / flyTime))));
  if (leftFlyTime > 0) return;
  state = 2;
  if (auto* v = view.get()) v->play("end", false);
  // Nothing here turns the collider off again after landing; the next enabling does.
  setCollider(col, true);
}

// ---- BulletLeiFaAnim ----------------------------------------------------------------------------

void BulletLeiFaAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "yunShi", yunShiPath_);
  fields::read(f, "ken", kenPath_);
  fields::read(f, "col", colPath_);
  fields::read(f, "ps", psPath_);
  readVector3(f, "startScale", startScale);
  readVector3(f, "endScale", endScale);
  fields::read(f, "startDelay", startDelay);
}

void BulletLeiFaAnim::awake() {
  yunShi = bullet_views::resolveTransform(*this, yunShiPath_);
  ken = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, kenPath_);
  col = bullet_views::resolveComponent<platform::physics::Collider2D>(*this, colPath_);
  ps = bullet_views::resolveObject(*this, psPath_);
}

// Sets the running countdown as well as the stored delay, so it works after enabling and also
// holds for later uses. Call it while the thunder gathers: leftTime is shared by all phases, and a
// later call would change the fall or the burn.
void BulletLeiFaAnim::setDelayTime(float t) {
  startDelay = t;
  leftTime = t;
}

void BulletLeiFaAnim::onEnable() {
  leftTime = startDelay;
  if (auto* y = yunShi.get()) y->setLocalPosition(startPos);
  setShown(ken, false);
  // A growth tween left from the last use would go on writing the collider's scale after it is
  // zeroed below, so it is killed first.
  colTween_.kill();
  setCollider(col, false);
  if (auto* c = col.get()) c->transform()->setLocalScale(Vector3::zero());
  setShown(ps, false);
  state = 0;
}

void BulletLeiFaAnim::update(float dt) {
  if (paused() || state == 3) return;
  leftTime -= dt;
  if (state == 0) {
    // Runs from startScale to endScale as the countdown falls: with the defaults, 0.1 s left of
    // 0.2 gives an x scale of 2. A delay of zero takes endScale at once and avoids the division.
    if (auto* y = yunShi.get())
      y->setLocalScale(Vector3::lerp(endScale, startScale, startDelay > 0 ? clamp01(leftTime / startDelay) : 0));
    if (leftTime > 0) return;
    leftTime = dropTime;
    state = 1;
  } else if (state == 1) {
    if (auto* y = yunShi.get())
      y->setLocalPosition(Vector3::lerp(startPos, Vector3::zero(), QFMath::sineIn(1 - clamp01(leftTime / dropTime))));
    if (leftTime > 0) return;
    bullet_views::showCrater(ken);
    setCollider(col, true);
    // The hit area spreads from nothing to full size over the burn, so targets near the edge are
    // reached later than those at the centre.
    if (auto* c = col.get()) {
      c->transform()->setLocalScale(Vector3::zero());
      colTween_ = platform::tween::scale(c->transform(), Vector3::one(), kBurnTime);
    }
    setShown(ps, true);
    leftTime = kBurnTime;
    state = 2;
  } else if (leftTime <= 0) {
    // Only the collider goes off; the crater and the particle object stay shown until the next
    // enabling.
    setCollider(col, false);
    state = 3;
  }
}

// ---- BulletShanDianAnim -------------------------------------------------------------------------

void BulletShanDianAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "view", viewPath_);
  fields::read(f, "bottom", bottomPath_);
  fields::read(f, "top", topPath_);
  fields::read(f, "root", rootPath_);
  // Read into a separate member because leftShanDianTime itself is counted down and must be
  // refilled at each use.
  fields::read(f, "leftShanDianTime", shanDianLife_);
}

void BulletShanDianAnim::awake() {
  view = bullet_views::resolveObject(*this, viewPath_);
  bottom = bullet_views::resolveComponent<platform::render::SpriteRenderer>(*this, bottomPath_);
  top = bullet_views::resolveComponent<platform::render::SpriteRenderer>(*this, topPath_);
  root = bullet_views::resolveTransform(*this, rootPath_);
  farPos = {0, distance, 0};
}

void BulletShanDianAnim::onEnable() {
  setShown(view, false);
  if (auto* r = root.get()) {
    r->setLocalPosition(farPos);
    r->gameObject()->setActive(true);
  }
  leftTime = shanDianTime;
  // The life includes the drop: with the default 0.3 s and a drop of 0.15 s, the bolt stands on
  // the spot for about 0.15 s.
  leftShanDianTime = shanDianLife_;
  leftBottomFlipTime = QFMath::random(0.08f, 0.16f);
  leftTopFlipTime = QFMath::random(0.12f, 0.2f);
}

// Not held by the pause: the bolt falls and flickers while the battle stands still.
void BulletShanDianAnim::update(float dt) {
  // Once the life has run out, nothing moves or flips until the next enabling.
  if (leftShanDianTime <= 0) return;
  leftShanDianTime -= dt;
  if (leftShanDianTime <= 0) {
    setShown(root, false);
    setShown(view, false);
    return;
  }
  if (leftTime > 0) {
    leftTime -= dt;
    // Falls at an even speed: with 0.05 s left of 0.15, a farPos 10 high gives a height of about
    // 3.3. An overshot timer lands exactly on the origin.
    if (auto* r = root.get()) r->setLocalPosition(leftTime > 0 ? Vector3::lerp(Vector3::zero(), farPos, leftTime / shanDianTime) : Vector3::zero());
    if (leftTime <= 0) setShown(view, true);
  }
  // The two sprites flip on separate random timers, so their mirroring does not run in step. A
  // timer is drawn anew after each flip, giving at most one flip per frame however long the frame
  // was.
  leftBottomFlipTime -= dt;
  if (leftBottomFlipTime <= 0) {
    if (auto* b = bottom.get()) b->setFlipX(!b->flipX());
    leftBottomFlipTime = QFMath::random(0.08f, 0.16f);
  }
  leftTopFlipTime -= dt;
  if (leftTopFlipTime <= 0) {
    if (auto* t = top.get()) t->setFlipX(!t->flipX());
    leftTopFlipTime = QFMath::random(0.12f, 0.2f);
  }
}

// ---- BulletShanDianSuperAnim --------------------------------------------------------------------

int BulletShanDianSuperAnim::sideIndex = 0;
namespace {
// The initialiser runs the registration at static initialisation; the hook puts the alternation
// back to its beginning.
const int kSideReset = platform::registerResetHook("BulletShanDianSuperAnim.sideIndex", [] { BulletShanDianSuperAnim::sideIndex = 0; });
}  // namespace

void BulletShanDianSuperAnim::setFields(const nlohmann::ordered_json& f) {
  BulletShanDianAnim::setFields(f);
  fields::read(f, "effect", effectPath_);
}

void BulletShanDianSuperAnim::awake() {
  BulletShanDianAnim::awake();
  effect = bullet_views::resolveObject(*this, effectPath_);
}

void BulletShanDianSuperAnim::onEnable() {
  BulletShanDianAnim::onEnable();
  setShown(effect, false);
}

// Re-arms the placement, so each use after a disabling takes its own side and corner.
void BulletShanDianSuperAnim::onDisable() { resetPos = false; }

// The base step runs first, so the effect follows the view's state of this same frame. The corner
// is worked out here and not in onEnable, so a position given to the object between enabling and
// its first update is taken into account.
void BulletShanDianSuperAnim::update(float dt) {
  BulletShanDianAnim::update(dt);
  if (auto* v = view.get()) setShown(effect, v->activeSelf());
  if (resetPos) return;
  // Once per use, after the rest of its first frame.
  resetPos = true;
  // The counter is raised before it is used, so after a reset the first bolt comes from the right
  // and the second from the left.
  sideIndex = (sideIndex + 1) % 2;
  const Vector3 own = transform()->position();
  const platform::Rect& screen = GameMap::screenRect;
  // Stored as an offset from the bolt's spot, since the base update interpolates from farPos to
  // the origin. With a screen from x -5 to 5, its top at 8 and the bolt at (1, 2), the right side
  // gives (4, 9) and the left (-6, 9).
  farPos = {(sideIndex == 1 ? screen.xMax() : screen.xMin()) - own.x, screen.yMax() + kAboveTop - own.y, farPos.z};
  if (auto* r = root.get()) {
    // Turns the root's up axis towards the starting point, so the bolt lies along its path. A zero
    // offset has no direction and is skipped.
    if (farPos.sqrMagnitude() > 0) r->setUp(farPos.normalized());
    r->setLocalPosition(farPos);
  }
}

// ---- BulletShengShuiAnim ------------------------------------------------------------------------

void BulletShengShuiAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "dropSprite", dropPath_);
  fields::read(f, "circleSprite", circlePath_);
  fields::read(f, "dropTime", dropTime);
}

void BulletShengShuiAnim::awake() {
  dropSprite = bullet_views::resolveTransform(*this, dropPath_);
  circleSprite = bullet_views::resolveTransform(*this, circlePath_);
}

void BulletShengShuiAnim::onEnable() {
  // x is drawn between -2.5 and 2.5 around the pool, at a fixed height of 5.
  startPos = {QFMath::random(0.0f, 1.0f) * kDropSpread - kDropSpread / 2, kDropHeight};
  leftDropTime = dropTime;
  if (auto* d = dropSprite.get()) {
    d->gameObject()->setActive(true);
    d->setLocalPosition({startPos.x, startPos.y, 0});
  }
  setShown(circleSprite, false);
}

void BulletShengShuiAnim::update(float dt) {
  if (paused() || leftDropTime <= 0) return;
  leftDropTime -= dt;
  const float k = dropTime > 0 ? clamp01(leftDropTime / dropTime) : 0;
  // Both coordinates shrink by the same factor, so the drop falls in a straight slanted line: from
  // (2, 5), at half time, it is at (1, 2.5).
  if (auto* d = dropSprite.get()) d->setLocalPosition({startPos.x * k, startPos.y * k, 0});
  if (leftDropTime > 0) return;
  setShown(dropSprite, false);
  setShown(circleSprite, true);
}

// ---- BulletYunShiAnim ---------------------------------------------------------------------------

void BulletYunShiAnim::setFields(const nlohmann::ordered_json& f) { fields::read(f, "smallYunShi", smallPath_); }

void BulletYunShiAnim::awake() {
  smallYunShi = bullet_views::resolveObject(*this, smallPath_);
  // Leaves an empty list when there is no usable template, and onEnable then has nothing to start.
  list.clear();
  auto* tmpl = smallYunShi.get();
  if (!tmpl) return;
  // A template holding this component would clone itself without end.
  for (platform::Transform* t = transform(); t; t = t->parent())
    if (t == tmpl->transform()) {
      platform::log::warning("BulletYunShiAnim: the meteor template holds the cluster itself; no meteors are made");
      smallYunShi = {};
      return;
    }
  platform::Transform* parent = tmpl->transform()->parent();
  for (int k = 0; k < kCount; ++k) {
    auto clone = platform::GameObject::instantiate(tmpl, parent ? parent->gameObject() : nullptr);
    if (!clone) continue;
    // Steps of 72 degrees put five points on a full circle: the first lies at (0, 0.8), the next
    // about 0.76 to the side and 0.25 up.
    const platform::Vector2 at = QFMath::rotateDeg(platform::Vector2::up(), 72.0f * static_cast<float>(k)) * kRadius;
    clone->transform()->setLocalPosition({at.x, at.y, 0});
    if (auto* s = clone->getComponent<BulletYunShiAnim_small>()) list.push_back(platform::Ptr<BulletYunShiAnim_small>::from(s));
  }
  // The template is switched off only after the cloning, so that it does not fall as a sixth
  // meteor.
  tmpl->setActive(false);
}

// Shuffles which meteor gets which delay; the delays themselves are fixed at 0, 0.2, 0.4, 0.6 and
// 0.8 s. Each meteor is activated before it gets its delay, the order its class asks for.
void BulletYunShiAnim::onEnable() {
  Tools::shuffle(list);
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* s = list[i].get()) {
      s->gameObject()->setActive(true);
      s->setDelayTime(kStep * static_cast<float>(i));
    }
}

// ---- registration -------------------------------------------------------------------------------

namespace BulletViewComponents {
// The strings are the names prefabs use, so renaming a class must not change them. BulletSpinAnim
// is left out because it is only a base with a protected constructor.
void registerTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::registerType<BulletAlphaAnim>("BulletAlphaAnim");
  ComponentRegistry::registerType<BulletAnim_ChanYing>("BulletAnim_ChanYing");
  ComponentRegistry::registerType<BulletAnim_RandomSprite>("BulletAnim_RandomSprite");
  ComponentRegistry::registerType<BulletBianZiAnim>("BulletBianZiAnim");
  ComponentRegistry::registerType<BulletChiLunAnim>("BulletChiLunAnim");
  ComponentRegistry::registerType<BulletDaSuanAnim>("BulletDaSuanAnim");
  ComponentRegistry::registerType<BulletFullAnim>("BulletFullAnim");
  ComponentRegistry::registerType<BulletFuTouAnim>("BulletFuTouAnim");
  ComponentRegistry::registerType<BulletYunShiAnim_big>("BulletYunShiAnim_big");
  ComponentRegistry::registerType<BulletYunShiAnim_small>("BulletYunShiAnim_small");
  ComponentRegistry::registerType<BulletJiGuangAnim>("BulletJiGuangAnim");
  ComponentRegistry::registerType<BulletJianZhenAnim>("BulletJianZhenAnim");
  ComponentRegistry::registerType<BulletLeiFaAnim>("BulletLeiFaAnim");
  ComponentRegistry::registerType<BulletShanDianAnim>("BulletShanDianAnim");
  ComponentRegistry::registerType<BulletShanDianSuperAnim>("BulletShanDianSuperAnim");
  ComponentRegistry::registerType<BulletShengShuiAnim>("BulletShengShuiAnim");
  ComponentRegistry::registerType<BulletYunShiAnim>("BulletYunShiAnim");
}
}  // namespace BulletViewComponents
