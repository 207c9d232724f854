/*
 * Coroutines are started on a component and resumed by the frame loop, and the tests check when
 * each kind of wait resumes and what ends a routine early. A body runs inside startRoutine up to
 * its first co_await, and the later steps need runFrames. Bodies write to a vector that the test
 * owns, often with the frame number, so the expected lists pin down both order and timing.
 */
#include "platform/scene/Routine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {
struct Host : Component {};

class Routines : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    go = GameObject::create("host");
    host = go->addComponent<Host>();
  }
  Ptr<GameObject> go;
  Ptr<Host> host;
  std::vector<std::string> log;
};

// The parameters are copied into the coroutine frame and stay valid across the wait, but the
// vector behind the pointer must outlive the routine.
Routine waitSeconds(std::vector<std::string>* log, float s) {
  log->push_back("begin");
  co_await WaitForSeconds{s};
  log->push_back("after " + std::to_string(Time::frameCount()));
}

Routine frames(std::vector<std::string>* log) {
  for (int i = 0; i < 3; ++i) {
    log->push_back("f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
  }
}
}  // namespace

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeAfterScaledSeconds) {
  Time::setTimeScale(2);
  host->startRoutine(waitSeconds(&log, 0.5f));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  // 0.5 s of game time at scale 2 is 15 frames of 1/60 s.
  runFrames(14);
  EXPECT_EQ(log.size(), 1u);
  runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "after 15"}));
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
  // One frame first, so the entry written inside startRoutine is f1. The resumes in frames 2 and 3
  // write f2 and f3, and the one in frame 4 leaves the loop.
  runFrames(1);
  auto h = host->startRoutine(frames(&log));
  runFrames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_TRUE(h.done());
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
  // Already true, yet the count is still 0 after startRoutine: the condition is not tested at the
  // start.
  bool flag = true;
  int checks = 0;
  auto r = [](bool* f, int* c, std::vector<std::string>* log) -> Routine {
    co_await WaitUntil{[f, c] {
      ++*c;
      return *f;
    }};
    log->push_back("done");
  };
  host->startRoutine(r(&flag, &checks, &log));
  EXPECT_EQ(checks, 0);
  runFrames(1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(Routines, StopWhenTheOwnerIsDestroyedOrDeactivatedOrStopped) {
  auto h1 = host->startRoutine(frames(&log));
  go->setActive(false);
  // Reactivating does not revive the routine that deactivation ended, so the log keeps its single
  // entry.
  go->setActive(true);
  runFrames(3);
  EXPECT_TRUE(h1.done());
  EXPECT_EQ(log.size(), 1u);

  auto h2 = host->startRoutine(frames(&log));
  host->stopRoutine(h2);
  auto h3 = host->startRoutine(frames(&log));
  GameObject::destroy(host.get());
  runFrames(3);
  EXPECT_TRUE(h2.done());
  EXPECT_TRUE(h3.done());
  EXPECT_EQ(log.size(), 3u);  // each ran only to its first wait
}

TEST_F(Routines, EndOfFrameWaitResumesAfterDrawOfTheSameFrame) {
  std::vector<std::string> seen;
  int draw = Frame::addHook(FramePhase::Draw, "draw", [&] { seen.push_back("draw"); });
  int upd = Frame::addHook(FramePhase::Update, "start it", [&] {
    if (Time::frameCount() != 1) return;
    // A coroutine lambda's captures live in the lambda object, which dies when this hook returns,
    // before the routine resumes. The vector is therefore passed as a parameter.
    auto r = [](std::vector<std::string>* s) -> Routine {
      s->push_back("before");
      co_await WaitForEndOfFrame{};
      s->push_back("after");
    };
    host->startRoutine(r(&seen));
  });
  runFrames(1);
  // The hooks refer to locals of this test, so they must be gone before it returns.
  Frame::removeHook(draw);
  Frame::removeHook(upd);
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "draw", "after"}));
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEnds) {
  auto r = []() -> Routine {
    // The wait moves the throw into a frame, after startRoutine has returned.
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
  };
  auto h = host->startRoutine(r());
  runFrames(2);
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(logs.contains(LogLevel::Error, "routine broke"));
}

TEST_F(Routines, ARoutineMayStopItself) {
  RoutineHandle self;
  auto r = [](Host* h, RoutineHandle* me, std::vector<std::string>* log) -> Routine {
    // This wait also lets startRoutine return and fill in self before the body reads it.
    co_await NextFrame{};
    h->stopRoutine(*me);
    log->push_back("still runs to its next wait");
    co_await NextFrame{};
    log->push_back("never");
  };
  self = host->startRoutine(r(host.get(), &self, &log));
  runFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"still runs to its next wait"}));
  EXPECT_TRUE(self.done());
}
