/*
 * Drives the small moving parts of battle views through their objects' hooks. setFields stores
 * child paths and plain values from the prefab's JSON, awake turns the paths into references, and
 * update, onEnable or a direct call then moves, turns, resizes or switches what was found. A path
 * that leads nowhere leaves a null reference, and the code that would use it skips that work.
 */
#include "combat/fx/EffectComponents.h"

#include <cmath>

#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/assets/Asset.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace {
using platform::Ptr;
using platform::Transform;
using platform::Vector3;

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

// The object at `path` below `from` ("." is `from` itself); null for "" or a missing child.
platform::GameObject* resolve(const platform::Component& from, const std::string& path) {
  if (path.empty()) return nullptr;
  Transform* t = from.transform();
  if (!t) return nullptr;
  if (path == ".") return t->gameObject();
  Transform* found = t->find(path);
  return found ? found->gameObject() : nullptr;
}

Ptr<Transform> resolveTransform(const platform::Component& from, const std::string& path) {
  auto* go = resolve(from, path);
  return Ptr<Transform>::from(go ? go->transform() : nullptr);
}

template <class T>
Ptr<T> resolveComponent(const platform::Component& from, const std::string& path) {
  auto* go = resolve(from, path);
  return Ptr<T>::from(go ? go->getComponent<T>() : nullptr);
}

Vector3 rotateZ(const Vector3& v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A local rotation about z that turns the right axis onto `dir`.
void setLocalRight(Transform& t, const Vector3& dir) {
  // Sets all three angles, so a turn about x or y is lost. {0, 1, 0} gives 90 degrees, and a zero
  // vector gives 0.
  t.setLocalEulerAngles({0, 0, std::atan2(dir.y, dir.x) * kRadToDeg});
}
}  // namespace

// ---- FollowTarget -------------------------------------------------------------------------------

void FollowTarget::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "offset", offset);
  platform::fields::read(f, "target", targetPath_);
}

void FollowTarget::awake() {
  if (!target) target = resolveTransform(*this, targetPath_);
}

// Replaces the offset read by setFields, so a different distance has to be assigned after start
// has run.
void FollowTarget::start() { offset = {0, -1.1f, 0}; }

void FollowTarget::update(float) {
  if (auto* t = target.get()) transform()->setPosition(t->position() + offset);
}

// ---- GShake -------------------------------------------------------------------------------------

void GShake::SetForce(float time, float strength, int count) {
  platform::tween::shakePosition(transform(), time, strength, count, 90, false, true);
}

// ---- PsPlayer -----------------------------------------------------------------------------------

void PsPlayer::awake() {
  ps = Ptr<platform::render::ParticleSystem>::from(getComponentInChildren<platform::render::ParticleSystem>(true));
}

void PsPlayer::play() {
  if (auto* p = ps.get()) p->play(true);
}

void PsPlayer::stop() {
  if (auto* p = ps.get()) p->stop(true);
}

// ---- RoleAnimPlayer -----------------------------------------------------------------------------

void RoleAnimPlayer::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "front", frontPath_);
  platform::fields::read(f, "back", backPath_);
  platform::fields::read(f, "shotPoint", shotPointPath_);
}

void RoleAnimPlayer::awake() {
  front = resolveTransform(*this, frontPath_);
  back = resolveTransform(*this, backPath_);
  shotPoint = resolveTransform(*this, shotPointPath_);
  // Collects one side's animator, gun and point. A side that did not resolve keeps these three
  // references null, and the later methods pass over it.
  auto side = [](Transform* t, Ptr<platform::render::Animator>& anim, Ptr<Transform>& gun, Ptr<Transform>& point) {
    if (!t) return;
    anim = Ptr<platform::render::Animator>::from(t->gameObject()->getComponentInChildren<platform::render::Animator>(true));
    gun = Ptr<Transform>::from(t->find(kGunChild));
    point = Ptr<Transform>::from(t->find(kShotPointChild));
  };
  side(front.get(), frontAnim, frontGun, frontPoint);
  side(back.get(), backAnim, backGun, backPoint);
  // Sets both sides whatever the prefab had, because updateDirection calls showSide only when the
  // wanted side differs from isFront.
  if (auto* f = front.get()) f->gameObject()->setActive(true);
  if (auto* b = back.get()) b->gameObject()->setActive(false);
  isFront = true;
  curAnim = frontAnim;
  curGun = frontGun;
  curPoint = frontPoint;
}

void RoleAnimPlayer::play(int animState) {
  if (animState == curAnimState) return;
  curAnimState = animState;
  if (auto* a = curAnim.get()) a->setInteger(kStateParam, curAnimState);
}

void RoleAnimPlayer::showSide(bool toFront) {
  isFront = toFront;
  if (auto* hide = (toFront ? back : front).get()) hide->gameObject()->setActive(false);
  if (auto* show = (toFront ? front : back).get()) show->gameObject()->setActive(true);
  curAnim = toFront ? frontAnim : backAnim;
  curGun = toFront ? frontGun : backGun;
  curPoint = toFront ? frontPoint : backPoint;
  // play() drives only the visible side, so this animator may have missed changes while hidden and
  // gets the remembered state again. Calling play() would not do, since it returns early for an
  // unchanged state.
  if (auto* a = curAnim.get()) a->setInteger(kStateParam, curAnimState);
}

void RoleAnimPlayer::updateDirection(float euler) {
  const bool wantFront = std::fabs(euler) >= 90;
  if (wantFront != isFront) showSide(wantFront);
  // Both branches come to 90 minus the size of the angle: 30 and -30 give 60, 120 and -120 give
  // -30. The sign shows only in the mirroring below.
  if (auto* gun = curGun.get()) gun->setLocalEulerAngles({0, 0, euler < 0 ? euler + 90 : 90 - euler});
  if (auto* a = curAnim.get()) {
    Transform* t = a->transform();
    Vector3 s = t->localScale();
    // Takes the absolute value first, so repeated calls with the same sign do not flip the side
    // back, and the scale keeps its size.
    s.x = euler < 0 ? -std::fabs(s.x) : std::fabs(s.x);
    t->setLocalScale(s);
  }
  // Read after the side is chosen, so the point belongs to the side on show. update() moves the
  // shot point again, to the gun's own position.
  if (auto* p = shotPoint.get())
    if (auto* at = curPoint.get()) p->setPosition(at->position());
}

void RoleAnimPlayer::update(float) {
  if (auto* p = shotPoint.get())
    if (auto* gun = curGun.get()) p->setPosition(gun->position());
}

// ---- SpriteLineTool -----------------------------------------------------------------------------

void SpriteLineTool::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "tranRender", tranRenderPath_);
  platform::fields::read(f, "render", renderPath_);
  platform::fields::read(f, "offset", offset);
  platform::fields::read(f, "target", targetPath_);
  // The read stands left of || so that it runs even when the flag is already set; a later call
  // without the field keeps the flag.
  hasOriginSize_ = platform::fields::read(f, "originSize", originSize) || hasOriginSize_;
}

void SpriteLineTool::awake() {
  if (!tranRender) tranRender = resolveTransform(*this, tranRenderPath_);
  if (!render) render = resolveComponent<platform::render::SpriteRenderer>(*this, renderPath_);
  if (!render)
    if (auto* t = tranRender.get())
      render = Ptr<platform::render::SpriteRenderer>::from(t->gameObject()->getComponent<platform::render::SpriteRenderer>());
  if (!target) target = resolveTransform(*this, targetPath_);
  if (!hasOriginSize_)
    if (auto* r = render.get(); r && r->sprite()) {
      // One unit is 100 pixels here: a 64 by 32 sprite gives 0.64 by 0.32. updateSize uses only
      // the height, as the width follows the distance.
      const auto& rect = r->sprite()->rect();
      originSize = {rect.width / 100, rect.height / 100};
      hasOriginSize_ = true;
    }
  updateSize();
}

void SpriteLineTool::update(float) { updateSize(); }

// Takes the target's local position as the whole line, starting at its parent's origin. The target
// and tranRender therefore need the same parent, or parents whose spaces coincide, for the sprite
// to end at the target.
void SpriteLineTool::updateSize() {
  Transform* to = target.get();
  Transform* t = tranRender.get();
  if (!to || !t) return;
  const Vector3 local = to->localPosition();
  const float m = local.magnitude();
  const float s = t->localScale().x;
  // A zero scale has no width to divide into: the line keeps its last size.
  if (s == 0) return;
  // The transform's scale multiplies this size when drawn, hence the division: distance 3, scale
  // 0.5 and offset 0.01 give 6.02, drawn 3.01 long. The offset is scaled as well.
  if (auto* r = render.get()) r->setSize({m / s + 2 * offset, originSize.y});
  // At distance 0 there is no direction to work out, so the line points right.
  const Vector3 dir = m > 0 ? local / m : Vector3{1, 0, 0};
  // Half way suits a sprite pivoted at its centre: target {3, 4, 0} gives length 5, centre {1.5,
  // 2, 0} and a turn of about 53 degrees.
  t->setLocalPosition(dir * (m / 2));
  setLocalRight(*t, dir);
}

// ---- SpriteSwitcher -----------------------------------------------------------------------------

void SpriteSwitcher::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "render", renderPath_);
  platform::fields::read(f, "spriteIndex", spriteIndex);
  if (const auto* list = platform::fields::member(f, "sprites")) sprites = platform::render::findSpriteSequence(*list);
}

void SpriteSwitcher::awake() {
  if (!render) render = resolveComponent<platform::render::SpriteRenderer>(*this, renderPath_);
  if (!render) render = Ptr<platform::render::SpriteRenderer>::from(getComponentInChildren<platform::render::SpriteRenderer>(true));
  setIndex(spriteIndex);
}

void SpriteSwitcher::setIndex(int index) {
  auto* r = render.get();
  if (index < 0 || !r || index >= static_cast<int>(sprites.size())) return;
  spriteIndex = index;
  r->setSprite(sprites[static_cast<size_t>(index)]);
}

// ---- DaoGuang -----------------------------------------------------------------------------------

void DaoGuang::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "node", nodePath_);
  platform::fields::read(f, "trail", trailPath_);
  platform::fields::read(f, "direct", direct);
  platform::fields::read(f, "start_rot", start_rot);
  platform::fields::read(f, "far_dis", far_dis);
  platform::fields::read(f, "move_speed", move_speed);
  platform::fields::read(f, "node_len", node_len);
}

void DaoGuang::awake() {
  if (!node) node = resolveTransform(*this, nodePath_);
  if (!trail) trail = resolveComponent<platform::render::TrailRenderer>(*this, trailPath_);
}

void DaoGuang::turnTo(float degrees) {
  angle_ = degrees;
  if (auto* n = node.get()) setLocalRight(*n, rotateZ(direct, degrees));
}

void DaoGuang::onEnable() {
  namespace tw = platform::tween;
  Transform* n = node.get();
  if (!n) return;
  // Stops a sweep that may still be running, so two sequences do not move the node against each
  // other.
  seq_.kill();
  turnTo(kStartAngle);
  n->setLocalPosition(rotateZ(direct, kStartAngle) * kEdgeDistance);
  // Cleared after the jump to the start, or the trail would draw a streak from where the last
  // sweep left the node.
  if (auto* t = trail.get()) t->clear();
  auto turn = [self = Ptr<DaoGuang>::from(this)](float from, float to, float time) {
    return tw::fromTo<float>([self](const float& a) { if (auto* d = self.get()) d->turnTo(a); }, from, to, time);
  };
  seq_ = tw::sequence();
  // With `direct` {1, 0, 0} the node starts at about {0.826, 0.985, 0}, moves out to {2, 0, 0},
  // turns there and returns to {0.826, -0.985, 0}.
  seq_.append(tw::localMove(n, direct * 2, kMoveTime).setEase(platform::tween::Ease::InSine));
  seq_.append(turn(kStartAngle, -kStartAngle, kTurnTime));
  seq_.append(tw::localMove(n, rotateZ(direct, -kStartAngle) * kEdgeDistance, kMoveTime).setEase(platform::tween::Ease::OutSine));
  // Inserted, not appended, so it runs alongside the return move, which starts at 0.0383022 +
  // 0.0218166 = 0.0601188. A change to either time needs the same change in kLastTurnAt.
  seq_.insert(kLastTurnAt, turn(-kStartAngle, kEndAngle, kMoveTime));
  seq_.setTarget(Ptr<platform::Object>::from(n));
}

// Leaves the node where the sweep had got to; the next onEnable puts it back at the start.
void DaoGuang::onDisable() { seq_.kill(); }

// ---- DianJu -------------------------------------------------------------------------------------

void DianJu::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "view", viewPath_);
  platform::fields::read(f, "diFengUp", upPath_);
  platform::fields::read(f, "diFengMove", movePath_);
}

void DianJu::awake() {
  view = resolveComponent<SpriteSheetPlayer>(*this, viewPath_);
  diFengUp = Ptr<platform::GameObject>::from(resolve(*this, upPath_));
  diFengMove = Ptr<platform::GameObject>::from(resolve(*this, movePath_));
}

namespace EffectComponents {
// The strings are the names prefabs use, so they must stay as they are if a class is renamed.
void registerTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::registerType<FollowTarget>("FollowTarget");
  ComponentRegistry::registerType<GShake>("GShake");
  ComponentRegistry::registerType<PsPlayer>("PsPlayer");
  ComponentRegistry::registerType<RoleAnimPlayer>("RoleAnimPlayer");
  ComponentRegistry::registerType<SpriteLineTool>("SpriteLineTool");
  ComponentRegistry::registerType<SpriteSwitcher>("SpriteSwitcher");
  ComponentRegistry::registerType<DaoGuang>("DaoGuang");
  ComponentRegistry::registerType<DianJu>("DianJu");
}
}  // namespace EffectComponents
