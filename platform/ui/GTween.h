// UI tweens: values, and the scale, alpha, position and rotation of UI objects, with delay, eases
// and completion. They run in the UI phase on unscaled time. A tween whose target object is
// disposed ends silently; a killed tween never calls its completion unless killed "complete".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform::ui {

class GObject;

enum class EaseType {
  Linear,
  SineIn, SineOut, SineInOut,
  QuadIn, QuadOut, QuadInOut,
  CubicIn, CubicOut, CubicInOut,
  QuartIn, QuartOut, QuartInOut,
  ExpoIn, ExpoOut, ExpoInOut,
  CircIn, CircOut, CircInOut,
  BackIn, BackOut, BackInOut,
  ElasticIn, ElasticOut, ElasticInOut,
  BounceIn, BounceOut, BounceInOut,
};
// Eased fraction of t in [0, 1].
float evaluateEase(EaseType ease, float t);
// "quadOut", "Linear", "backOut"... (case-insensitive); unknown names give QuadOut.
EaseType easeFromName(const std::string& name);

enum class TweenProp { None, X, Y, XY, Scale, ScaleX, ScaleY, Alpha, Rotation, Width, Height, Size };

class GTweener {
 public:
  GTweener& setDelay(float seconds);
  GTweener& setEase(EaseType ease);
  // Repeats after the first run (-1 endless); yoyo plays every second run backwards.
  GTweener& setRepeat(int times, bool yoyo = false);
  // The object whose property the tween drives (and whose disposal ends the tween).
  GTweener& setTarget(GObject* target, TweenProp prop = TweenProp::None);
  // Ends with the target: the tween stops silently once `owner` is destroyed.
  GTweener& setOwner(Ptr<Object> owner);
  GTweener& onUpdate(std::function<void(GTweener&)> fn);
  GTweener& onStart(std::function<void(GTweener&)> fn);
  GTweener& onComplete(std::function<void()> fn);
  // Completes now (complete = true: jumps to the end value and calls completion) or just stops.
  void kill(bool complete = false);

  float value() const { return value_.x; }
  Vector2 value2() const { return value_; }
  float startValue() const { return start_.x; }
  float endValue() const { return end_.x; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  EaseType ease() const { return ease_; }
  bool completed() const { return completed_; }
  bool killed() const { return killed_; }
  GObject* target() const;
  TweenProp prop() const { return prop_; }

 private:
  friend class GTween;
  void update(float dt);
  void apply();
  void finish(bool callComplete);

  Vector2 start_, end_, value_;
  float duration_ = 0;
  float delay_ = 0;
  float elapsed_ = 0;
  EaseType ease_ = EaseType::QuadOut;
  int repeat_ = 0;
  bool yoyo_ = false;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool hasTarget_ = false;
  bool hasOwner_ = false;
  Ptr<Object> target_;
  Ptr<Object> owner_;
  TweenProp prop_ = TweenProp::None;
  std::function<void(GTweener&)> onUpdate_;
  std::function<void(GTweener&)> onStart_;
  std::function<void()> onComplete_;
};

class GTween {
 public:
  // New tweens start on the next UI tick. The returned reference stays valid until the tween ends.
  static GTweener& to(float start, float end, float duration);
  static GTweener& to(Vector2 start, Vector2 end, float duration);
  // Calls its completion after `delay` seconds.
  static GTweener& delayedCall(float delay);
  static bool isTweening(const GObject* target, TweenProp prop = TweenProp::None);
  static void kill(const GObject* target, bool complete = false, TweenProp prop = TweenProp::None);
  static GTweener* getTween(const GObject* target, TweenProp prop = TweenProp::None);
  static int runningCount();
  // Advances every tween (the UI phase calls it with the unscaled frame time).
  static void update(float dt);
  static void resetForTests();
};

}  // namespace platform::ui
