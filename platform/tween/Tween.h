// The tweening library for world and UI values: tweens of a value through a getter and a setter,
// punch and shake, sequences, delays, loops and eases. Tweens are owned by the library and run in
// the frame's Tweens phase on scaled time (unscaled on request); callers hold `Tween` handles,
// which read as inactive once the tween is killed (auto-kill on completion unless told not to).
//
// Rules callers rely on:
//  - a tween made before the Tweens phase of a frame advances in that frame; one made inside a
//    tween callback first advances in the next frame;
//  - a completion callback never runs after a kill;
//  - a tween whose target (setTarget) is destroyed ends silently: no setter, no callback;
//  - a zero or negative duration completes at its first update (after its delay);
//  - start values are read when a tween starts (after its delay), unless given (fromTo).
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace platform::tween {

enum class LoopType {
  Restart,      // each loop starts over from the start value
  Yoyo,         // every second loop runs backwards
  Incremental,  // each loop continues from where the previous one ended (sequences: as Restart)
};

using Callback = std::function<void()>;

namespace detail {
class Core;
class SequenceCore;
}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(const std::shared_ptr<detail::Core>& core) : core_(core) {}

  // Not killed (a completed tween that is not auto-killed stays active).
  bool isActive() const;
  explicit operator bool() const { return isActive(); }
  bool isPlaying() const;
  bool isComplete() const;
  // Duration of one loop (without the delay); with loops: the whole run, -1 when endless.
  float duration(bool includeLoops = false) const;
  // Time run since the start, without the delay, loops included.
  float elapsed() const;
  int completedLoops() const;
  bool sameAs(const Tween& o) const;

  // Settings; each returns the handle so they chain. Changing them on a running tween is allowed.
  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  // -1 loops forever.
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  Tween& setAutoKill(bool autoKill);
  // Run on unscaled time (keeps its pace at any time scale).
  Tween& setUnscaled(bool unscaled = true);
  // The end value counts from the start value.
  Tween& setRelative(bool relative = true);
  // Kill by target finds it; when the target is destroyed the tween ends silently.
  Tween& setTarget(const Ptr<Object>& target);

  // Callbacks. onStart: first start after the delay; onUpdate: every advance; onStepComplete:
  // each completed loop; onComplete: the end of the last loop.
  Tween& onStart(Callback fn);
  Tween& onUpdate(Callback fn);
  Tween& onStepComplete(Callback fn);
  Tween& onComplete(Callback fn);

  // Control. Tweens inside a sequence are controlled through the sequence.
  void play();
  void pause();
  // Back to the start (values too) and playing; also after completion when not auto-killed.
  void restart(bool includeDelay = true);
  // Jumps to the end, running the completion (an endless tween ends at the end of its loop).
  void complete();
  // Stops for good; with complete = true it is completed first.
  void kill(bool complete = false);

 protected:
  std::shared_ptr<detail::Core> lockCore() const;
  std::weak_ptr<detail::Core> core_;
  friend class Sequence;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core);

  // Building is refused (with a warning) once the sequence has started. A tween is taken over
  // by the sequence: it no longer runs on its own.
  Sequence& append(const Tween& t);
  // At the start of the last tween, callback or interval added.
  Sequence& join(const Tween& t);
  Sequence& insert(float atTime, const Tween& t);
  Sequence& appendInterval(float seconds);
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(Callback fn);
  Sequence& insertCallback(float atTime, Callback fn);

  // Chainable settings with the sequence type.
  Sequence& setEase(Ease ease) { Tween::setEase(ease); return *this; }
  Sequence& setDelay(float s) { Tween::setDelay(s); return *this; }
  Sequence& setLoops(int loops, LoopType type = LoopType::Restart) { Tween::setLoops(loops, type); return *this; }
  Sequence& setAutoKill(bool a) { Tween::setAutoKill(a); return *this; }
  Sequence& setUnscaled(bool u = true) { Tween::setUnscaled(u); return *this; }
  Sequence& setTarget(const Ptr<Object>& t) { Tween::setTarget(t); return *this; }
  Sequence& onComplete(Callback fn) { Tween::onComplete(std::move(fn)); return *this; }

 private:
  std::shared_ptr<detail::SequenceCore> seq() const;
};

// ---- Value traits: how a tweened type interpolates and adds --------------------------------

template <class T>
struct ValueTraits;

template <class T>
struct LinearTraits {
  static T lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T add(const T& a, const T& d) { return a + d; }
  static T diff(const T& a, const T& b) { return b - a; }
  static T times(const T& d, int n) { return d * static_cast<float>(n); }
};
template <> struct ValueTraits<float> : LinearTraits<float> {};
template <> struct ValueTraits<Vector2> : LinearTraits<Vector2> {};
template <> struct ValueTraits<Vector3> : LinearTraits<Vector3> {};
template <>
struct ValueTraits<Color> {
  static Color lerp(const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); }
  static Color add(const Color& a, const Color& d) { return {a.r + d.r, a.g + d.g, a.b + d.b, a.a + d.a}; }
  static Color diff(const Color& a, const Color& b) { return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a}; }
  static Color times(const Color& d, int n) {
    float f = static_cast<float>(n);
    return {d.r * f, d.g * f, d.b * f, d.a * f};
  }
};
// Rotations take the shorter way; the change is a rotation applied on top of the start.
template <>
struct ValueTraits<Quaternion> {
  static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);  // unclamped slerp
  static Quaternion add(const Quaternion& a, const Quaternion& d) { return d * a; }
  static Quaternion diff(const Quaternion& a, const Quaternion& b) { return b * a.inverse(); }
  static Quaternion times(const Quaternion& d, int n) {
    Quaternion r = Quaternion::identity();
    for (int i = 0; i < n; ++i) r = d * r;
    return r;
  }
};

// ---- Internals shared with the templates below --------------------------------------------

namespace detail {

class Core : public std::enable_shared_from_this<Core> {
 public:
  virtual ~Core() = default;

  // Top-level advance by one frame's time.
  void advance(float dt);
  // Sequence children: go to `t` seconds from the child's own start (delay included).
  void seek(double t);
  void restart(bool includeDelay);
  void complete();
  void kill(bool complete);
  double span() const;  // delay + all loops (one loop when endless)
  bool targetGone() const { return hasTarget && !target; }

  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  bool hasTarget = false;
  Ptr<Object> target;
  Callback onStart, onUpdate, onStepComplete, onComplete;

  bool killed = false;
  bool playing = true;
  bool completed = false;
  bool started = false;
  bool nested = false;
  // Time is kept in double so frame steps add up to loop and callback times at the right frame.
  double delayElapsed = 0;
  int loop = 0;
  double pos = 0;
  int doneLoops = 0;
  bool atLoopStart = true;
  double seekPos = -1;  // sequence children: last position sought, -1 before the first

 protected:
  // Reads start values and the like, once, when the tween first starts.
  virtual void startup() {}
  // Applies the state at position `to` of loop `loopIdx` (coming from `from`).
  virtual void render(int loopIdx, double from, double to, bool fromLoopStart) = 0;
  virtual void beginLoop(int /*loopIdx*/) {}
  // Puts everything back to the very start (restart, sequence loops).
  virtual void rewind();

  // Normalised, eased progress at `p` in loop `loopIdx` (yoyo loops mirrored).
  float progress(int loopIdx, double p) const;
  bool runStart();
  void moveForward(double dt, bool toEnd);
  static void call(const Callback& fn);
};

template <class T>
class ValueCore : public Core {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T startValue{}, endValue{}, change{};
  bool hasFrom = false;
  T fromValue{};

 protected:
  void startup() override {
    using Tr = ValueTraits<T>;
    startValue = hasFrom ? fromValue : (getter ? getter() : T{});
    if (relative) endValue = Tr::add(startValue, endValue);
    relative = false;  // applied once; a restart keeps the same end
    change = Tr::diff(startValue, endValue);
  }
  void render(int loopIdx, double, double to, bool) override {
    using Tr = ValueTraits<T>;
    if (targetGone() || !setter) return;
    T v = Tr::lerp(startValue, endValue, progress(loopIdx, to));
    if (loopType == LoopType::Incremental && loopIdx > 0) v = Tr::add(v, Tr::times(change, loopIdx));
    setter(v);
  }
};

// Punch: from the start value towards `punch` and back in decaying swings, ending at the start.
class PunchCore : public Core {
 public:
  std::function<Vector3()> getter;
  std::function<void(const Vector3&)> setter;
  Vector3 punch, startValue;
  int vibrato = 10;
  float elasticity = 1;

 protected:
  void startup() override;
  void render(int loopIdx, double from, double to, bool fromLoopStart) override;
};

// Shake: random offsets around the start value, `vibrato` per second, ending at the start.
class ShakeCore : public Core {
 public:
  std::function<Vector3()> getter;
  std::function<void(const Vector3&)> setter;
  Vector3 strength, startValue;
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  std::vector<Vector3> offsets;

 protected:
  void startup() override;
  void render(int loopIdx, double from, double to, bool fromLoopStart) override;
};

// Adds a new tween to the running set (registers the frame hook on first use).
void add(const std::shared_ptr<Core>& core);

}  // namespace detail

// ---- Making tweens ------------------------------------------------------------------------

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(const T&)>>;

// Tweens a value from what the getter gives at the start to `end`. T is float, Vector2, Vector3,
// Color or Quaternion (the type of `end`).
template <class T>
Tween to(Getter<T> getter, Setter<T> setter, const T& end, float duration) {
  auto core = std::make_shared<detail::ValueCore<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = end;
  core->duration = duration;
  detail::add(core);
  return Tween(core);
}

// Tweens a value from `from` (set when the tween starts) to `end`.
template <class T>
Tween fromTo(Setter<T> setter, const T& from, const T& end, float duration) {
  auto core = std::make_shared<detail::ValueCore<T>>();
  core->setter = std::move(setter);
  core->hasFrom = true;
  core->fromValue = from;
  core->endValue = end;
  core->duration = duration;
  detail::add(core);
  return Tween(core);
}

// Tweens only the alpha of a colour (sprite fades).
Tween toAlpha(Getter<Color> getter, Setter<Color> setter, float endAlpha, float duration);

// Punches a value by `punch` and back; vibrato: swings over the duration; elasticity 0..1: how
// far the swings go past the start value on the other side.
Tween punch(Getter<Vector3> getter, Setter<Vector3> setter, const Vector3& punch, float duration, int vibrato = 10,
            float elasticity = 1);

// Shakes a value around its start; randomness in degrees (0..180) between swing directions.
Tween shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration, const Vector3& strength, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true);
// The game's world is flat: a single strength shakes x and y.
Tween shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration, float strength, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true);

// A callback after `delay` seconds (a tween of no duration).
Tween delayedCall(float delay, Callback fn);

// An empty sequence, playing (it starts at its first update, once built).
Sequence sequence();

// Kills every running tween whose target is `target`; returns how many.
int kill(const Ptr<Object>& target, bool complete = false);
int killAll(bool complete = false);
bool isTweening(const Ptr<Object>& target);
// Tweens alive and not taken over by a sequence.
int activeCount();

}  // namespace platform::tween
