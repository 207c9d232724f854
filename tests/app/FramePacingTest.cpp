// Pacing of open-ended runs on a scripted clock: no real time passes in these tests.
#include <vector>

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "tests/support/GameTest.h"

namespace {

using namespace platform;

class FramePacing : public testing_support::GameTest {
 protected:
  // A clock that only the sleeps (and the test) move.
  double now = 100;
  std::vector<double> sleeps;
  int presents = 0;
  int steps = 0;
  app::PacingClock clock() {
    return {[this] { return now; }, [this](double s) {
              sleeps.push_back(s);
              now += s;
            }};
  }
  int turn(FramePacer& pacer) {
    return app::runPacedTurn(pacer, [this] {
      Frame::runFrame();
      ++steps;
    });
  }
};

TEST_F(FramePacing, OneHundredTwentyPacedFramesAdvanceUnscaledTimeByTwoSecondsInOneStepEach) {
  FramePacer pacer = app::makeFramePacer(false, nullptr, clock());
  float start = Time::unscaledTime();
  for (int i = 0; i < 120; ++i) EXPECT_EQ(turn(pacer), 1);
  EXPECT_EQ(steps, 120);
  EXPECT_NEAR(Time::unscaledTime() - start, 2.0f, 1e-4f);
  // Wall time went by as the frames were due: two seconds less the first frame's wait.
  EXPECT_NEAR(now - 100, 119.0 / 60.0, 1e-9);
}

TEST_F(FramePacing, AfterAOneSecondStallFourStepsRunBackToBackAndTheOther56AreDropped) {
  FramePacer pacer = app::makeFramePacer(false, nullptr, clock());
  for (int i = 0; i < 10; ++i) turn(pacer);
  steps = 0;
  now += 1.0;  // the process stalled for a second
  sleeps.clear();
  EXPECT_EQ(turn(pacer), app::kMaxCatchUpSteps);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(sleeps.empty()) << "the catch-up steps run without waiting";
  // The schedule restarts from now: one step a frame again, never a burst of the dropped ones.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(turn(pacer), 1);
  EXPECT_EQ(steps, 64);
}

TEST_F(FramePacing, WithoutVsyncTheLoopSleepsUntilTheNextFrameIsDue) {
  FramePacer pacer = app::makeFramePacer(false, [this] { ++presents; }, clock());
  turn(pacer);
  now += 0.005;  // the frame took 5 ms
  sleeps.clear();
  turn(pacer);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_NEAR(sleeps[0], 1.0 / 60.0 - 0.005, 1e-9);
  EXPECT_EQ(presents, 0);
}

TEST_F(FramePacing, WithVsyncTheLoopPresentsAgainInsteadOfSleeping) {
  // Each present waits for the display: here a 144 Hz one.
  FramePacer pacer = app::makeFramePacer(true, [this] {
    ++presents;
    now += 1.0 / 144.0;
  }, clock());
  for (int i = 0; i < 60; ++i) turn(pacer);
  EXPECT_TRUE(sleeps.empty());
  EXPECT_GT(presents, 60);
  EXPECT_EQ(steps, 60);
}

}  // namespace
