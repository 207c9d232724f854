/*
 * Pins down how the timer service counts time and calls. An entry is added with an interval, a
 * number of calls (0 for no end) and a callback, and the handle that add returns is used to query,
 * restart or remove it. Most tests advance whole frames; one calls update directly to choose its
 * own time steps.
 */
#include "platform/ui/TimerService.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "tests/support/GameTest.h"

using namespace platform;
using platform::ui::TimerHandle;
using platform::ui::TimerService;

using TimerServiceTest = testing_support::GameTest;

TEST_F(TimerServiceTest, CountedEntryCallsOnUnscaledTimeThenGoes) {
  Time::setTimeScale(0);  // a paused game does not stop timers
  std::vector<int64_t> frames;
  auto h = TimerService::inst().add(0.5f, 2, [&] { frames.push_back(Time::frameCount()); });
  runFrames(70);
  // Half a second is 30 frames at 60 per second, so the two calls fall on frames 30 and 60.
  EXPECT_EQ(frames, (std::vector<int64_t>{30, 60}));
  EXPECT_FALSE(TimerService::inst().exists(h));
}

TEST_F(TimerServiceTest, AtMostOneCallPerFrameAndNoCatchingUp) {
  int calls = 0;
  auto h = TimerService::inst().add(0.1f, 0, [&] { ++calls; });
  Time::beginFrame(1.0f);  // one long frame of 1 s
  TimerService::inst().update(1.0f);
  // The long frame covers ten intervals of 0.1 s, yet gives one call. The next is due a full
  // interval later, after 0.05 + 0.05.
  EXPECT_EQ(calls, 1);
  TimerService::inst().update(0.05f);
  EXPECT_EQ(calls, 1);  // the lag was dropped, not owed
  TimerService::inst().update(0.05f);
  EXPECT_EQ(calls, 2);
  TimerService::inst().remove(h);
}

TEST_F(TimerServiceTest, LastCallRunsAfterTheEntryIsGoneSoItMayReAddItself) {
  // Created empty because the callback needs its own handle in order to add itself again.
  TimerHandle h = std::make_shared<platform::ui::TimerCallback>();
  int calls = 0;
  bool existedDuringLastCall = true;
  *h = [&] {
    ++calls;
    existedDuringLastCall = TimerService::inst().exists(h);
    if (calls < 3) TimerService::inst().add(0.1f, 1, h);
  };
  TimerService::inst().add(0.1f, 1, h);
  runFrames(30);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(existedDuringLastCall);
  EXPECT_FALSE(TimerService::inst().exists(h));
  h.reset();  // breaks the handle's self-reference in this test
}

TEST_F(TimerServiceTest, EntryAddedDuringATickWaitsForTheNextFrame) {
  int inner = 0;
  TimerHandle innerHandle;
  auto outer = TimerService::inst().add(0.0f, 1, [&] {
    // An interval of 0 is due on every tick, so only the rule for new entries holds the inner call
    // back.
    innerHandle = TimerService::inst().add(0.0f, 1, [&] { ++inner; });
  });
  runFrames(1);
  EXPECT_EQ(inner, 0);
  runFrames(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(TimerServiceTest, ReAddingRestartsAndRemoveStops) {
  int calls = 0;
  auto h = TimerService::inst().add(1.0f, 0, [&] { ++calls; });
  runSeconds(0.9f);
  TimerService::inst().add(1.0f, 0, h);  // restarts from zero
  runSeconds(0.9f);
  EXPECT_EQ(calls, 0);
  // 0.9 + 0.15 s passes the interval of 1 s counted from the restart.
  runSeconds(0.15f);
  EXPECT_EQ(calls, 1);
  TimerService::inst().remove(h);
  runSeconds(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TimerService::inst().count(), 0);
}

TEST_F(TimerServiceTest, AThrowingCallbackIsLoggedAndKeepsItsEntry) {
  int calls = 0;
  auto h = TimerService::inst().add(0.0f, 0, [&] {
    ++calls;
    throw std::runtime_error("tick failed");
  });
  runFrames(3);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(TimerService::inst().exists(h));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "tick failed"));
}
