/*
 * Drives the look of bullets update by update: fades, chains of afterimages, growth, spins, start,
 * loop and end animations, and falling meteors. Where a component has child paths, setFields
 * stores them and awake turns them into handles, so the fields must be set before awake. Most
 * reset themselves in onEnable so that a view can be used again. Each update does nothing while
 * paused() holds, which freezes timers and motion together. The meteors enable their colliders
 * only on landing, so these views also decide when a hit becomes possible.
 */
#include "combat/bullet/views/BulletViewComponents.h"

#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/views/ViewRefs.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "framework/core/Timer.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"

using bullet_views::clamp01;
using bullet_views::paused;
using bullet_views::setShown;
using platform::Vector3;
namespace fields = platform::fields;

namespace bullet_views {
// Shows the crater held on a random frame, so that craters differ. Both meteors call it on
// landing. The fade is optional: a crater without a BulletAlphaAnim simply stays as shown, and an
// empty handle does nothing.
void showCrater(const platform::Ptr<SpriteSheetPlayer>& ken) {
  auto* k = ken.get();
  if (!k) return;
  if (auto* go = k->gameObject()) go->setActive(true);
  k->stopOnRandomFrame("ken");
  if (auto* alpha = k->gameObject() ? k->gameObject()->getComponent<BulletAlphaAnim>() : nullptr) alpha->setStartAlpha(1);
}
}  // namespace bullet_views

namespace {
// Writes v only when the field is an array of at least two entries whose first three are numbers;
// otherwise the default stays. Two entries keep the old z, so [3, 4] over a z of 1 gives (3, 4,
// 1). Entries after the third are ignored.
void readVector3(const nlohmann::ordered_json& f, const char* name, Vector3& v) {
  const auto* m = fields::member(f, name);
  if (!m || !m->is_array() || m->size() < 2) return;
  for (size_t i = 0; i < 3 && i < m->size(); ++i)
    if (!(*m)[i].is_number()) return;
  v = {(*m)[0].get<float>(), (*m)[1].get<float>(), m->size() > 2 ? (*m)[2].get<float>() : v.z};
}

void stopPlayer(const platform::Ptr<SpriteSheetPlayer>& p) {
  if (auto* player = p.get()) player->stop();
}

void setLocalPosition(platform::Transform* t, const Vector3& p) {
  if (t) t->setLocalPosition(p);
}

// Gives null for an empty handle, which setLocalPosition above accepts, so callers can join the
// two without a check.
template <class T>
platform::Transform* transformOf(const platform::Ptr<T>& p) {
  auto* c = p.get();
  return c ? c->transform() : nullptr;
}
}  // namespace

// ---- BulletAlphaAnim ----------------------------------------------------------------------------

void BulletAlphaAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "totalTime", totalTime);
  fields::read(f, "fadeInTime", fadeInTime);
  fields::read(f, "fadeOutTime", fadeOutTime);
}

void BulletAlphaAnim::awake() {
  render = platform::Ptr<platform::render::SpriteRenderer>::from(getComponent<platform::render::SpriteRenderer>());
  if (auto* r = render.get()) startColor = r->color();
  // Both ends share the same colour and differ only in alpha, so blending between them fades
  // without shifting the hue.
  endColor = startColor;
  endColor.a = 0;
}

void BulletAlphaAnim::onEnable() {
  state = 0;
  curTime = 0;
  if (auto* r = render.get()) r->setColor(endColor);
}

// Steps through fading in (0), holding (1), fading out (2) and done (3). curTime runs over the
// whole life and is not restarted between the states.
void BulletAlphaAnim::update(float dt) {
  if (paused() || state == 3) return;
  auto* r = render.get();
  curTime += dt;
  if (state == 0) {
    // With a fade-in of 0.2, the sprite is half way at 0.1. A fade-in of 0 counts as complete, so
    // the first update shows the full colour and nothing is divided by zero.
    const float k = fadeInTime > 0 ? curTime / fadeInTime : 1;
    if (r) r->setColor(platform::Color::lerp(endColor, startColor, clamp01(k)));
    if (k >= 1) state = 1;
  } else if (state == 1) {
    // The hold ends when only the fade-out is left: a total of 2 with a fade-out of 0.5 starts to
    // fade at 1.5.
    if (totalTime - curTime <= fadeOutTime) state = 2;
  } else if (state == 2) {
    // Measured from the time left, so k runs from 1 down to 0 and the sprite is fully clear when
    // totalTime is reached.
    const float k = fadeOutTime > 0 ? (totalTime - curTime) / fadeOutTime : 0;
    if (r) r->setColor(platform::Color::lerp(endColor, startColor, clamp01(k)));
    if (k <= 0) state = 3;
  }
}

// ---- BulletAnim_ChanYing ------------------------------------------------------------------------

void BulletAnim_ChanYing::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "delayTime", delayTime);
  fields::read(f, "rotateSpeed", rotateSpeed);
  if (const auto* m = fields::member(f, "chanYing"); m && m->is_array()) {
    paths_.clear();
    for (const auto& p : *m)
      if (p.is_string()) paths_.push_back(p.get<std::string>());
  }
}

void BulletAnim_ChanYing::awake() {
  chanYing.clear();
  // Paths that find nothing are dropped. The queues are sized from the resolved list, so index i
  // always means the same afterimage in both.
  for (const auto& p : paths_)
    if (auto t = bullet_views::resolveTransform(*this, p)) chanYing.push_back(t);
  chanYingPos.assign(chanYing.size(), GQueue<Vector3>(kQueueCapacity, true));
}

void BulletAnim_ChanYing::onEnable() {
  deg = 0;
  platform::Transform* self = transform();
  // The afterimages start on the object, unturned.
  for (auto& c : chanYing)
    if (auto* t = c.get()) {
      t->setPosition(self->position());
      t->setLocalRotation(platform::Quaternion::identity());
    }
  self->setLocalRotation(platform::Quaternion::identity());
  // Positions from the last use would otherwise pull the afterimages back along the old path.
  for (auto& q : chanYingPos) q.clear();
  leftDelayTime = delayTime;
}

void BulletAnim_ChanYing::update(float dt) {
  if (paused()) return;
  platform::Transform* self = transform();
  // Every leader is read before any afterimage moves.
  std::vector<Vector3> leaders;
  leaders.reserve(chanYing.size());
  for (size_t i = 0; i < chanYing.size(); ++i) {
    // The first afterimage follows the object and each later one follows the afterimage before it.
    // A leader that is gone is replaced by the object itself.
    platform::Transform* leader = i == 0 ? self : chanYing[i - 1].get();
    leaders.push_back(leader ? leader->position() : self->position());
  }
  for (size_t i = 0; i < chanYing.size(); ++i) chanYingPos[i].enqueue(leaders[i]);
  // While gathering, peek shows the oldest position without removing it, so the queue grows by one
  // each update and its length becomes the lag. A delay of 0.05 at a dt of 0.02 gathers for three
  // updates; the fourth takes out the first position, three updates behind, if the queue has room
  // for them.
  const bool gathering = leftDelayTime > 0;
  if (gathering) leftDelayTime -= dt;
  for (size_t i = 0; i < chanYing.size(); ++i)
    if (auto* t = chanYing[i].get()) t->setPosition(gathering ? chanYingPos[i].peek() : chanYingPos[i].dequeue());
  if (rotateSpeed != 0) {
    self->setLocalEulerAngles({0, 0, deg});
    for (auto& c : chanYing)
      if (auto* t = c.get()) t->setLocalEulerAngles({0, 0, deg});
    // The angle steps after it is shown, so the first update draws 0. The step is in degrees per
    // update and does not depend on dt.
    deg -= rotateSpeed;
  }
}

// ---- BulletAnim_RandomSprite --------------------------------------------------------------------

void BulletAnim_RandomSprite::awake() {
  player = platform::Ptr<SpriteSheetPlayer>::from(getComponent<SpriteSheetPlayer>());
  if (auto* p = player.get()) {
    // The player must not start an animation of its own, or it would replace the sprite picked in
    // onEnable.
    p->playOnAwakeAnim.clear();
    p->stop();
  }
}

// Picks a new sprite from the player's first animation on every enable, so a reused view can look
// different. With no frames to choose from, the sprite is left alone. The object's own renderer
// stands in when the player holds none.
void BulletAnim_RandomSprite::onEnable() {
  auto* p = player.get();
  if (!p || p->anims.empty() || p->anims.front().sprites.empty()) return;
  auto* r = p->render.get();
  if (!r) r = getComponent<platform::render::SpriteRenderer>();
  if (r) r->setSprite(Tools::randomFromArr(p->anims.front().sprites));
}

// ---- BulletBianZiAnim ---------------------------------------------------------------------------

void BulletBianZiAnim::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "time", time);
  fields::read(f, "render", renderPath_);
}

void BulletBianZiAnim::awake() {
  const Vector3 s = transform()->localScale();
  originScale = {s.x, s.y};
  originZ_ = s.z;
  render = bullet_views::resolveComponent<platform::render::SpriteRenderer>(*this, renderPath_);
  if (auto* r = render.get()) originColor = r->color();
  // update divides by time, so a zero or negative value is replaced before it can be used.
  if (time <= 0) time = 0.2f;
}

void BulletBianZiAnim::onEnable() {
  leftTime = time;
  transform()->setLocalScale({0, 0, originZ_});
}

void BulletBianZiAnim::update(float dt) {
  if (paused() || leftTime <= 0) return;
  leftTime -= dt;
  // k is the share of time left, from 1 down to 0, and the clamp makes the last step land on
  // exactly the full size.
  const float k = clamp01(leftTime / time);
  transform()->setLocalScale({originScale.x * (1 - k), originScale.y * (1 - k), originZ_});
  // The alpha stays at 1 for the first half and then drops: k = 0.5 gives 1 at half size, k = 0.25
  // gives 0.75, and k = 0 ends at 0.5 at full size.
  originColor.a = clamp01(k + 0.5f);
  if (auto* r = render.get()) r->setColor(originColor);
}

// ---- BulletChiLunAnim ---------------------------------------------------------------------------

void BulletChiLunAnim::setFields(const nlohmann::ordered_json& f) {
  readVector3(f, "startPos", startPos);
  fields::read(f, "chilun", chilunPath_);
  fields::read(f, "tuoying", tuoyingPath_);
  fields::read(f, "lifeTime", lifeTime);
  fields::read(f, "speed", speed);
}

void BulletChiLunAnim::awake() {
  chilun = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, chilunPath_);
  tuoying = bullet_views::resolveTransform(*this, tuoyingPath_);
}

void BulletChiLunAnim::start() {
  transform()->setPosition(startPos);
  auto* c = chilun.get();
  if (c) c->transform()->setLocalPosition(startPos);
  if (auto* t = tuoying.get())
    for (auto* p : t->gameObject()->getComponentsInChildren<SpriteSheetPlayer>(true)) p->play("TuoYing", false);
  if (!c) return;
  platform::Ptr<BulletChiLunAnim> self = platform::Ptr<BulletChiLunAnim>::from(this);
  // Set before "start" is played, because the end of that animation is what sets the gear moving.
  c->setComplateCallback([self](const std::string& name) {
    if (auto* s = self.get()) s->onChiLunEnd(name);
  });
  c->play("start", false);
}

// Hands over from the opening animation to the run: it lets update move the gear, shows the trail
// child and arms the fade of the afterimages. Ends of other animations are ignored.
void BulletChiLunAnim::onChiLunEnd(const std::string& name) {
  if (name != "start") return;
  isRun = true;
  auto* c = chilun.get();
  if (!c) return;
  c->play("run", true);
  if (auto* trail = c->transform()->find(kTrailChild)) trail->gameObject()->setActive(true);
  // The timer carries its own handle to the afterimages and checks it when it fires. They begin to
  // fade one second after the run starts and take two seconds to reach alpha 0.
  platform::Ptr<platform::Transform> afterimages = tuoying;
  fadeTimer_ = Timer::callLater(
      1,
      [afterimages] {
        if (auto* t = afterimages.get())
          for (auto* r : t->gameObject()->getComponentsInChildren<platform::render::SpriteRenderer>(true))
            platform::tween::fade(r, 0, 2);
      },
      this);
}

void BulletChiLunAnim::update(float) {
  if (paused() || !isRun) return;
  // leftTime counts updates upwards, not seconds. With a lifeTime of 100 the gear moves on updates
  // 1 to 100 and stops on the 101st. The steps along x are per update too.
  ++leftTime;
  if (leftTime > lifeTime) {
    isRun = false;
    leftTime = 0;
    return;
  }
  if (auto* c = chilun.get()) {
    platform::Transform* t = c->transform();
    Vector3 p = t->localPosition();
    p.x += leftTime > kSlowAfter ? kSlowSpeed : speed;
    t->setLocalPosition(p);
  }
}

// ---- spinners -----------------------------------------------------------------------------------

void BulletSpinAnim::setFields(const nlohmann::ordered_json& f) { fields::read(f, "rotateSpeed", rotateSpeed); }

void BulletSpinAnim::update(float) {
  if (paused()) return;
  // The current angle is applied before it advances, so the spin begins at deg itself; the step is
  // per update, whatever the dt.
  transform()->setLocalEulerAngles({0, 0, deg});
  deg += rotateSpeed;
}

// ---- BulletFullAnim -----------------------------------------------------------------------------

void BulletFullAnim::setFields(const nlohmann::ordered_json& f) { fields::read(f, "player", playerPath_); }

void BulletFullAnim::awake() {
  // Without a path, the player on the same object is used.
  player = playerPath_.empty() ? platform::Ptr<SpriteSheetPlayer>::from(getComponent<SpriteSheetPlayer>())
                               : bullet_views::resolveComponent<SpriteSheetPlayer>(*this, playerPath_);
  if (auto* p = player.get()) {
    platform::Ptr<SpriteSheetPlayer> weak = player;
    // The end of "start" leads into the loop. The callback needs only the player's handle, not
    // this component.
    p->setComplateCallback([weak](const std::string& name) {
      if (name == kStart)
        if (auto* q = weak.get()) q->play(kLoop, true);
    });
  }
}

float BulletFullAnim::endAnimTime() const {
  auto* p = player.get();
  return p ? p->getAnimDuration(kEnd) : 0;
}

// Times the end animation to finish with the bullet: a value of 3 with an end of 0.5 starts it
// after 2.5. If the end is longer than the value, the time is already negative and the next update
// plays it. onEnable resets neither field, so each use needs this call.
void BulletFullAnim::setTotalTime(float value) {
  leftEndTime = value - endAnimTime();
  bPlayEnd = false;
}

void BulletFullAnim::onEnable() {
  if (auto* p = player.get()) {
    p->stop();
    p->play(kStart, false);
  }
}

void BulletFullAnim::update(float dt) {
  if (paused() || bPlayEnd) return;
  leftEndTime -= dt;
  if (leftEndTime > 0) return;
  // Set before playing, so the end animation starts once and later updates leave it alone.
  bPlayEnd = true;
  if (auto* p = player.get()) p->play(kEnd, false);
}

// ---- BulletYunShiAnim_big -----------------------------------------------------------------------

void BulletYunShiAnim_big::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "yunShi", yunShiPath_);
  fields::read(f, "yinZhang", yinZhangPath_);
  fields::read(f, "ken", kenPath_);
  fields::read(f, "boom", boomPath_);
  fields::read(f, "col", colPath_);
  fields::read(f, "startDelay", startDelay);
}

void BulletYunShiAnim_big::awake() {
  yunShi = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, yunShiPath_);
  yinZhang = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, yinZhangPath_);
  ken = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, kenPath_);
  boom = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, boomPath_);
  col = bullet_views::resolveComponent<platform::physics::Collider2D>(*this, colPath_);
}

// Sets the running countdown as well as the stored delay, so the call works both before onEnable,
// which reloads leftTime from startDelay, and after it.
void BulletYunShiAnim_big::setDelayTime(float t) {
  startDelay = t;
  leftTime = t;
}

void BulletYunShiAnim_big::onEnable() {
  leftTime = startDelay;
  stopPlayer(yunShi);
  setLocalPosition(transformOf(yunShi), startPos);
  setShown(yunShi, false);
  stopPlayer(yinZhang);
  setShown(yinZhang, false);
  showYinZhang = false;
  setShown(ken, false);
  stopPlayer(boom);
  setShown(boom, false);
  if (auto* c = col.get()) c->setEnabled(false);
  state = 0;
}

// Waits (0), falls (1) and has landed (2). The update that ends the wait returns at once, so the
// fall begins with its full kFallTime on the next one.
void BulletYunShiAnim_big::update(float dt) {
  if (paused() || state == 2) return;
  leftTime -= dt;
  if (state == 0) {
    if (leftTime > 0) return;
    leftTime = kFallTime;
    setShown(yunShi, true);
    if (auto* p = yunShi.get()) p->play("fly", true);
    state = 1;
    return;
  }
  const float k = clamp01(leftTime / kFallTime);
  // k is the share of the fall left: at 0.25 the meteor has covered three quarters of the way from
  // startPos to its parent's origin.
  setLocalPosition(transformOf(yunShi), Vector3::lerp(startPos, Vector3::zero(), 1 - k));
  if (!showYinZhang && 1 - k >= kSealAt) {
    showYinZhang = true;
    setShown(yinZhang, true);
    if (auto* p = yinZhang.get()) {
      p->play("normal", false);
      // Copied as a world position, because the two objects may have different parents. The seal
      // stays where the meteor was at that moment, and showYinZhang keeps it from being placed
      // again.
      if (auto* m = transformOf(yunShi)) p->transform()->setPosition(m->position());
    }
  }
  // The lerp above has already put the meteor at the origin when the time runs out, so the landing
  // below happens at the right spot even after a long dt.
  if (leftTime > 0) return;
  setShown(yunShi, false);
  bullet_views::showCrater(ken);
  setShown(boom, true);
  if (auto* b = boom.get()) {
    b->play("normal", false);
    // A pulse from an earlier use is stopped first, so that two sequences do not scale the same
    // transform. The new one grows to kBoomScale and then shrinks to nothing, each part taking
    // kBoomTime.
    boomSeq_.kill();
    boomSeq_ = platform::tween::sequence();
    boomSeq_.append(platform::tween::scale(b->transform(), Vector3{kBoomScale, kBoomScale, 0}, kBoomTime));
    boomSeq_.append(platform::tween::scale(b->transform(), Vector3::zero(), kBoomTime));
  }
  // The meteor can hit only from here on. State 2 ends the updates, and the next onEnable switches
  // the collider off again.
  if (auto* c = col.get()) c->setEnabled(true);
  state = 2;
}

// ---- BulletYunShiAnim_small ---------------------------------------------------------------------

void BulletYunShiAnim_small::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "yunShi", yunShiPath_);
  fields::read(f, "shadow", shadowPath_);
  fields::read(f, "ken", kenPath_);
  fields::read(f, "col", colPath_);
  fields::read(f, "startDelay", startDelay);
}

void BulletYunShiAnim_small::awake() {
  yunShi = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, yunShiPath_);
  shadow = bullet_views::resolveComponent<platform::render::SpriteRenderer>(*this, shadowPath_);
  ken = bullet_views::resolveComponent<SpriteSheetPlayer>(*this, kenPath_);
  col = bullet_views::resolveComponent<platform::physics::Collider2D>(*this, colPath_);
}

void BulletYunShiAnim_small::setDelayTime(float t) {
  startDelay = t;
  leftTime = t;
}

void BulletYunShiAnim_small::onEnable() {
  stopPlayer(yunShi);
  setLocalPosition(transformOf(yunShi), startPos);
  setShown(yunShi, false);
  setShown(shadow, false);
  // The shadow goes back to its starting colour here, since the last fall left it at the end
  // colour.
  if (auto* s = shadow.get()) s->setColor(startShadowAlpha);
  setShown(ken, false);
  if (auto* c = col.get()) c->setEnabled(false);
  state = 0;
}

void BulletYunShiAnim_small::update(float dt) {
  if (paused() || state == 2) return;
  leftTime -= dt;
  if (state == 0) {
    if (leftTime > 0) return;
    leftTime = kFallTime;
    setShown(yunShi, true);
    if (auto* p = yunShi.get()) p->play("fly", true);
    setShown(shadow, true);
    state = 1;
    return;
  }
  const float k = clamp01(leftTime / kFallTime);
  // The shadow changes with the same progress as the fall, so it reaches its end colour just as
  // the meteor touches down.
  if (auto* s = shadow.get()) s->setColor(platform::Color::lerp(startShadowAlpha, endShadowAlpha, 1 - k));
  setLocalPosition(transformOf(yunShi), Vector3::lerp(startPos, Vector3::zero(), 1 - k));
  if (leftTime > 0) return;
  // The meteor stays visible to play its own end animation, where the big one is hidden and a
  // separate blast takes over.
  if (auto* p = yunShi.get()) p->play("end", false);
  setShown(shadow, false);
  bullet_views::showCrater(ken);
  if (auto* c = col.get()) c->setEnabled(true);
  state = 2;
}
