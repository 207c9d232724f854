#include "platform/core/FramePacer.h"

#include <vector>

#include <gtest/gtest.h>

using platform::FramePacer;

namespace {

// A scripted wall clock: work advances it by hand, the pacer's sleep advances it by what it asks.
struct ScriptedClock {
  double now = 100.0;
  std::vector<double> sleeps;
  FramePacer pacer(int maxSteps) {
    return FramePacer({0.1, maxSteps}, [this] { return now; },
                      [this](double s) {
                        sleeps.push_back(s);
                        now += s;
                      });
  }
};

TEST(FramePacer, AFastFrameSleepsTheRestOfItsStep) {
  ScriptedClock c;
  auto pacer = c.pacer(1);
  EXPECT_EQ(pacer.wait(), 1);  // the first frame at once
  EXPECT_TRUE(c.sleeps.empty());
  c.now += 0.03;  // the frame's work
  EXPECT_EQ(pacer.wait(), 1);
  ASSERT_EQ(c.sleeps.size(), 1u);
  EXPECT_NEAR(c.sleeps[0], 0.07, 1e-9);
  EXPECT_NEAR(c.now, 100.1, 1e-9);
}

TEST(FramePacer, LateFramesAreCaughtUpToTheCapAndTheRestIsDropped) {
  struct Case {
    int maxSteps;
    double work;  // seconds the frame after the first one took
    int due;      // steps the next wait answers
    double next;  // when the step after that is due
  } cases[] = {
      {1, 0.15, 1, 100.2},  // half a step late: on schedule again
      {1, 0.55, 1, 100.65},  // far behind: no burst, the schedule restarts
      {4, 0.25, 2, 100.3},
      {4, 1.00, 4, 101.1},   // capped at four steps
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.work);
    ScriptedClock c;
    auto pacer = c.pacer(k.maxSteps);
    pacer.wait();
    c.now += k.work;
    EXPECT_EQ(pacer.wait(), k.due);
    c.sleeps.clear();
    pacer.wait();
    double slept = c.sleeps.empty() ? 0 : c.sleeps[0];
    EXPECT_NEAR(100 + k.work + slept, k.next, 1e-9);
  }
}

TEST(FramePacer, AnEarlyWakeSleepsAgainUntilTheStepIsDue) {
  double now = 0;
  int sleeps = 0;
  FramePacer pacer({0.1, 1}, [&] { return now; }, [&](double s) {
    // The first sleep is woken halfway, as by a signal.
    now += ++sleeps == 1 ? s / 2 : s;
  });
  pacer.wait();
  pacer.wait();
  EXPECT_NEAR(now, 0.1, 1e-12);
  EXPECT_EQ(sleeps, 2);
}

}  // namespace
