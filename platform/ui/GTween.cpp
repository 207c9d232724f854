/*
 * Runs the UI's tweens: GTween creates and finds them, GTweener computes one value over time and
 * writes it to its target. New tweens wait in a second list and join the active one at the start
 * of the next GTween::update(), so chained setters take effect before the first step. Killing or
 * completing only sets a flag; the entry is removed at the end of an update. Targets and owners
 * are weak handles, and losing one ends the tween.
 */
#include "platform/ui/GTween.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/ui/GObject.h"

namespace platform::ui {

namespace {

// These lists own the tweeners. References and pointers handed out by GTween stay valid only while
// the entry is listed, so callers should not keep them past the tween's end.
struct TweenList {
  std::vector<std::shared_ptr<GTweener>> active;
  std::vector<std::shared_ptr<GTweener>> added;  // start on the next tick
};
TweenList& tweens() {
  static TweenList t;
  return t;
}

GTweener& push(std::shared_ptr<GTweener> t) {
  auto& ref = *t;
  tweens().added.push_back(std::move(t));
  return ref;
}

}  // namespace

// The curves are the tweening library's; UI tweens only name them their own way.
float evaluateEase(EaseType ease, float t) {
  // Used for an ease value that matches no case.
  tween::Ease e = tween::Ease::OutQuad;
  switch (ease) {
    case EaseType::Linear: e = tween::Ease::Linear; break;
    case EaseType::SineIn: e = tween::Ease::InSine; break;
    case EaseType::SineOut: e = tween::Ease::OutSine; break;
    case EaseType::SineInOut: e = tween::Ease::InOutSine; break;
    case EaseType::QuadIn: e = tween::Ease::InQuad; break;
    case EaseType::QuadOut: e = tween::Ease::OutQuad; break;
    case EaseType::QuadInOut: e = tween::Ease::InOutQuad; break;
    case EaseType::CubicIn: e = tween::Ease::InCubic; break;
    case EaseType::CubicOut: e = tween::Ease::OutCubic; break;
    case EaseType::CubicInOut: e = tween::Ease::InOutCubic; break;
    case EaseType::QuartIn: e = tween::Ease::InQuart; break;
    case EaseType::QuartOut: e = tween::Ease::OutQuart; break;
    case EaseType::QuartInOut: e = tween::Ease::InOutQuart; break;
    case EaseType::ExpoIn: e = tween::Ease::InExpo; break;
    case EaseType::ExpoOut: e = tween::Ease::OutExpo; break;
    case EaseType::ExpoInOut: e = tween::Ease::InOutExpo; break;
    case EaseType::CircIn: e = tween::Ease::InCirc; break;
    case EaseType::CircOut: e = tween::Ease::OutCirc; break;
    case EaseType::CircInOut: e = tween::Ease::InOutCirc; break;
    case EaseType::BackIn: e = tween::Ease::InBack; break;
    case EaseType::BackOut: e = tween::Ease::OutBack; break;
    case EaseType::BackInOut: e = tween::Ease::InOutBack; break;
    case EaseType::ElasticIn: e = tween::Ease::InElastic; break;
    case EaseType::ElasticOut: e = tween::Ease::OutElastic; break;
    case EaseType::ElasticInOut: e = tween::Ease::InOutElastic; break;
    case EaseType::BounceIn: e = tween::Ease::InBounce; break;
    case EaseType::BounceOut: e = tween::Ease::OutBounce; break;
    case EaseType::BounceInOut: e = tween::Ease::InOutBounce; break;
  }
  return tween::evaluate(e, t);
}

// Ignores case, dots and underscores, so "Quad.InOut" and "quad_in_out" both become "quadinout".
// An unknown or empty name gives QuadOut.
EaseType easeFromName(const std::string& name) {
  static const std::map<std::string, EaseType> names = {
      {"linear", EaseType::Linear},         {"sinein", EaseType::SineIn},       {"sineout", EaseType::SineOut},
      {"sineinout", EaseType::SineInOut},   {"quadin", EaseType::QuadIn},       {"quadout", EaseType::QuadOut},
      {"quadinout", EaseType::QuadInOut},   {"cubicin", EaseType::CubicIn},     {"cubicout", EaseType::CubicOut},
      {"cubicinout", EaseType::CubicInOut}, {"quartin", EaseType::QuartIn},     {"quartout", EaseType::QuartOut},
      {"quartinout", EaseType::QuartInOut}, {"expoin", EaseType::ExpoIn},       {"expoout", EaseType::ExpoOut},
      {"expoinout", EaseType::ExpoInOut},   {"circin", EaseType::CircIn},       {"circout", EaseType::CircOut},
      {"circinout", EaseType::CircInOut},   {"backin", EaseType::BackIn},       {"backout", EaseType::BackOut},
      {"backinout", EaseType::BackInOut},   {"elasticin", EaseType::ElasticIn}, {"elasticout", EaseType::ElasticOut},
      {"elasticinout", EaseType::ElasticInOut}, {"bouncein", EaseType::BounceIn}, {"bounceout", EaseType::BounceOut},
      {"bounceinout", EaseType::BounceInOut},
  };
  std::string key;
  for (char c : name)
    if (c != '.' && c != '_') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = names.find(key);
  return it == names.end() ? EaseType::QuadOut : it->second;
}

GTweener& GTweener::setDelay(float seconds) { delay_ = std::max(0.0f, seconds); return *this; }
GTweener& GTweener::setEase(EaseType ease) { ease_ = ease; return *this; }
// Counts the runs after the first: 0 plays once, 2 plays three times, and a negative number
// repeats until killed. With yoyo every second run goes backward.
GTweener& GTweener::setRepeat(int times, bool yoyo) { repeat_ = times; yoyo_ = yoyo; return *this; }
GTweener& GTweener::setTarget(GObject* target, TweenProp prop) {
  // Remembers that a target was given, so update() can tell a target that is gone from a tween
  // that never had one. With TweenProp::None the target receives no value but still limits the
  // tween's life.
  hasTarget_ = target != nullptr;
  target_ = target ? Ptr<Object>(target->handle<GObject>()) : Ptr<Object>();
  prop_ = prop;
  return *this;
}
// Passing an empty handle still counts as having an owner, so such a tween ends at its next
// update.
GTweener& GTweener::setOwner(Ptr<Object> owner) { hasOwner_ = true; owner_ = std::move(owner); return *this; }
GTweener& GTweener::onUpdate(std::function<void(GTweener&)> fn) { onUpdate_ = std::move(fn); return *this; }
GTweener& GTweener::onStart(std::function<void(GTweener&)> fn) { onStart_ = std::move(fn); return *this; }
GTweener& GTweener::onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }

GObject* GTweener::target() const { return dynamic_cast<GObject*>(target_.get()); }

void GTweener::kill(bool complete) {
  if (killed_ || completed_) return;
  if (complete) {
    // Jumps to where the tween would have ended. One yoyo repeat finishes back at the start value,
    // while two finish at the end value. onUpdate is not called for this jump.
    value_ = (yoyo_ && repeat_ % 2 == 1) ? start_ : end_;
    apply();
    finish(true);
  } else {
    killed_ = true;
  }
}

// Single-value properties read value_.x. ScaleX and ScaleY pass the target's current other axis
// along, so two tweens can drive the axes independently.
void GTweener::apply() {
  GObject* t = target();
  if (!t) return;
  switch (prop_) {
    case TweenProp::None: break;
    case TweenProp::X: t->setX(value_.x); break;
    case TweenProp::Y: t->setY(value_.x); break;
    case TweenProp::XY: t->setXY(value_.x, value_.y); break;
    case TweenProp::Scale: t->setScale(value_.x, value_.y); break;
    case TweenProp::ScaleX: t->setScale(value_.x, t->scaleY()); break;
    case TweenProp::ScaleY: t->setScale(t->scaleX(), value_.x); break;
    case TweenProp::Alpha: t->setAlpha(value_.x); break;
    case TweenProp::Rotation: t->setRotation(value_.x); break;
    case TweenProp::Width: t->setWidth(value_.x); break;
    case TweenProp::Height: t->setHeight(value_.x); break;
    case TweenProp::Size: t->setSize(value_.x, value_.y); break;
  }
}

void GTweener::finish(bool callComplete) {
  // Set before the callback, so a kill() from inside it does nothing.
  completed_ = true;
  if (callComplete && onComplete_) {
    // Moving the callback out means it runs at most once, even if finish() is reached again.
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    try {
      fn();
    } catch (const std::exception& e) {
      log::exception(e);
    }
  }
}

// Time is summed from the first update, and the position is derived from the total, not
// accumulated per step. With delay 0.5, duration 1, one yoyo repeat and 1.75 seconds elapsed, run
// is 1.25, cycle is 1 and t is 0.25. The cycle is reversed, so the ease is evaluated at 0.75, on
// the way back to the start.
void GTweener::update(float dt) {
  if (killed_ || completed_) return;
  if ((hasTarget_ && !target_) || (hasOwner_ && !owner_)) {
    killed_ = true;  // target gone: end silently
    return;
  }
  elapsed_ += dt;
  if (elapsed_ < delay_) return;
  if (!started_) {
    started_ = true;
    if (onStart_) onStart_(*this);
  }
  float run = elapsed_ - delay_;
  int cycle = 0;
  float t;
  bool done = false;
  // A zero duration ends on the first update past the delay, whatever the repeat count, and never
  // reaches the division below.
  if (duration_ <= 0) {
    t = 1;
    done = true;
  } else {
    cycle = static_cast<int>(run / duration_);
    // With duration 1 and two repeats, run 3 gives cycle 3, past the last one. Going back to cycle
    // 2 keeps the direction of the final run for the yoyo test.
    if (repeat_ >= 0 && cycle > repeat_) {
      cycle = repeat_;
      t = 1;
      done = true;
    } else {
      t = (run - cycle * duration_) / duration_;
    }
  }
  bool reverse = yoyo_ && cycle % 2 == 1;
  float e = evaluateEase(ease_, reverse ? 1 - t : t);
  // Pins the last step to the exact start or end, whatever the curve returns there.
  if (done && reverse) e = 0;
  if (done && !reverse) e = 1;
  value_ = start_ + (end_ - start_) * e;
  apply();
  if (onUpdate_) onUpdate_(*this);
  // onUpdate may have killed the tween, and a plain kill must not fire onComplete.
  if (killed_) return;
  if (done) finish(true);
}

GTweener& GTween::to(float start, float end, float duration) {
  return to(Vector2{start, 0}, Vector2{end, 0}, duration);
}

GTweener& GTween::to(Vector2 start, Vector2 end, float duration) {
  auto t = std::make_shared<GTweener>();
  t->start_ = start;
  t->end_ = end;
  t->value_ = start;
  t->duration_ = duration;
  return push(std::move(t));
}

// A tween without duration or target, so its only effect is the onComplete the caller attaches. It
// fires on the first update at which the delay has passed.
GTweener& GTween::delayedCall(float delay) {
  auto& t = to(0.0f, 1.0f, 0.0f);
  t.setDelay(delay);
  return t;
}

namespace {
// Visits both lists, so tweens created since the last update are found too, and skips finished
// ones awaiting removal. The callback must not start tweens, since that could move the list being
// walked.
template <class F>
void forEachLive(F&& fn) {
  for (auto& t : tweens().active)
    if (!t->completed() && !t->killed()) fn(*t);
  for (auto& t : tweens().added)
    if (!t->completed() && !t->killed()) fn(*t);
}
}  // namespace

bool GTween::isTweening(const GObject* target, TweenProp prop) {
  return getTween(target, prop) != nullptr;
}

GTweener* GTween::getTween(const GObject* target, TweenProp prop) {
  GTweener* found = nullptr;
  forEachLive([&](GTweener& t) {
    // The null check matters because a tween without a target, or whose target is gone, also
    // reports null.
    if (!found && t.target() == target && target && (prop == TweenProp::None || t.prop() == prop)) found = &t;
  });
  return found;
}

void GTween::kill(const GObject* target, bool complete, TweenProp prop) {
  if (!target) return;
  std::vector<GTweener*> hit;
  forEachLive([&](GTweener& t) {
    if (t.target() == target && (prop == TweenProp::None || t.prop() == prop)) hit.push_back(&t);
  });
  // Kills happen after the walk because completing a tween runs its onComplete, which may start
  // new ones.
  for (auto* t : hit) t->kill(complete);
}

int GTween::runningCount() {
  int n = 0;
  forEachLive([&](GTweener&) { ++n; });
  return n;
}

void GTween::update(float dt) {
  auto& list = tweens();
  for (auto& t : list.added) list.active.push_back(std::move(t));
  list.added.clear();
  // Index loop: completions may start new tweens (they land in `added`).
  for (size_t i = 0; i < list.active.size(); ++i) {
    // The copy keeps the tweener alive while its callbacks run, even if one of them clears the
    // lists.
    auto t = list.active[i];
    t->update(dt);
  }
  // Removal waits until the loop is over, so its indexes stay valid.
  std::erase_if(list.active, [](const std::shared_ptr<GTweener>& t) { return t->completed() || t->killed(); });
}

void GTween::resetForTests() {
  tweens().active.clear();
  tweens().added.clear();
}

}  // namespace platform::ui
