/*
 * Checks Timer against the simulated clock that runSeconds and runFrames advance, by counting
 * callbacks or noting their times. callLater and callLoop start at once, while create can leave
 * the timer waiting for start. A timer ends through its count, finish, stop or the destruction of
 * its owner, and after the last of these start no longer works.
 */
#include "framework/core/Timer.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TimerService.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {
class TimerTest : public testing_support::GameTest {
 protected:
  double now() const { return Time::realtimeSinceStartup(); }
};
}  // namespace

TEST_F(TimerTest, CallLaterWhoseOwnerIsDestroyedNeverFiresAndCannotRestart) {
  auto owner = GameObject::create("owner");
  int calls = 0;
  auto t = Timer::callLater(0.5f, [&] { ++calls; }, owner);
  runSeconds(0.2f);
  // The owner goes at 0.2 s, before the call due at 0.5 s.
  GameObject::destroy(owner.get());
  runSeconds(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t->valid());
  EXPECT_FALSE(t->running());
  t->start();
  runSeconds(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "Timer已失效"));
}

TEST_F(TimerTest, CallLoopWithACountFiresThatOftenAboutAnIntervalApartAndStartRepeatsIt) {
  std::vector<double> at;
  auto t = Timer::callLoop(1.0f, 3, [&] { at.push_back(now()); });
  runSeconds(4.0f);
  ASSERT_EQ(at.size(), 3u);
  // The calls are due at 1, 2 and 3 s; the tolerance allows for firing on a frame instead of the
  // exact instant.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], i + 1.0, 0.02);
  EXPECT_FALSE(t->running());
  // Restarting a finished timer begins a new count, so 3 more calls make 6.
  t->start();
  runSeconds(4.0f);
  EXPECT_EQ(at.size(), 6u);
}

TEST_F(TimerTest, FinishCallsOnceAtOnceAndNeverAgain) {
  int calls = 0;
  auto t = Timer::callLater(1.0f, [&] { ++calls; });
  // Calls back immediately and also cancels the call due at 1 s.
  t->finish();
  EXPECT_EQ(calls, 1);
  runSeconds(2.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, StartTwiceKeepsOneEntry) {
  int calls = 0;
  auto t = Timer::create(0.5f, 0, [&] { ++calls; }, nullptr, false);
  runSeconds(1.0f);
  EXPECT_EQ(calls, 0);  // not started
  t->start();
  t->start();
  EXPECT_EQ(ui::TimerService::inst().count(), 1);
  // The extra 0.01 s leaves room for the second call, due at 1.0 s. A doubled entry would give 4
  // calls.
  runSeconds(1.01f);
  EXPECT_EQ(calls, 2);
  t->stop();
  t->stop();
  runSeconds(1.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, RunsOnUnscaledTimeAtTimeScaleTwo) {
  // On scaled time the call would come after 0.5 s of real time instead of 1 s.
  Time::setTimeScale(2);
  double firedAt = -1;
  Timer::callLater(1.0f, [&] { firedAt = now(); });  // handle dropped: the service keeps it
  runSeconds(1.5f);
  EXPECT_NEAR(firedAt, 1.0, 0.02);
}

TEST_F(TimerTest, SelfCallbackCanStopItsOwnTimerAndFrameLoopTicksEveryFrame) {
  int calls = 0;
  Timer::callLoop(0.1f, [&](Timer& t) {
    if (++calls == 2) t.stop();
  });
  int frames = 0;
  auto f = Timer::callLoopFrame([&] { ++frames; });
  runFrames(60);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(frames, 60);
  f->stop();
}

TEST_F(TimerTest, AComponentOwnerGivenAsAPointerAlsoEndsTheTimer) {
  struct C : Component {};
  auto go = GameObject::create("o");
  auto c = go->addComponent<C>();
  int calls = 0;
  auto t = Timer::callLoop(0.1f, [&] { ++calls; }, c.get());
  runSeconds(0.25f);
  EXPECT_EQ(calls, 2);
  // Destroys only the component; its game object stays, yet the timer ends.
  GameObject::destroy(c.get());
  runSeconds(0.5f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(t->valid());
}
