/*
 * Runs tweens from a frame hook that walks one list of shared cores and advances each by scaled or
 * unscaled frame time. A core first uses up its delay, starts once, and then moveForward turns the
 * remaining time into render calls, loop turns and callbacks. A sequence takes its children out of
 * that list and places them with seek, so their state follows its timeline forwards and backwards.
 * Handles hold weak references, so the list or a sequence must keep a core alive. Killing sets a
 * flag, and the frame pass drops the core afterwards.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace platform::tween {

namespace detail {

namespace {
// Bounds the loops walked in one advance (a tiny looping tween after a long frame).
constexpr int kMaxLoopSteps = 10000;
// Float durations and frame steps meet within this much.
constexpr double kEps = 1e-6;
// Rewinds put values back without running anyone's callbacks.
int suppressCallbacks = 0;

struct Manager {
  std::vector<std::shared_ptr<Core>> active;
  bool hooked = false;
};

Manager& manager() {
  static Manager m;
  return m;
}

void updateAll() {
  auto& list = manager().active;
  const float dt = Time::deltaTime(), unscaledDt = Time::unscaledDeltaTime();
  // Tweens made by callbacks are appended behind `count` and first run next frame.
  const size_t count = list.size();
  // The second bound matters because a callback that leads to resetAll empties the list during the
  // walk.
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    // The copy keeps the core alive, and indexing stays valid, when a callback appends a tween and
    // the vector reallocates.
    std::shared_ptr<Core> c = list[i];
    try {
      c->advance(c->unscaled ? unscaledDt : dt);
    } catch (const std::exception& e) {
      log::error(std::string("tween: a callback failed, the tween is killed: ") + e.what());
      c->killed = true;
    }
  }
  // Erasing waits until the walk is over so the indexes hold. A nested core leaves the list here
  // because its sequence now owns it.
  std::erase_if(list, [](const std::shared_ptr<Core>& c) { return c->killed || c->nested; });
}

void resetAll() {
  auto& m = manager();
  // Marking the cores first makes surviving handles read as inactive, even if something else still
  // holds the core.
  for (auto& c : m.active) c->killed = true;
  m.active.clear();
  suppressCallbacks = 0;
}
}  // namespace

void add(const std::shared_ptr<Core>& core) {
  auto& m = manager();
  // The flag stays set through resetAll, so the hooks are registered once however often the list
  // is cleared.
  if (!m.hooked) {
    m.hooked = true;
    Frame::addHook(FramePhase::Tweens, "tween", updateAll, HookPlace::WorldTweens);
    registerResetHook("tween", resetAll);
  }
  m.active.push_back(core);
}

// ---- Core ----

void Core::call(const Callback& fn) {
  if (!fn || suppressCallbacks > 0) return;
  Callback copy = fn;  // the callback may replace itself through its handle
  copy();
}

// The time the tween takes up in a sequence. With delay 0.5, duration 2 and 3 loops it is 0.5 + 2
// * 3 = 6.5 seconds.
double Core::span() const {
  int n = loops < 0 ? 1 : std::max(loops, 1);
  return static_cast<double>(delay) + std::max(static_cast<double>(duration), 0.0) * n;
}

float Core::progress(int loopIdx, double p) const {
  float t = duration > 0 ? static_cast<float>(std::clamp(p / duration, 0.0, 1.0)) : 1.0f;
  // Mirroring comes before the ease, so the way back retraces the same curve instead of easing
  // afresh from the far end.
  if (loopType == LoopType::Yoyo && loopIdx % 2 == 1) t = 1 - t;
  return evaluate(ease, t);
}

bool Core::runStart() {
  if (started) return true;
  // Set before startup and onStart run, so a callback that completes this tween does not start it
  // a second time.
  started = true;
  startup();
  call(onStart);
  // onStart may kill the tween, and callers must then stop before rendering.
  return !killed;
}

void Core::advance(float dt) {
  if (killed || nested || !playing || completed) return;
  if (targetGone()) {
    killed = true;
    return;
  }
  double step = dt;
  if (delayElapsed < delay) {
    delayElapsed += step;
    if (delayElapsed < delay - kEps) return;
    // Time beyond the delay goes into the tween. With delay 0.5, 0.49 already elapsed and a step
    // of 0.03, the first move is 0.02 seconds.
    step = std::max(delayElapsed - delay, 0.0);
    delayElapsed = delay;
  }
  if (!runStart()) return;
  moveForward(step, false);
}

// Splits dt at loop ends and renders each piece. With duration 1, pos 0.9 and dt 0.3 it renders
// loop 0 up to 1, then loop 1 from 0 to 0.2. With toEnd it ignores dt and runs on to the last
// loop's end. Step callbacks wait until the rendering is done.
void Core::moveForward(double dt, bool toEnd) {
  if (completed) return;
  int steps = 0;
  const int loopCount = loops < 0 ? -1 : std::max(loops, 1);
  if (duration <= 0) {
    // Without a duration only the last loop is rendered, and onStepComplete runs once whatever the
    // loop count. An endless tween ends here too, since it could never use up any time.
    int last = loopCount < 0 ? 0 : loopCount - 1;
    loop = last;
    pos = 0;
    render(last, 0, 0, true);
    atLoopStart = false;
    doneLoops = last + 1;
    steps = 1;
    completed = true;
  } else {
    double remaining = dt;
    for (int guard = 0; guard < kMaxLoopSteps; ++guard) {
      // The turn is put off until more time arrives, so a frame that ends exactly on a loop's end
      // shows the end value and not the next loop's start.
      if (pos >= duration) {  // the previous advance ended exactly on a loop's end
        ++loop;
        pos = 0;
        atLoopStart = true;
        beginLoop(loop);
        if (killed) return;
      }
      const bool fromStart = atLoopStart;
      atLoopStart = false;
      const double from = pos, avail = duration - pos;
      if (!toEnd && remaining < avail - kEps) {
        pos += remaining;
        render(loop, from, pos, fromStart);
        break;
      }
      pos = duration;
      render(loop, from, pos, fromStart);
      // Rendering can run user code through the setter or a sequence's callbacks, so a kill has to
      // be looked for after it.
      if (killed) return;
      remaining -= avail;
      ++doneLoops;
      ++steps;
      if (loopCount >= 0 && doneLoops >= loopCount) {
        completed = true;
        break;
      }
      if (!toEnd && remaining <= kEps) break;
    }
  }
  if (killed) return;
  call(onUpdate);
  for (int i = 0; i < steps && !killed; ++i) call(onStepComplete);
  if (killed) return;
  if (completed) {
    call(onComplete);
    // completed is read again because onComplete may have restarted the tween, which clears it and
    // keeps the tween alive.
    if (completed && autoKill && !nested) killed = true;
  }
}

void Core::seek(double t) {
  if (killed || targetGone()) return;
  t = std::clamp(t, 0.0, span());
  // seekPos begins at -1, outside the clamped range, so the first seek gets past this test even
  // for t = 0.
  if (t == seekPos) return;
  seekPos = t;
  const double local = t - delay;
  // The parent has moved back into this child's delay, so its start state is put back.
  if (local < 0) {
    if (started) rewind();
    seekPos = t;
    return;
  }
  if (!runStart()) return;
  const double current = static_cast<double>(loop) * duration + pos;
  if (local >= current) {
    moveForward(local - current, false);
    return;
  }
  // Backwards (a yoyo or a rewinding parent): jump straight to the state at `local`.
  int n = loops < 0 ? 1 : std::max(loops, 1);
  // With duration 2 and 3 loops, local 3 gives k = 1 and p = 1. The cap at n - 1 keeps the very
  // end in the last loop instead of opening another.
  int k = duration > 0 ? std::min(static_cast<int>(local / duration), n - 1) : n - 1;
  double p = duration > 0 ? std::min(local - static_cast<double>(k) * duration, static_cast<double>(duration)) : 0;
  // Going back reopens a finished child, so it can complete again when time runs forwards. This
  // path renders without onUpdate, onStepComplete or onComplete.
  completed = false;
  doneLoops = k;
  const double from = pos;
  loop = k;
  pos = p;
  atLoopStart = p == 0;
  render(k, from, p, false);
}

// started stays set, so a later run reuses the start values, and a shake its offsets, and onStart
// does not run again.
void Core::rewind() {
  if (started) render(0, pos, 0, false);
  loop = 0;
  pos = 0;
  doneLoops = 0;
  completed = false;
  atLoopStart = true;
}

void Core::restart(bool includeDelay) {
  if (killed || nested) return;
  // A counter rather than a flag, because rewinding a sequence raises it again for its children.
  ++suppressCallbacks;
  rewind();
  --suppressCallbacks;
  // Counting the delay as already elapsed is what skips it.
  delayElapsed = includeDelay ? 0 : delay;
  playing = true;
}

void Core::complete() {
  if (killed || completed || nested) return;
  // An endless tween needs a finite count for moveForward to stop at. While loop 4 is in progress,
  // loops becomes 5.
  if (loops < 0) loops = loop + 1;
  // Completing during the delay skips the rest of it, but the tween still starts, so start values
  // are read and onStart runs.
  delayElapsed = delay;
  if (!runStart()) return;
  moveForward(0, true);
}

void Core::kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst) complete();
  // Set even when complete() did nothing or auto-kill is off.
  killed = true;
}

// ---- Punch and shake ----

void PunchCore::startup() { startValue = getter ? getter() : Vector3{}; }

// vibrato counts half waves of the sine. With vibrato 10, p = 0.05 is the first peak at 0.95 of
// the punch, and p = 0.15 is the opposite peak at 0.85 times elasticity. The factor 1 - p shrinks
// the swings and brings the value home at p = 1.
void PunchCore::render(int loopIdx, double, double to, bool) {
  if (targetGone() || !setter) return;
  float p = progress(loopIdx, to);
  float swing = std::sin(p * kPi * static_cast<float>(std::max(vibrato, 1)));
  if (swing < 0) swing *= elasticity;
  setter(startValue + punch * (swing * (1 - p)));
}

void ShakeCore::startup() {
  startValue = getter ? getter() : Vector3{};
  // 10 swings per second over 0.5 seconds give 5 offsets. At least two are needed, as the decay
  // below divides by n - 1.
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  offsets.assign(n, Vector3{});
  float angle = Random::range(0.0f, 360.0f);
  // The last offset stays zero, which brings the shake back to its start value. With n = 5 and
  // fadeOut the others decay as 1, 0.75, 0.5 and 0.25.
  for (int i = 0; i < n - 1; ++i) {
    // Each swing turns roughly back on the previous one; randomness widens the turn.
    if (i > 0) angle += 180 + Random::range(-randomness, randomness);
    float decay = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n - 1) : 1;
    float rad = angle * kDeg2Rad;
    float z = strength.z != 0 ? Random::range(-1.0f, 1.0f) * strength.z * decay : 0;
    offsets[i] = {std::cos(rad) * strength.x * decay, std::sin(rad) * strength.y * decay, z};
  }
}

void ShakeCore::render(int loopIdx, double, double to, bool) {
  if (targetGone() || !setter || offsets.empty()) return;
  const int n = static_cast<int>(offsets.size());
  // Progress picks a segment between neighbouring offsets. With 5 offsets, progress 0.5 gives f =
  // 2.5, halfway from offsets[1] to offsets[2]. At progress 1, k is held at 4 and the fraction at
  // 1, so the zero offset is reached.
  float f = progress(loopIdx, to) * static_cast<float>(n);
  int k = std::clamp(static_cast<int>(f), 0, n - 1);
  Vector3 from = k == 0 ? Vector3{} : offsets[k - 1];
  Vector3 v = startValue + Vector3::lerp(from, offsets[k], std::min(f - static_cast<float>(k), 1.0f));
  if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  setter(v);
}

// ---- Sequences ----

class SequenceCore : public Core {
 public:
  struct Item {
    double start;
    std::shared_ptr<Core> tween;
    Callback callback;
  };

  // Takes over a tween that has not started and stretches the sequence to cover it. A child at 1
  // with delay 0.5, duration 1 and 2 loops spans 2.5, so the sequence lasts at least 3.5. The span
  // is measured now, so set the child's delay and loops before adding it.
  void insert(double at, const std::shared_ptr<Core>& child) {
    if (!canBuild()) return;
    if (!child) {
      log::warning("tween: a killed tween cannot go into a sequence");
      return;
    }
    if (child.get() == this || child->nested || child->started) {
      log::warning("tween: a tween that runs already or sits in a sequence cannot go into another");
      return;
    }
    if (child->loops < 0) {
      log::warning("tween: an endless tween inside a sequence runs one loop");
      child->loops = 1;
    }
    child->nested = true;
    at = std::max(at, 0.0);
    items.push_back({at, child, nullptr});
    lastStart = at;
    duration = std::max(duration, static_cast<float>(at + child->span()));
  }
  void insertCallback(double at, Callback fn) {
    if (!canBuild()) return;
    at = std::max(at, 0.0);
    items.push_back({at, nullptr, std::move(fn)});
    lastStart = at;
    duration = std::max(duration, static_cast<float>(at));
  }
  void appendInterval(float s) {
    if (!canBuild()) return;
    // A join after an interval lands at the interval's beginning, not at its end.
    lastStart = duration;
    duration += std::max(s, 0.0f);
  }
  void prependInterval(float s) {
    if (!canBuild()) return;
    s = std::max(s, 0.0f);
    for (auto& it : items) it.start += s;
    lastStart += s;
    duration += s;
  }

  double lastStart = 0;

 protected:
  // Refusing changes after the start keeps the items sorted, and keeps render's references into
  // the vector valid while callbacks run.
  bool canBuild() const {
    if (started || killed) {
      log::warning("tween: a sequence cannot change once it has started");
      return false;
    }
    return true;
  }
  void startup() override {
    // The stable sort lets items with equal start times run in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  }
  void render(int loopIdx, double from, double to, bool fromLoopStart) override {
    // Linear sequences keep double precision; eased ones go through the curve.
    double a = timeline(loopIdx, from), b = timeline(loopIdx, to);
    // At the turn of a yoyo the callbacks at the turning point already ran.
    bool inclusive = fromLoopStart && (loopIdx == 0 || loopType != LoopType::Yoyo);
    if (b >= a) {
      // A forward step covers the time after a up to and including b, so a callback at 0.5 runs in
      // the step that ends there and not again in the next. At a loop's start a is included as
      // well, or a callback at time 0 would be missed.
      for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (it.tween) {
          // The added kEps lets a child reach its end when rounding leaves the timeline a hair
          // short; seek clamps any excess to the child's span.
          if (b + kEps >= it.start) it.tween->seek(b - it.start + kEps);
        } else if ((inclusive ? it.start >= a - kEps : it.start > a + kEps) && it.start <= b + kEps) {
          call(it.callback);
        }
      }
    } else {
      // Backwards the items run in reverse order and the range takes in b but not a. Children the
      // timeline has not touched are skipped, since seeking them would start them.
      for (size_t i = items.size(); i-- > 0 && !killed;) {
        Item& it = items[i];
        if (it.tween) {
          if (it.tween->seekPos >= 0) it.tween->seek(b - it.start);
        } else if (it.start >= b - kEps && it.start < a - kEps) {
          call(it.callback);
        }
      }
    }
  }
  double timeline(int loopIdx, double p) const {
    if (ease == Ease::Linear && duration > 0) {
      bool back = loopType == LoopType::Yoyo && loopIdx % 2 == 1;
      return back ? duration - p : p;
    }
    return static_cast<double>(progress(loopIdx, p)) * duration;
  }
  void beginLoop(int) override {
    // A yoyo loop begins where the last one ended, so its children must keep their state; the
    // other loop types replay from the start.
    if (loopType != LoopType::Yoyo) rewindChildren();
  }
  void rewind() override {
    rewindChildren();
    loop = 0;
    pos = 0;
    doneLoops = 0;
    completed = false;
    atLoopStart = true;
  }

 private:
  void rewindChildren() {
    ++suppressCallbacks;
    // In reverse order the earliest child is restored last, so when several children drive one
    // value, its starting state wins.
    for (size_t i = items.size(); i-- > 0;) {
      auto& c = items[i].tween;
      if (!c || c->seekPos < 0) continue;
      c->seek(0);
      c->seekPos = -1;  // untouched again until the timeline reaches it
    }
    --suppressCallbacks;
  }

  std::vector<Item> items;
};

// ---- Alpha and delayed calls ----

namespace {
class AlphaCore : public ValueCore<Color> {
 public:
  float endAlpha = 0;

 protected:
  void startup() override {
    startValue = getter ? getter() : Color{};
    // Copying the start colour keeps red, green and blue constant. They are written with each
    // render, so changes made to them elsewhere during the fade are overwritten.
    endValue = startValue;
    endValue.a = relative ? startValue.a + endAlpha : endAlpha;
    relative = false;
    change = ValueTraits<Color>::diff(startValue, endValue);
  }
};

// Has nothing to render; it exists for its delay and its onComplete.
class CallCore : public Core {
 protected:
  void render(int, double, double, bool) override {}
};
}  // namespace

}  // namespace detail

// ---- Value traits ----

Quaternion ValueTraits<Quaternion>::lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float d = Quaternion::dot(a, b);
  // A quaternion and its negation are the same rotation, and flipping the sign on a negative dot
  // product selects the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  Quaternion r;
  // For nearly equal rotations the sine below approaches zero, so a straight blend replaces the
  // division; normalising afterwards restores unit length.
  if (d > 0.9995f) {
    r = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  } else {
    float th = std::acos(std::min(d, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    r = {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  float n = std::sqrt(Quaternion::dot(r, r));
  return n > 0 ? Quaternion{r.x / n, r.y / n, r.z / n, r.w / n} : Quaternion::identity();
}

// ---- Handles ----

std::shared_ptr<detail::Core> Tween::lockCore() const {
  auto c = core_.lock();
  return c && !c->killed ? c : nullptr;
}

bool Tween::isActive() const { return lockCore() != nullptr; }
bool Tween::isPlaying() const {
  auto c = lockCore();
  return c && c->playing && !c->completed;
}
bool Tween::isComplete() const {
  // Locks the core directly, unlike isPlaying, so an auto-killed tween still reports completion
  // for as long as its core exists.
  auto c = core_.lock();
  return c && c->completed;
}
float Tween::duration(bool includeLoops) const {
  auto c = core_.lock();
  if (!c) return 0;
  if (!includeLoops) return c->duration;
  return c->loops < 0 ? -1 : c->duration * static_cast<float>(std::max(c->loops, 1));
}
float Tween::elapsed() const {
  auto c = core_.lock();
  return c ? static_cast<float>(c->loop) * c->duration + c->pos : 0;
}
int Tween::completedLoops() const {
  auto c = core_.lock();
  return c ? c->doneLoops : 0;
}
bool Tween::sameAs(const Tween& o) const {
  // Compares ownership instead of pointers, so two handles to the same tween still match after its
  // core is gone. Two empty handles also match.
  return !core_.owner_before(o.core_) && !o.core_.owner_before(core_);
}

// Settings on a killed or empty handle are silently ignored. The argument may hold several
// statements, but a comma outside parentheses would split it.
#define TWEEN_SETTER(call)     \
  if (auto c = lockCore()) { \
    call;                      \
  }                            \
  return *this

Tween& Tween::setEase(Ease ease) { TWEEN_SETTER(c->ease = ease); }
Tween& Tween::setDelay(float seconds) { TWEEN_SETTER(c->delay = std::max(seconds, 0.0f)); }
Tween& Tween::setLoops(int loops, LoopType type) {
  TWEEN_SETTER(c->loops = loops < 0 ? -1 : loops; c->loopType = type);
}
Tween& Tween::setAutoKill(bool autoKill) { TWEEN_SETTER(c->autoKill = autoKill); }
Tween& Tween::setUnscaled(bool unscaled) { TWEEN_SETTER(c->unscaled = unscaled); }
// startup uses this flag up when it computes the end value, so setting it later would have no
// effect on this run.
Tween& Tween::setRelative(bool relative) { TWEEN_SETTER(if (!c->started) c->relative = relative); }
// hasTarget is set even for a null target, which then counts as gone and ends the tween at its
// next advance.
Tween& Tween::setTarget(const Ptr<Object>& target) { TWEEN_SETTER(c->hasTarget = true; c->target = target); }
Tween& Tween::onStart(Callback fn) { TWEEN_SETTER(c->onStart = std::move(fn)); }
Tween& Tween::onUpdate(Callback fn) { TWEEN_SETTER(c->onUpdate = std::move(fn)); }
Tween& Tween::onStepComplete(Callback fn) { TWEEN_SETTER(c->onStepComplete = std::move(fn)); }
Tween& Tween::onComplete(Callback fn) { TWEEN_SETTER(c->onComplete = std::move(fn)); }
#undef TWEEN_SETTER

namespace {
// A child's position belongs to its sequence's timeline, so direct control is refused with a
// warning.
bool controllable(const std::shared_ptr<detail::Core>& c) {
  if (!c) return false;
  if (c->nested) {
    log::warning("tween: a tween inside a sequence is controlled through its sequence");
    return false;
  }
  return true;
}
}  // namespace

void Tween::play() {
  if (auto c = lockCore(); controllable(c)) c->playing = true;
}
void Tween::pause() {
  if (auto c = lockCore(); controllable(c)) c->playing = false;
}
void Tween::restart(bool includeDelay) {
  if (auto c = lockCore(); controllable(c)) c->restart(includeDelay);
}
void Tween::complete() {
  if (auto c = lockCore(); controllable(c)) c->complete();
}
void Tween::kill(bool complete) {
  if (auto c = lockCore(); controllable(c)) c->kill(complete);
}

Sequence::Sequence(const std::shared_ptr<detail::SequenceCore>& core) : Tween(core) {}

std::shared_ptr<detail::SequenceCore> Sequence::seq() const {
  // The static cast relies on core_ having come from a SequenceCore, as the constructor requires.
  return std::static_pointer_cast<detail::SequenceCore>(lockCore());
}

Sequence& Sequence::append(const Tween& t) {
  // The sequence's current duration is its end, so the tween starts when everything added so far
  // is over.
  if (auto s = seq()) s->insert(s->duration, t.lockCore());
  return *this;
}
Sequence& Sequence::join(const Tween& t) {
  if (auto s = seq()) s->insert(s->lastStart, t.lockCore());
  return *this;
}
Sequence& Sequence::insert(float atTime, const Tween& t) {
  if (auto s = seq()) s->insert(atTime, t.lockCore());
  return *this;
}
Sequence& Sequence::appendInterval(float seconds) {
  if (auto s = seq()) s->appendInterval(seconds);
  return *this;
}
Sequence& Sequence::prependInterval(float seconds) {
  if (auto s = seq()) s->prependInterval(seconds);
  return *this;
}
Sequence& Sequence::appendCallback(Callback fn) {
  if (auto s = seq()) s->insertCallback(s->duration, std::move(fn));
  return *this;
}
Sequence& Sequence::insertCallback(float atTime, Callback fn) {
  if (auto s = seq()) s->insertCallback(atTime, std::move(fn));
  return *this;
}

// ---- Making tweens ----

Tween toAlpha(Getter<Color> getter, Setter<Color> setter, float endAlpha, float duration) {
  auto core = std::make_shared<detail::AlphaCore>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endAlpha = endAlpha;
  core->duration = duration;
  detail::add(core);
  return Tween(core);
}

Tween punch(Getter<Vector3> getter, Setter<Vector3> setter, const Vector3& punch, float duration, int vibrato,
            float elasticity) {
  auto core = std::make_shared<detail::PunchCore>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->punch = punch;
  core->duration = duration;
  core->vibrato = vibrato;
  core->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  detail::add(core);
  return Tween(core);
}

Tween shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration, const Vector3& strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
  auto core = std::make_shared<detail::ShakeCore>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->duration = duration;
  core->strength = strength;
  core->vibrato = vibrato;
  // At 0 each swing turns straight back; at 180 the turn may go in any direction.
  core->randomness = std::clamp(randomness, 0.0f, 180.0f);
  core->snapping = snapping;
  core->fadeOut = fadeOut;
  detail::add(core);
  return Tween(core);
}

Tween shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration, float strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
  return shake(std::move(getter), std::move(setter), duration, Vector3{strength, strength, 0}, vibrato, randomness,
               snapping, fadeOut);
}

// duration stays 0, so the first update after the delay completes the tween and runs fn through
// onComplete.
Tween delayedCall(float delay, Callback fn) {
  auto core = std::make_shared<detail::CallCore>();
  core->delay = std::max(delay, 0.0f);
  core->onComplete = std::move(fn);
  detail::add(core);
  return Tween(core);
}

Sequence sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  // A linear ease makes timeline positions equal elapsed seconds; another ease would shift when
  // children and callbacks run.
  core->ease = Ease::Linear;
  detail::add(core);
  return Sequence(core);
}

int kill(const Ptr<Object>& target, bool complete) {
  if (!target) return 0;  // tweens of a destroyed target end by themselves
  // Completing can run callbacks that add tweens, so the loop walks a copy. Tweens added meanwhile
  // are spared, and those a callback has already killed are skipped and not counted.
  auto snapshot = detail::manager().active;
  int n = 0;
  for (auto& c : snapshot) {
    if (c->killed || c->nested || !c->hasTarget || !c->target.sameAs(target)) continue;
    c->kill(complete);
    ++n;
  }
  return n;
}

int killAll(bool complete) {
  auto snapshot = detail::manager().active;
  int n = 0;
  for (auto& c : snapshot) {
    if (c->killed || c->nested) continue;
    c->kill(complete);
    ++n;
  }
  return n;
}

// A tween still in its delay counts, but a paused one does not, nor does one inside a sequence,
// even if its own target matches.
bool isTweening(const Ptr<Object>& target) {
  if (!target) return false;
  for (auto& c : detail::manager().active)
    if (!c->killed && !c->nested && c->playing && !c->completed && c->hasTarget && c->target.sameAs(target))
      return true;
  return false;
}

// Killed and nested cores can stay in the list until the next frame pass, so the list's size would
// be too high.
int activeCount() {
  int n = 0;
  for (auto& c : detail::manager().active)
    if (!c->killed && !c->nested) ++n;
  return n;
}

}  // namespace platform::tween
