/*
 * Animates two area views that a bullet drives from outside. The saw ring clones blades from two
 * hidden templates in init and then only repositions them, each time the bullet calls
 * updatePosition. The black hole runs by itself once startRun is called: a tween carries it to its
 * spot, and its end starts a wind-up that update counts down to the blast. From there the timer
 * shrinks the collider, while the end of the blast animation switches it off.
 */
#include "combat/bullet/views/AreaViewComponents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/views/ViewRefs.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

using bullet_views::clamp01;
using bullet_views::paused;
using bullet_views::setShown;
using platform::Vector3;
namespace fields = platform::fields;

// ---- BulletDianJuAnim ---------------------------------------------------------------------------

void BulletDianJuAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "insideTemplate", insidePath_);
  fields::read(f, "outsideTemplate", outsidePath_);
}

namespace {
// A template holding the ring itself would hide the whole view and clone the ring into itself.
platform::Ptr<platform::GameObject> bladeTemplate(const platform::Component& ring, const std::string& path) {
  auto tmpl = bullet_views::resolveObject(ring, path);
  auto* t = tmpl.get();
  if (!t) return {};
  // The walk starts at the ring's own transform, so a template that is the ring's object is
  // refused as well as one of its ancestors.
  for (platform::Transform* p = ring.transform(); p; p = p->parent())
    if (p == t->transform()) {
      platform::log::warningf("BulletDianJuAnim: the blade template [{}] holds the ring itself; no blades are made", path);
      return {};
    }
  return tmpl;
}
}  // namespace

void BulletDianJuAnim::awake() {
  insideTemplate = bladeTemplate(*this, insidePath_);
  outsideTemplate = bladeTemplate(*this, outsidePath_);
  // A copied view brings no blades of its own: this copy makes its own.
  insideList.clear();
  outsideList.clear();
  // With the count back at 0, the next init makes every blade anew from index 0.
  curCount = 0;
  setShown(insideTemplate, false);
  setShown(outsideTemplate, false);
}

namespace {
platform::Ptr<platform::Transform> cloneBlade(const platform::Ptr<platform::GameObject>& tmpl) {
  auto* t = tmpl.get();
  if (!t) return {};
  platform::Transform* parent = t->transform()->parent();
  // The clone goes under the template's parent, so its local position is measured from the same
  // origin as the template's. It must be activated because awake hid the template it is copied
  // from.
  auto clone = platform::GameObject::instantiate(t, parent ? parent->gameObject() : nullptr);
  if (!clone) return {};
  clone->setActive(true);
  return platform::Ptr<platform::Transform>::from(clone->transform());
}
}  // namespace

void BulletDianJuAnim::init(int count, float r, float speed) {
  curRad = 0;
  radius = r;
  rotSpeed = speed;
  // Only the missing blades are made: a count of 3 and then 5 adds two per ring. A clone that
  // fails still takes its place as an empty handle, which place() skips, so the other blades keep
  // their index and angle.
  for (int i = curCount; i < count; ++i) {
    insideList.push_back(cloneBlade(insideTemplate));
    outsideList.push_back(cloneBlade(outsideTemplate));
  }
  // Spaced by the blades there are: a smaller count keeps them all and must not stack them.
  curCount = std::max(curCount, count);
  // Five blades stand 2π/5, about 1.257 radians, apart. With no blades the spacing is 0, which
  // avoids a division by zero.
  deltaDeg = curCount > 0 ? 2 * std::numbers::pi_v<float> / static_cast<float>(curCount) : 0;
  place();
}

void BulletDianJuAnim::updatePosition(float dt) {
  curRad += rotSpeed * dt;
  place();
}

void BulletDianJuAnim::place() {
  const float outer = radius + kOuterGap;
  for (size_t i = 0; i < insideList.size(); ++i)
    if (auto* t = insideList[i].get()) {
      const float a = curRad + static_cast<float>(i) * deltaDeg;
      t->setLocalPosition({radius * std::cos(a), radius * std::sin(a), 0});
    }
  for (size_t i = 0; i < outsideList.size(); ++i)
    if (auto* t = outsideList[i].get()) {
      // Both the turn and the index are negated, so the outer ring mirrors the inner one. With
      // four blades at ring angle 0, inner blade 1 is at 90 degrees and outer blade 1 at -90.
      const float a = -curRad - static_cast<float>(i) * deltaDeg;
      t->setLocalPosition({outer * std::cos(a), outer * std::sin(a), 0});
    }
}

// ---- BulletHeiDongAnim --------------------------------------------------------------------------

namespace {
constexpr const char* kStart = "start";
constexpr const char* kRun = "run";
constexpr const char* kBoomBefore = "boomBefore";
constexpr const char* kBoom = "boom";
}  // namespace

void BulletHeiDongAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "view", viewPath_);
  fields::read(f, "boom", boomPath_);
  fields::read(f, "col", colPath_);
}

void BulletHeiDongAnim::awake() {
  view = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, viewPath_);
  boom = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, boomPath_);
  col = bullet_views::resolveComponent<platform::physics::Collider2D>(*this, colPath_);
  if (auto* v = view.get()) {
    // Remembered before windUp and the blast overwrite the player's rate, so onEnable can put it
    // back for the next use.
    viewFps_ = v->fps;
    platform::Ptr<BulletHeiDongAnim> self = platform::Ptr<BulletHeiDongAnim>::from(this);
    v->setComplateCallback([self](const std::string& name) {
      if (auto* s = self.get()) s->onViewComplete(name);
    });
  }
}

void BulletHeiDongAnim::onEnable() {
  // A drift left from the last use must not go on moving the view.
  moveTween_.kill();
  state = 0;
  leftTime = 0;
  if (auto* v = view.get()) {
    v->stop();
    v->fps = viewFps_;
    v->transform()->setLocalEulerAngles(Vector3::zero());
  }
  if (auto* b = boom.get()) b->stop();
  setShown(boom, false);
  if (auto* c = col.get()) c->setEnabled(false);
}

void BulletHeiDongAnim::onDisable() { moveTween_.kill(); }

void BulletHeiDongAnim::startRun(Vector3 dest, float time) {
  if (auto* v = view.get()) v->play(kStart, false);
  state = 0;
  auto* t = transform();
  if (!t) return;
  platform::tween::kill(t);
  // A time of 4 drifts for 2.5 seconds; the wind-up and the blast take 0.5 each, which leaves 0.5
  // at the end.
  const float length = time - kStopBeforeEnd;
  if (length <= 0) {
    // No time to drift: it is already there and winds up at once.
    t->setPosition(dest);
    windUp();
    return;
  }
  platform::Ptr<BulletHeiDongAnim> self = platform::Ptr<BulletHeiDongAnim>::from(this);
  moveTween_ = platform::tween::move(t, dest, length);
  moveTween_.setEase(platform::tween::Ease::InOutSine).onComplete([self] {
    if (auto* s = self.get()) s->windUp();
  });
}

// Chains the view's animations: the end of "start" begins the looping "run", and the end of "boom"
// closes the blast. Other names, such as the looping ones, are ignored.
void BulletHeiDongAnim::onViewComplete(const std::string& name) {
  if (name == kStart) {
    if (auto* v = view.get()) v->play(kRun, true);
  } else if (name == kBoom) {
    state = 4;
    if (auto* c = col.get()) c->setEnabled(false);
  }
}

void BulletHeiDongAnim::windUp() {
  state = 2;
  leftTime = kWindUpTime;
  if (auto* v = view.get()) {
    v->fps = kWindUpFps;
    // This animation loops, so the countdown in update ends the wind-up, not the animation.
    v->play(kBoomBefore, true);
  }
}

void BulletHeiDongAnim::setColScale(float k) {
  if (auto* c = col.get()) c->transform()->setLocalScale(Vector3::one() * k);
}

void BulletHeiDongAnim::update(float dt) {
  if (paused()) return;
  if (state == 2) {
    leftTime -= dt;
    auto* v = view.get();
    // The angle follows the time left, from -750 degrees at 0.5 seconds through -375 at 0.25
    // towards 0, so the hole comes out of the spin upright.
    if (v) v->transform()->setLocalEulerAngles({0, 0, leftTime * kSpinDeg});
    if (leftTime > 0) return;
    if (v) {
      // The last step usually takes leftTime below 0, which would leave a small tilt; the angle is
      // set to exactly 0 for the blast.
      v->transform()->setLocalEulerAngles(Vector3::zero());
      v->fps = kBlastFps;
      v->play(kBoom, false);
    }
    setShown(boom, true);
    if (auto* b = boom.get()) b->play(kBoom, false);
    // Full size comes back before the collider is enabled, since an earlier blast may have left it
    // shrunk to nothing.
    setColScale(1);
    if (auto* c = col.get()) c->setEnabled(true);
    state = 3;
    leftTime = kBlastTime;
  } else if (state == 3) {
    leftTime -= dt;
    // The scale goes from 1 at 0.5 seconds left to 0.5 at 0.25. Below zero the clamp holds it at 0
    // until onViewComplete moves the state to 4.
    setColScale(clamp01(leftTime * 2));
  }
}

// ---- registration -------------------------------------------------------------------------------

namespace AreaViewComponents {
void registerTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::registerType<BulletDianJuAnim>("BulletDianJuAnim");
  ComponentRegistry::registerType<BulletHeiDongAnim>("BulletHeiDongAnim");
}
}  // namespace AreaViewComponents
