/*
 * Steps a ray through a repeating cycle and draws its beams. Boss_03_Ray_Anim moves an end point,
 * by a tween while aiming and from its own rotation while sweeping, and each Boss_03_Ray_Line
 * stretches a sprite to its end point every frame. nextState starts a step, the tween's completion
 * calls moveEnd, and update counts down the rest before calling nextState again. The cycle runs
 * only while a target is set. Paths have to be read by setFields before awake looks up the parts.
 */
#include "combat/boss/Boss_03_Ray.h"

#include <cmath>

#include "battle/controller/GameManager.h"
#include "framework/core/Tools3D.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace {
namespace tw = platform::tween;
using platform::Ptr;
using platform::Transform;
using platform::Vector3;
using Ease = platform::tween::Ease;

// A part below the component's own object, else below the view's root (the end point and the
// beams' ends lie beside the ray's turning transform, not under it).
Transform* findPart(const platform::Component& c, const std::string& path) {
  Transform* t = c.transform();
  if (path.empty() || !t) return nullptr;
  if (path == ".") return t;
  // The component's own children win over a part of the same path elsewhere in the view.
  if (Transform* own = t->find(path)) return own;
  Transform* root = t;
  while (root->parent()) root = root->parent();
  return root->find(path);
}

template <class T>
Ptr<T> componentAt(const platform::Component& c, const std::string& path) {
  Transform* t = findPart(c, path);
  return Ptr<T>::from(t ? t->gameObject()->getComponent<T>() : nullptr);
}
}  // namespace

// ---- Boss_03_Ray_Line ---------------------------------------------------------------------------

void Boss_03_Ray_Line::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "render", renderPath_);
  platform::fields::read(f, "endPos", endPath_);
  platform::fields::read(f, "effect", effectPath_);
  platform::fields::read(f, "curWidth", curWidth);
  platform::fields::read(f, "isBig", isBig);
  std::string big, small;
  if (platform::fields::read(f, "spriteBig", big)) spriteBig = platform::render::findSprite(big);
  if (platform::fields::read(f, "spriteSmall", small)) spriteSmall = platform::render::findSprite(small);
}

// The beam starts hidden and without its effect until startMove. setState takes the width from
// isBig, so the loaded flag decides the first look.
void Boss_03_Ray_Line::awake() {
  if (!render) render = componentAt<platform::render::SpriteRenderer>(*this, renderPath_);
  if (!endPos) endPos = Ptr<Transform>::from(findPart(*this, endPath_));
  if (!effect) effect = componentAt<platform::render::ParticleSystem>(*this, effectPath_);
  tran_render = Ptr<Transform>::from(render ? render->transform() : nullptr);
  if (auto* e = effect.get()) e->stop();
  if (auto* r = render.get()) r->gameObject()->setActive(false);
  setState(isBig);
}

void Boss_03_Ray_Line::setState(bool big) {
  isBig = big;
  curWidth = big ? kBigWidth : kSmallWidth;
  if (auto* r = render.get()) {
    // A sprite that was not found leaves the current one in place; only the width changes then.
    const auto& s = big ? spriteBig : spriteSmall;
    if (s) r->setSprite(s);
  }
}

void Boss_03_Ray_Line::switchState() {
  setState(!isBig);
  leftTime = kFlickerTime;
}

void Boss_03_Ray_Line::startMove() {
  if (auto* e = effect.get()) e->play(true);
  if (auto* r = render.get()) r->gameObject()->setActive(true);
  setState(!isBig);
  leftTime = kFlickerTime;
}

// Hides the sprite's object and stops the effect but leaves width and timer alone; startMove sets
// both afresh.
void Boss_03_Ray_Line::endMove() {
  if (auto* e = effect.get()) e->stop(true);
  if (auto* r = render.get()) r->gameObject()->setActive(false);
}

void Boss_03_Ray_Line::update(float dt) {
  if (auto* end = endPos.get()) {
    const Vector3 from = transform()->position();
    const Vector3 to = end->position();
    // The sprite is 0.03 longer than the scaled distance at either end: a distance of 2 gives
    // height 0.56 and offset 0.25, so a sprite drawn from its centre runs from -0.03 to 0.53.
    const float height = 0.25f * Vector3::distance(from, to) + 0.06f;
    if (auto* r = render.get()) r->setSize({curWidth, height});
    if (auto* t = tran_render.get()) t->setLocalPosition({0, height / 2 - 0.03f, 0});
    const Vector3 d = to - from;
    // With both ends at the same place there is no direction, so the beam keeps its last angle.
    if (d.x != 0 || d.y != 0) transform()->setEulerAngles({0, 0, Tools3D::worldDirToRotation({d.x, d.y})});
  }
  leftTime -= dt;
  if (leftTime <= 0) {
    setState(!isBig);
    // Set anew rather than added to, so a long frame of 0.25 s toggles the beam once, not twice.
    leftTime = kFlickerTime;
  }
}

// ---- Boss_03_Ray_Anim ---------------------------------------------------------------------------

void Boss_03_Ray_Anim::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "endNode", endPath_);
  platform::fields::read(f, "leftLine", leftPath_);
  platform::fields::read(f, "rightLine", rightPath_);
  platform::fields::read(f, "end_col", colPath_);
}

void Boss_03_Ray_Anim::awake() {
  if (!endNode) endNode = Ptr<Transform>::from(findPart(*this, endPath_));
  if (!leftLine) leftLine = componentAt<Boss_03_Ray_Line>(*this, leftPath_);
  if (!rightLine) rightLine = componentAt<Boss_03_Ray_Line>(*this, rightPath_);
  if (!end_col) end_col = componentAt<platform::physics::Collider2D>(*this, colPath_);
  // Without a collider at its own path, the one on the end point itself is used.
  if (!end_col && endNode) end_col = Ptr<platform::physics::Collider2D>::from(endNode->gameObject()->getComponent<platform::physics::Collider2D>());
  if (auto* c = end_col.get()) c->setEnabled(false);
  // Does nothing unless a target is already set.
  nextState();
}

// Ends both the aim's tween on endNode and the sweep's tween on this object. setTarget calls it
// too, so that the old step's completion cannot cut the new cycle short.
void Boss_03_Ray_Anim::onDisable() {
  if (auto* e = endNode.get()) tw::kill(e);
  tw::kill(transform());
}

void Boss_03_Ray_Anim::setTarget(Transform* t) {
  // A new target starts a new cycle in place of the running step; none lets that step finish.
  if (t) onDisable();
  target = Ptr<Transform>::from(t);
  state = -1;
  // Off at once even when the running step is left to finish; with a new target nextState turns it
  // on again.
  if (auto* c = end_col.get()) c->setEnabled(false);
  nextState();
}

// Moves on from -1 or 2 to the aim, from 0 to the first sweep and from 1 to the sweep back. With
// the 0.5 s delays the aim takes about 1.6 s and each sweep about 2.9 s, so a full cycle with its
// three rests lasts about 13.3 s. The collider and the beams are on during the delay as well.
void Boss_03_Ray_Anim::nextState() {
  auto* t = target.get();
  if (!t) return;
  if (auto* c = end_col.get()) c->setEnabled(true);
  isShooting = true;
  const int s = state;
  state = s >= 2 ? 0 : s + 1;
  if (s == 0) {
    sweep(-kSweepDegrees, kSweepDegrees);
  } else if (s == 1) {
    sweep(kSweepDegrees, -kSweepDegrees);
  } else if (auto* end = endNode.get()) {
    // The direction is taken once, so the ray does not follow a hero who moves after this point.
    const Vector3 d3 = t->position() - transform()->position();
    platform::Vector2 d{d3.x, d3.y};
    // A hero exactly on the ray's origin gives no direction to normalize; the ray then points
    // straight down.
    d = d.sqrMagnitude() > 0 ? d.normalized() : platform::Vector2{0, -1};
    const Vector3 dir{d.x, d.y, 0};
    // A world direction is used as a local position, so the end point's parent must not be turned.
    // The way from 1.36 to 3 at speed 1.5 takes about 1.09 s.
    end->setLocalPosition(dir * near_distance);
    tw::localMove(end, dir * far_distance, std::fabs(far_distance - near_distance) / move_speed)
        .setDelay(pre_time)
        .setEase(Ease::InOutSine)
        .onComplete([s = self()] {
          if (auto* a = s.get()) a->moveEnd();
        });
  }
  for (auto* line : {leftLine.get(), rightLine.get()})
    if (line) line->startMove();
}

// The start angle is set at once and held through the delay, so the end point jumps to the edge of
// the arc and waits there before it moves.
void Boss_03_Ray_Anim::sweep(float from, float to) {
  transform()->setLocalEulerAngles({0, 0, from});
  tw::localRotate(transform(), {0, 0, to}, rotTime).setDelay(pre_time).setEase(Ease::InOutSine).onComplete([s = self()] {
    if (auto* a = s.get()) a->moveEnd();
  });
}

// The rest is counted from here, by update, and the end point does no harm during it because its
// collider is off.
void Boss_03_Ray_Anim::moveEnd() {
  isShooting = false;
  leftTime = stay_time;
  if (auto* c = end_col.get()) c->setEnabled(false);
  for (auto* line : {leftLine.get(), rightLine.get()})
    if (line) line->endMove();
}

void Boss_03_Ray_Anim::update(float dt) {
  // The rest does not run down while the battle is paused.
  if (!target || GameManager::isPause()) return;
  if (!isShooting) {
    leftTime -= dt;
    if (leftTime <= 0) nextState();
    return;
  }
  // Only the sweeps place the end point here; in the aim its own tween does. At angle 0 it is
  // 2.375 straight below, at 36 degrees about 1.4 to the side and 1.92 below. It must not be a
  // child of this turning object, or the rotation would count twice.
  if (state == 1 || state == 2)
    if (auto* e = endNode.get()) e->setLocalPosition(-transform()->up() * radius);
}
