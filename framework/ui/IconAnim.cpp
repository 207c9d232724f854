/*
 * Shows one picture in a loader made on first use and flies the whole object along tweened paths.
 * Both picture setters go through loader(), while the flights move and scale the icon itself, so
 * picture and motion stay independent. The tween setters hold a handle and check it on each step,
 * so a flight that outlasts its icon changes nothing.
 */
#include "framework/ui/IconAnim.h"

#include <cmath>

#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ToolsUI.h"
#include "platform/core/Random.h"
#include "platform/ui/UIPackage.h"

using namespace platform::ui;
using platform::Vector2;
using platform::Vector3;
namespace tw = platform::tween;

IconAnim::IconAnim() {
  setSize(1, 1);
  setOpaque(false);
  setTouchable(false);
}

GLoader* IconAnim::loader() {
  if (!loader_) {
    loader_ = std::dynamic_pointer_cast<GLoader>(UIObjectFactory::newObject(ObjectType::Loader));
    // The cast gives null when the factory's object is not a GLoader; a plain one is used then, so
    // loader() does not return null.
    if (!loader_) loader_ = std::make_shared<GLoader>();
    loader_->autoSize = true;
    // With its pivot in the middle and placed at (0, 0), the autosized picture stays centred on
    // the icon's position whatever its size.
    loader_->setPivot(0.5f, 0.5f, true);
    loader_->setXY(0, 0);
    addChild(loader_);
  }
  return loader_.get();
}

void IconAnim::setUrl(const std::string& url) { loader()->setURL(url); }

void IconAnim::loadFromAA(const std::string& texturePath) { ObjExtentions::loadFromAA(loader(), texturePath); }

tw::Tween IconAnim::bezierTo(float time, const Vector3& from, const Vector3& to, float radiusRate,
                             std::function<void()> completion) {
  auto self = handle<IconAnim>();
  auto t = ToolsUI::createBezier(time, from, to, [self](const Vector3& p) {
    if (auto s = self.lock(); s && !s->isDisposed()) s->setXY(p.x, p.y);
  }, radiusRate, 10);
  if (completion) t.onComplete(std::move(completion));
  return t;
}

void IconAnim::burstOutAndJumpTo(float time, Vector2 from, Vector2 to, float scale, std::function<void()> onFinish) {
  setScale(1.5f * scale, 1.5f * scale);
  setXY(from.x, from.y);
  float angle = platform::Random::range(0.0f, 2.0f * 3.14159265f);
  float dist = platform::Random::range(50.0f, 150.0f);
  // An angle of 0 and a distance of 100 from (200, 300) give a burst point of (300, 300).
  Vector2 burst = from + Vector2{std::cos(angle), std::sin(angle)} * dist;
  float jitter = platform::Random::range(-10.0f, 10.0f);
  // The jitter shifts the flight by up to 0.2 s either way, so icons launched together arrive
  // apart: a time of 0.6 becomes 0.4 to 0.8. The 0.2 s burst comes on top.
  float flight = time + 0.02f * jitter;
  auto self = handle<IconAnim>();
  auto setPos = [self](const Vector2& p) {
    if (auto s = self.lock(); s && !s->isDisposed()) s->setXY(p.x, p.y);
  };
  auto seq = tw::sequence();
  seq.append(tw::fromTo<Vector2>(setPos, from, burst, 0.2f).setEase(tw::Ease::OutSine));
  seq.append(ToolsUI::createBezier(flight, {burst.x, burst.y, 0}, {to.x, to.y, 0}, [self](const Vector3& p) {
    if (auto s = self.lock(); s && !s->isDisposed()) s->setXY(p.x, p.y);
  }, 0.3f, 10).setEase(tw::Ease::Linear));
  float startScale = 1.5f * scale;
  // Joined to the flight, so the icon keeps its full size during the burst. A scale of 0.8 shrinks
  // from 1.2 to 0.8.
  seq.join(tw::fromTo<float>([self](const float& v) {
    if (auto s = self.lock(); s && !s->isDisposed()) s->setScale(v, v);
  }, startScale, scale, flight));
  // Unlike the setters above, this callback does not check the icon, so it must not rely on the
  // icon still being there.
  if (onFinish) seq.appendCallback(std::move(onFinish));
  seq.setUnscaled();
}
