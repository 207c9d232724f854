/*
 * Drives whole frames by hand and checks what runs in them and in which order, then the clock,
 * quitting and the headless screen size. Tests add hooks to phases of the static Frame, run one or
 * more frames and compare the names the hooks recorded. Hooks outlive the test body unless
 * removed, so the fixture keeps their ids and takes them out at the end.
 */
#include "platform/core/Frame.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "tests/support/GameTest.h"

using namespace platform;

class FrameRunner : public testing_support::GameTest {
 protected:
  // The hooks hold references to locals of the test body, which are gone by now, so they must be
  // removed before another frame can run them.
  void TearDown() override {
    for (int id : hooks) Frame::removeHook(id);
    GameTest::TearDown();
  }
  std::vector<int> hooks;
};

TEST_F(FrameRunner, PhasesRunInTheDesignedOrder) {
  std::vector<std::string> seen;
  // Listed in exactly the reverse of the running order, so hooks run in order of registration
  // would fail the comparison.
  const std::pair<FramePhase, const char*> order[] = {
      {FramePhase::Destroy, "destroy"}, {FramePhase::Draw, "draw"},     {FramePhase::LateUpdate, "late"},
      {FramePhase::Tweens, "tweens"},   {FramePhase::UI, "ui"},         {FramePhase::Routines, "routines"},
      {FramePhase::Update, "update"},   {FramePhase::Physics, "physics"}, {FramePhase::Input, "input"}};
  for (auto& [phase, name] : order) hooks.push_back(Frame::addHook(phase, name, [&seen, n = name] { seen.push_back(n); }));
  Frame::atEndOfFrame([&] { seen.push_back("end-of-frame"); });
  Frame::postToMainThread([&] { seen.push_back("posted"); });
  Frame::runFrame();
  // Posted work runs between input and physics, and end-of-frame work between drawing and
  // destruction.
  std::vector<std::string> expected = {"input", "posted", "physics", "update", "routines", "ui",
                                       "tweens", "late", "draw", "end-of-frame", "destroy"};
  EXPECT_EQ(seen, expected);
}

TEST_F(FrameRunner, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
  std::thread::id ranOn;
  std::thread worker([&] { Frame::postToMainThread([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  // A default-constructed id stands for no thread, so this shows that posting alone did not run
  // the work on the worker.
  EXPECT_EQ(ranOn, std::thread::id());
  Frame::runFrame();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(FrameRunner, FixedStepClockAndTimeScale) {
  // A frame advances the clock by 1/60 second whatever the real time taken, so sixty make one
  // second.
  Frame::runFrames(60);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4);
  Time::setTimeScale(2);
  Frame::runFrames(60);
  EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4);
  // One second at scale 1 plus one at scale 2 gives 3, while the unscaled clock has only reached
  // 2.
  EXPECT_NEAR(Time::time(), 3.0f, 1e-4);
  EXPECT_NEAR(Time::deltaTime(), 2.0f / 60, 1e-6);
  // Scale 0 stops scaled time, yet the unscaled delta keeps moving.
  Time::setTimeScale(0);
  Frame::runFrame();
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST_F(FrameRunner, ThrowingHookIsLoggedAndLaterHooksStillRun) {
  bool later = false;
  hooks.push_back(Frame::addHook(FramePhase::Update, "bad", [] { throw std::runtime_error("boom"); }));
  // Registered after the throwing hook in the same phase, so it would be skipped if the exception
  // ended the phase.
  hooks.push_back(Frame::addHook(FramePhase::Update, "good", [&] { later = true; }));
  Frame::runFrame();
  EXPECT_TRUE(later);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "bad: boom"));
}

// The phase runs the hooks it had when it started: one removed by an earlier hook still runs
// this time, one added by a hook (to this phase or a later one) waits for its next run.
TEST_F(FrameRunner, HooksAddedOrRemovedDuringAPhaseKeepThePhaseAsItStarted) {
  std::vector<std::string> seen;
  int victim = 0, self = 0;
  // The lambda reads self and victim by reference, as both ids are assigned only after it is
  // built, though before the first frame.
  self = Frame::addHook(FramePhase::Update, "remover", [&] {
    seen.push_back("remover");
    Frame::removeHook(self);
    Frame::removeHook(victim);
    hooks.push_back(Frame::addHook(FramePhase::Update, "added", [&] { seen.push_back("added"); }));
    hooks.push_back(Frame::addHook(FramePhase::LateUpdate, "added late", [&] { seen.push_back("added late"); }));
  });
  // A capture too big to be stored inline: a removed hook's callable must outlive its removal.
  victim = Frame::addHook(FramePhase::Update, "victim", [&, big = std::string(40, 'x')] { seen.push_back("victim"); });
  hooks.push_back(self);
  hooks.push_back(victim);
  Frame::runFrame();
  // The late hook already runs in this frame because LateUpdate had not started when it was added,
  // whereas Update had, so "added" waits.
  EXPECT_EQ(seen, (std::vector<std::string>{"remover", "victim", "added late"}));
  seen.clear();
  Frame::runFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"added", "added late"}));
}

// A hook that runs a whole frame of its own leaves the outer frame's walk intact.
TEST_F(FrameRunner, AFrameRunFromAHookLeavesTheOuterPhaseIntact) {
  std::vector<std::string> seen;
  bool nested = false;
  hooks.push_back(Frame::addHook(FramePhase::Update, "first", [&] {
    seen.push_back("first");
    // Without this flag the inner frame would start another one, and so on without end.
    if (nested) return;
    nested = true;
    Frame::runFrame();
  }));
  hooks.push_back(Frame::addHook(FramePhase::Update, "second", [&] { seen.push_back("second"); }));
  Frame::runFrame();
  // The outer "first" starts the inner frame, which runs "first" and "second" in full, and then
  // the outer phase goes on to its own "second".
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first", "second", "second"}));
}

TEST_F(FrameRunner, RunUntilStopsWhenConditionHolds) {
  EXPECT_TRUE(Frame::runUntil([] { return Time::frameCount() >= 5; }));
  EXPECT_EQ(Time::frameCount(), 5);
  // A condition that never holds ends in false once the limit of 3 is used up.
  EXPECT_FALSE(Frame::runUntil([] { return false; }, 3));
}

TEST_F(FrameRunner, QuitRunsHooksOnce) {
  int calls = 0;
  Application::addQuitHook([&] { ++calls; });
  Application::quit();
  // A repeated quit must not call the hooks again.
  Application::quit();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Application::isQuitting());
}

TEST(Screen, HeadlessIsLandscape1280x720) {
  // This test has no fixture, so it clears what earlier tests left behind itself.
  resetAllForTests();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_TRUE(Screen::isLandscape());
}
