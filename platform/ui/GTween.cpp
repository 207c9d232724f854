#include "platform/ui/GTween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/GObject.h"

namespace platform::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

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

float evaluateEase(EaseType ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float s = 1.70158f;
  switch (ease) {
    case EaseType::Linear: return t;
    case EaseType::SineIn: return 1 - std::cos(t * kPi / 2);
    case EaseType::SineOut: return std::sin(t * kPi / 2);
    case EaseType::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case EaseType::QuadIn: return t * t;
    case EaseType::QuadOut: return -t * (t - 2);
    case EaseType::QuadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case EaseType::CubicIn: return t * t * t;
    case EaseType::CubicOut: { float u = t - 1; return u * u * u + 1; }
    case EaseType::CubicInOut: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case EaseType::QuartIn: return t * t * t * t;
    case EaseType::QuartOut: { float u = t - 1; return 1 - u * u * u * u; }
    case EaseType::QuartInOut: { if (t < 0.5f) return 8 * t * t * t * t; float u = t - 1; return 1 - 8 * u * u * u * u; }
    case EaseType::ExpoIn: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case EaseType::ExpoOut: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case EaseType::ExpoInOut:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case EaseType::CircIn: return 1 - std::sqrt(1 - t * t);
    case EaseType::CircOut: { float u = t - 1; return std::sqrt(1 - u * u); }
    case EaseType::CircInOut:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case EaseType::BackIn: return t * t * ((s + 1) * t - s);
    case EaseType::BackOut: { float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
    case EaseType::BackInOut: {
      float s2 = s * 1.525f;
      if (t < 0.5f) { float u = 2 * t; return 0.5f * (u * u * ((s2 + 1) * u - s2)); }
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case EaseType::ElasticIn:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * (2 * kPi) / 0.3f);
    case EaseType::ElasticOut:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
    case EaseType::ElasticInOut:
      if (t == 0 || t == 1) return t;
      if (t < 0.5f) return -0.5f * std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * (2 * kPi) / 4.5f);
      return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * (2 * kPi) / 4.5f) * 0.5f + 1;
    case EaseType::BounceIn: return 1 - bounceOut(1 - t);
    case EaseType::BounceOut: return bounceOut(t);
    case EaseType::BounceInOut: return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) * 0.5f : bounceOut(2 * t - 1) * 0.5f + 0.5f;
  }
  return t;
}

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
GTweener& GTweener::setRepeat(int times, bool yoyo) { repeat_ = times; yoyo_ = yoyo; return *this; }
GTweener& GTweener::setTarget(GObject* target, TweenProp prop) {
  hasTarget_ = target != nullptr;
  target_ = target ? Ptr<Object>(target->handle<GObject>()) : Ptr<Object>();
  prop_ = prop;
  return *this;
}
GTweener& GTweener::setOwner(Ptr<Object> owner) { hasOwner_ = true; owner_ = std::move(owner); return *this; }
GTweener& GTweener::onUpdate(std::function<void(GTweener&)> fn) { onUpdate_ = std::move(fn); return *this; }
GTweener& GTweener::onStart(std::function<void(GTweener&)> fn) { onStart_ = std::move(fn); return *this; }
GTweener& GTweener::onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }

GObject* GTweener::target() const { return dynamic_cast<GObject*>(target_.get()); }

void GTweener::kill(bool complete) {
  if (killed_ || completed_) return;
  if (complete) {
    value_ = (yoyo_ && repeat_ % 2 == 1) ? start_ : end_;
    apply();
    finish(true);
  } else {
    killed_ = true;
  }
}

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
  completed_ = true;
  if (callComplete && onComplete_) {
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    try {
      fn();
    } catch (const std::exception& e) {
      log::exception(e);
    }
  }
}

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
  if (duration_ <= 0) {
    t = 1;
    done = true;
  } else {
    cycle = static_cast<int>(run / duration_);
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
  if (done && reverse) e = 0;
  if (done && !reverse) e = 1;
  value_ = start_ + (end_ - start_) * e;
  apply();
  if (onUpdate_) onUpdate_(*this);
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

GTweener& GTween::delayedCall(float delay) {
  auto& t = to(0.0f, 1.0f, 0.0f);
  t.setDelay(delay);
  return t;
}

namespace {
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
    auto t = list.active[i];
    t->update(dt);
  }
  std::erase_if(list.active, [](const std::shared_ptr<GTweener>& t) { return t->completed() || t->killed(); });
}

void GTween::resetForTests() {
  tweens().active.clear();
  tweens().added.clear();
}

}  // namespace platform::ui
