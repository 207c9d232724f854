/*
 * Tweens read and write plain values through getters and setters, and the frame loop advances them
 * by 1/60 s a frame at normal time scale. The tests build a tween or a sequence, run a known
 * number of frames and compare the value with the one worked out for that moment. Callbacks record
 * names with frame numbers, which pins down their order and timing. Together they cover eases,
 * loops, sequences, delays, kills, restarts and what happens when a target is destroyed.
 */
#include "platform/tween/Tween.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "tests/support/GameTest.h"

using namespace platform;
namespace tw = platform::tween;

namespace {
// A float the tweens drive, with the getter and setter they need.
struct Value {
  float v = 0;
  // Both closures hold this, so a Value must neither move nor die while a tween still uses it.
  tw::Getter<float> get() {
    return [this] { return v; };
  }
  tw::Setter<float> set() {
    return [this](const float& x) { v = x; };
  }
};
}  // namespace

class Tweens : public testing_support::GameTest {
 protected:
  // Runs one frame and records "name@frame" for every event seen in it.
  void frame() {
    // Raised before the frame runs, so a callback fired inside the first frame records 1 and not
    // 0.
    ++frameNo;
    Frame::runFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  tw::Callback mark(const std::string& name) {
    // The name is copied into the closure, but the frame number is read when the callback fires.
    return [this, name] { events.push_back(name + "@" + std::to_string(frameNo)); };
  }
  int frameNo = 0;
  std::vector<std::string> events;
};

TEST_F(Tweens, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
  Value x;
  auto t = tw::to(x.get(), x.set(), 10.0f, 1.0f);
  frames(30);
  // 30 frames are half of the second, and OutQuad gives 1 - 0.5 * 0.5 = 0.75 there, hence 7.5 out
  // of 10.
  EXPECT_NEAR(x.v, 10 * tw::evaluate(tw::Ease::OutQuad, 0.5f), 1e-3);
  EXPECT_NEAR(x.v, 7.5f, 1e-3);
  frames(30);
  EXPECT_EQ(x.v, 10);
  EXPECT_FALSE(t.isActive());  // auto-killed
}

TEST_F(Tweens, EasesStartAtZeroEndAtOneAndKeepTheirShape) {
  using E = tw::Ease;
  const E all[] = {E::Linear,    E::InSine,    E::OutSine,    E::InOutSine,    E::InQuad,    E::OutQuad,
                   E::InOutQuad, E::InCubic,   E::OutCubic,   E::InOutCubic,   E::InQuart,   E::OutQuart,
                   E::InOutQuart, E::InQuint,  E::OutQuint,   E::InOutQuint,   E::InExpo,    E::OutExpo,
                   E::InOutExpo, E::InCirc,    E::OutCirc,    E::InOutCirc,    E::InBack,    E::OutBack,
                   E::InOutBack, E::InElastic, E::OutElastic, E::InOutElastic, E::InBounce,  E::OutBounce,
                   E::InOutBounce};
  for (E e : all) {
    // The enumerator's number is printed on failure to tell which ease in the loop was wrong.
    EXPECT_NEAR(tw::evaluate(e, 0), 0, 1e-4) << static_cast<int>(e);
    EXPECT_NEAR(tw::evaluate(e, 1), 1, 1e-4) << static_cast<int>(e);
  }
  // For OutBounce, 0.5 lies on the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
  const std::pair<E, float> midpoints[] = {{E::Linear, 0.5f},    {E::InQuad, 0.25f},  {E::OutQuad, 0.75f},
                                           {E::InOutSine, 0.5f}, {E::InCubic, 0.125f}, {E::OutBounce, 0.765625f}};
  for (auto [e, expected] : midpoints) EXPECT_NEAR(tw::evaluate(e, 0.5f), expected, 1e-4) << static_cast<int>(e);
  EXPECT_LT(tw::evaluate(E::InBack, 0.2f), 0);   // pulls back first
  EXPECT_GT(tw::evaluate(E::OutBack, 0.8f), 1);  // overshoots
}

TEST_F(Tweens, ZeroOrNegativeDurationCompletesAtItsFirstUpdate) {
  for (float d : {0.0f, -1.0f}) {
    Value x;
    int completes = 0;
    tw::to(x.get(), x.set(), 5.0f, d).onComplete([&] { ++completes; });
    // Creating the tween does not apply the end value by itself; the first frame does, and later
    // frames must not complete it again.
    frame();
    EXPECT_EQ(x.v, 5);
    EXPECT_EQ(completes, 1);
    frames(3);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(Tweens, SequenceTimingsOfAppendJoinInsertIntervalsAndCallbacks) {
  Value a, b, c;
  // Before the prepend, a fills [0, 0.5] and b joins it at 0, the interval runs to 0.75, and c is
  // inserted at [0.25, 0.75]. prependInterval then shifts all of these, callbacks included, by 0.5
  // s, so it does not matter that it is called last.
  auto seq = tw::sequence();
  seq.appendCallback(mark("begin"))
      .append(tw::to(a.get(), a.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear).onComplete(mark("a done")))
      .join(tw::to(b.get(), b.set(), 1.0f, 0.25f).setEase(tw::Ease::Linear).onComplete(mark("b done")))
      .appendInterval(0.25f)
      .appendCallback(mark("after interval"))
      .insert(0.25f, tw::to(c.get(), c.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear).onStart(mark("c start")))
      .insertCallback(0.1f, mark("at 0.1"))
      .prependInterval(0.5f)
      .onComplete(mark("seq done"));
  // Timeline after the prepend: a [0.5, 1.0], b [0.5, 0.75], c [0.75, 1.25], callbacks at 0.5, 0.6, 1.25.
  EXPECT_FLOAT_EQ(seq.duration(), 1.25f);
  frames(30);  // t = 0.5
  EXPECT_EQ(events, std::vector<std::string>{"begin@30"});
  EXPECT_NEAR(a.v, 0, 1e-4);
  frames(6);  // t = 0.6
  EXPECT_NEAR(a.v, 0.2f, 1e-4);
  EXPECT_NEAR(b.v, 0.4f, 1e-4);
  EXPECT_EQ(c.v, 0);  // not reached yet
  // 30 + 6 + 39 = 75 frames, which is 1.25 s.
  frames(39);  // t = 1.25
  // b ends and c starts at the same moment, 0.75 s, and b's completion is expected first. The
  // sequence completes after the callback that sits at its very end.
  EXPECT_EQ(events, (std::vector<std::string>{"begin@30", "at 0.1@36", "b done@45", "c start@45", "a done@60",
                                              "after interval@75", "seq done@75"}));
  EXPECT_EQ(a.v, 1);
  EXPECT_EQ(b.v, 1);
  EXPECT_EQ(c.v, 1);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(Tweens, YoyoLoopsRunBackAndEndlessLoopsNeverComplete) {
  Value x, y;
  int steps = 0, completes = 0;
  tw::to(x.get(), x.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear).setLoops(2, tw::LoopType::Yoyo);
  auto endless = tw::to(y.get(), y.set(), 2.0f, 0.5f)
                     .setEase(tw::Ease::Linear)
                     .setLoops(-1, tw::LoopType::Yoyo)
                     .onStepComplete([&] { ++steps; })
                     .onComplete([&] { ++completes; });
  frames(30);
  EXPECT_EQ(x.v, 1);
  // Frame 45 is half way through the second swing, so both values are on their way back down.
  frames(15);
  EXPECT_NEAR(x.v, 0.5f, 1e-4);
  EXPECT_NEAR(y.v, 1.0f, 1e-4);
  frames(15);
  EXPECT_EQ(x.v, 0);
  frames(600);
  // 30 + 15 + 15 + 600 = 660 frames, at 30 frames a swing, make 22 steps.
  EXPECT_EQ(steps, 22);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(endless.isPlaying());
  EXPECT_NEAR(y.v, 0, 1e-4);  // an even number of swings: back at the start
}

TEST_F(Tweens, RestartAndIncrementalLoops) {
  Value x, y;
  tw::to(x.get(), x.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear).setLoops(3, tw::LoopType::Incremental);
  tw::to(y.get(), y.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear).setLoops(2);
  // One and a half loops. The incremental tween starts its second loop from 1 and stands at 1.5,
  // while the default loop went back to 0 and stands at 0.5.
  frames(45);
  EXPECT_NEAR(x.v, 1.5f, 1e-4);
  EXPECT_NEAR(y.v, 0.5f, 1e-4);
  frames(45);
  EXPECT_EQ(x.v, 3);
  EXPECT_EQ(y.v, 1);
}

TEST_F(Tweens, KillByTargetRunsNoCompletion) {
  auto owner = std::make_shared<Object>("node");
  auto other = std::make_shared<Object>("other");
  Value x, y;
  int completes = 0;
  tw::to(x.get(), x.set(), 1.0f, 1.0f).setTarget(owner).onComplete([&] { ++completes; });
  // The nested tween has no target of its own; the sequence carries the owner and counts as one in
  // the kill below.
  auto seq = tw::sequence().append(tw::to(x.get(), x.set(), 2.0f, 1.0f)).setTarget(owner).onComplete([&] { ++completes; });
  auto kept = tw::to(y.get(), y.set(), 1.0f, 0.5f).setTarget(other);
  frames(10);
  EXPECT_TRUE(tw::isTweening(owner));
  EXPECT_EQ(tw::kill(owner), 2);
  float frozen = x.v;
  // With the 10 frames before, this passes the 60-frame length of both killed tweens, so a
  // survivor would have moved x or completed.
  frames(70);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(x.v, frozen);
  EXPECT_FALSE(tw::isTweening(owner));
  EXPECT_EQ(y.v, 1);

  // Killing with completion jumps to the end and runs it once.
  tw::to(x.get(), x.set(), 9.0f, 1.0f).setTarget(owner).onComplete([&] { ++completes; });
  EXPECT_EQ(tw::kill(owner, true), 1);
  EXPECT_EQ(x.v, 9);
  EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, KillFromOwnUpdateStopsBeforeCompletion) {
  Value x;
  int completes = 0;
  // Declared ahead of the assignment so that the update callback can refer to it; t is filled in
  // before a frame runs that callback.
  tw::Tween t;
  // With zero duration, the update and the completion fall in the same frame, so the kill has to
  // take effect between the two.
  t = tw::to(x.get(), x.set(), 1.0f, 0.0f).onUpdate([&] { t.kill(); }).onComplete([&] { ++completes; });
  frames(2);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, DestroyedTargetEndsSilently) {
  auto owner = std::make_shared<Object>("node");
  Value x;
  int calls = 0;
  // One counter serves updates and completion, so an unchanged count later shows that neither ran.
  auto t = tw::to(x.get(), x.set(), 1.0f, 1.0f).setTarget(owner).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
  frames(5);
  int seen = calls;
  float at = x.v;
  // The test still holds the shared pointer, so the tween has to notice the destroyed mark and not
  // an expired pointer.
  owner->markDestroyed();
  frames(100);
  EXPECT_EQ(calls, seen);
  EXPECT_EQ(x.v, at);
  EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, RestartAfterCompletionWhenNotAutoKilled) {
  Value x;
  int completes = 0;
  // Without auto-kill the finished tween stays active, which is what lets restart run it, and its
  // completion, a second time.
  auto t = tw::to(x.get(), x.set(), 1.0f, 0.5f).setAutoKill(false).setEase(tw::Ease::Linear).onComplete([&] { ++completes; });
  frames(30);
  EXPECT_TRUE(t.isComplete());
  EXPECT_TRUE(t.isActive());
  t.restart();
  EXPECT_EQ(x.v, 0);  // back to the start value at once
  frames(15);
  EXPECT_NEAR(x.v, 0.5f, 1e-4);
  frames(15);
  EXPECT_EQ(completes, 2);
}

TEST_F(Tweens, RestartedSequenceReplaysFromItsStartValues) {
  Value alpha;
  int finished = 0;
  auto seq = tw::sequence()
                 .append(tw::fromTo<float>(alpha.set(), 0.0f, 1.0f, 0.25f))
                 .appendInterval(0.5f)
                 .append(tw::to(alpha.get(), alpha.set(), 0.0f, 0.25f))
                 .appendCallback([&] { ++finished; })
                 .setAutoKill(false);
  // The fade-in takes 15 frames, so frame 20 is inside the interval with alpha held at 1. The
  // whole sequence lasts 0.25 + 0.5 + 0.25 s, or 60 frames.
  frames(20);
  EXPECT_EQ(alpha.v, 1);
  frames(40);
  EXPECT_EQ(alpha.v, 0);
  EXPECT_EQ(finished, 1);
  seq.restart();
  // Rewinding must leave the first fade's start value here, not the 1 from which the second fade
  // came down.
  EXPECT_EQ(alpha.v, 0);
  frames(15);
  EXPECT_EQ(alpha.v, 1);
  frames(45);
  EXPECT_EQ(alpha.v, 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(Tweens, UnscaledTweenKeepsItsPaceAtTimeScaleTwo) {
  Time::setTimeScale(2);
  Value scaled, unscaled;
  tw::to(scaled.get(), scaled.set(), 1.0f, 1.0f).setEase(tw::Ease::Linear).onComplete(mark("scaled"));
  tw::to(unscaled.get(), unscaled.set(), 1.0f, 1.0f).setEase(tw::Ease::Linear).setUnscaled().onComplete(mark("unscaled"));
  // 15 frames are 0.25 s of real time and 0.5 s of game time at scale 2. The same ratio puts the
  // two completions at frames 60 and 30.
  frames(15);
  EXPECT_NEAR(scaled.v, 0.5f, 1e-4);
  EXPECT_NEAR(unscaled.v, 0.25f, 1e-4);
  frames(45);
  EXPECT_EQ(events, (std::vector<std::string>{"scaled@30", "unscaled@60"}));
}

TEST_F(Tweens, DelayPauseAndPlay) {
  Value x;
  auto t = tw::to(x.get(), x.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear).setDelay(0.5f).onStart(mark("start"));
  // One frame short of the 0.5 s delay: neither the value nor onStart may have been touched.
  frames(29);
  EXPECT_EQ(x.v, 0);
  EXPECT_TRUE(events.empty());
  // Frame 45 is 15 frames past the delay, half of the 30-frame tween.
  frames(16);
  EXPECT_EQ(events, std::vector<std::string>{"start@30"});
  EXPECT_NEAR(x.v, 0.5f, 1e-4);
  t.pause();
  frames(30);
  EXPECT_NEAR(x.v, 0.5f, 1e-4);
  t.play();
  // The pause kept the progress, so the remaining half needs just 15 frames.
  frames(15);
  EXPECT_EQ(x.v, 1);
}

TEST_F(Tweens, DelayedCallAndTweensMadeInCallbacksStartNextFrame) {
  Value x;
  tw::delayedCall(0.5f, [&] {
    events.push_back("call@" + std::to_string(frameNo));
    // Even with zero duration, a tween created during frame 30 waits for frame 31 to get its first
    // update.
    tw::to(x.get(), x.set(), 1.0f, 0.0f).onComplete(mark("inner"));
  });
  frames(32);
  EXPECT_EQ(events, (std::vector<std::string>{"call@30", "inner@31"}));
}

TEST_F(Tweens, RelativeEndAndFromValue) {
  Value x{3};
  // The end value counts from the start: 3 + 2 = 5.
  tw::to(x.get(), x.set(), 2.0f, 0.1f).setRelative();
  frames(6);
  EXPECT_EQ(x.v, 5);
  platform::Color c{1, 0, 0, 1};
  // The red channel must survive, since this tween changes alpha alone.
  tw::toAlpha([&] { return c; }, [&](const platform::Color& v) { c = v; }, 0.0f, 0.1f);
  frames(6);
  EXPECT_EQ(c, (platform::Color{1, 0, 0, 0}));
}

TEST_F(Tweens, VectorColourAndRotationTweens) {
  Vector3 p{1, 1, 0};
  Color col = Color::white();
  Quaternion q = Quaternion::identity();
  // The value type is spelled out because it cannot be deduced from a lambda.
  tw::to<Vector3>([&] { return p; }, [&](const Vector3& v) { p = v; }, Vector3{3, -1, 0}, 0.5f).setEase(tw::Ease::Linear);
  tw::to<Color>([&] { return col; }, [&](const Color& v) { col = v; }, Color::black(), 0.5f).setEase(tw::Ease::Linear);
  tw::to<Quaternion>([&] { return q; }, [&](const Quaternion& v) { q = v; }, Quaternion::euler(0, 0, 90), 0.5f)
      .setEase(tw::Ease::Linear);
  frames(15);
  // Half way, x has gone from 1 to 2 of 3, and y from 1 to 0 on its way to -1.
  EXPECT_NEAR(p.x, 2, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(col.r, 0.5f, 1e-4);
  EXPECT_NEAR(q.eulerAngles().z, 45, 1e-2);
  frames(15);
  EXPECT_EQ(p, (Vector3{3, -1, 0}));
  EXPECT_NEAR(q.eulerAngles().z, 90, 1e-2);
}

TEST_F(Tweens, PunchAndShakeReturnToTheStart) {
  Vector3 scale{1, 1, 1}, cam{0, 0, -10};
  float furthest = 0, maxShake = 0;
  tw::punch([&] { return scale; }, [&](const Vector3& v) { scale = v; }, Vector3{0.5f, -0.4f, 0}, 1.0f, 5, 1)
      .onUpdate([&] { furthest = std::max(furthest, scale.x - 1); });
  tw::shake([&] { return cam; }, [&](const Vector3& v) { cam = v; }, 0.5f, 0.3f, 20, 90, false, true)
      .onUpdate([&] { maxShake = std::max(maxShake, (cam - Vector3{0, 0, -10}).magnitude()); });
  // The shake lasts 0.5 s and is over by now, while the punch needs the second 30 frames.
  frames(30);
  EXPECT_GT(maxShake, 0.05f);
  // About 0.424, the length of an offset of 0.3 on two axes at once.
  EXPECT_LE(maxShake, 0.3f * 1.4143f);
  EXPECT_EQ(cam, (Vector3{0, 0, -10}));
  frames(30);
  EXPECT_GT(furthest, 0.2f);
  EXPECT_NEAR(scale.x, 1, 1e-5);
  EXPECT_NEAR(scale.y, 1, 1e-5);
}

TEST_F(Tweens, SequenceBuildingIsRefusedOnceStartedAndNestedTweensFollowTheSequence) {
  Value x;
  auto inner = tw::to(x.get(), x.set(), 1.0f, 0.5f);
  auto seq = tw::sequence().append(inner);
  EXPECT_EQ(tw::activeCount(), 1);  // the inner tween no longer runs on its own
  // Refused with a log entry: x still reaches 1 further down because the sequence goes on driving
  // it.
  inner.kill();
  EXPECT_TRUE(logs.contains("controlled through its sequence"));
  // This first frame starts the sequence, and from then on append is turned down.
  frame();
  Value y;
  auto late = tw::to(y.get(), y.set(), 2.0f, 0.5f);
  seq.append(late);
  EXPECT_TRUE(logs.contains("cannot change once it has started"));
  EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
  frames(40);
  EXPECT_EQ(x.v, 1);
  EXPECT_EQ(y.v, 2);  // refused, so it ran on its own
}

TEST_F(Tweens, YoyoSequenceRunsItsChildrenBackwards) {
  Value x;
  std::vector<std::string> seen;
  tw::sequence()
      .append(tw::to(x.get(), x.set(), 1.0f, 0.5f).setEase(tw::Ease::Linear))
      .appendCallback([&] { seen.push_back("end@" + std::to_string(frameNo)); })
      .setLoops(2, tw::LoopType::Yoyo);
  frames(30);
  EXPECT_EQ(x.v, 1);
  frames(15);
  EXPECT_NEAR(x.v, 0.5f, 1e-4);
  frames(15);
  EXPECT_EQ(x.v, 0);
  // The callback sits at the turning point, 0.5 s, and fires on the way there but not again on the
  // way back.
  EXPECT_EQ(seen, std::vector<std::string>{"end@30"});
}
