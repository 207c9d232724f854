/*
 * Checks timers, the two singleton bases and the log helper, with game time advanced by running
 * frames. Timer callbacks count into locals of the test, so the counts after a given time tell
 * when a timer fired or stopped. The probe types are minimal singletons that expose when their
 * setup runs and which object they sit on.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFSingleton.h"
#include "sdk/tools/QFTimer.h"
#include "tests/support/GameTest.h"

using namespace QFSDK::Tools;

namespace {

using SdkTimer = testing_support::GameTest;

TEST_F(SdkTimer, CallLaterRunsOnceAndLoopsCountTheirRepeats) {
  int later = 0, loop3 = 0, endless = 0, frames = 0;
  QFTimer::callLater(0.05f, [&] { ++later; });
  QFTimer::callLoop(0.1f, 3, [&] { ++loop3; });
  auto forever = QFTimer::callLoop(0.1f, [&] { ++endless; });
  // The callback receives its own timer, so it can stop itself without a handle; the fifth frame
  // is its last.
  QFTimer::callLoopFrame([&](QFTimer& self) {
    if (++frames == 5) self.stop();
  });
  runSeconds(1.0f);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(loop3, 3);
  // Ten intervals of 0.1 fit into one second, but frame steps need not add up to exactly that, so
  // nine are enough.
  EXPECT_GE(endless, 9);
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(forever->isRunning());
  // The callback holds a reference to a local of this test, so the timer must end before the test
  // does.
  forever->stop();
  EXPECT_FALSE(forever->isRunning());
}

TEST_F(SdkTimer, DestroyedCallerStopsTheTimerWithoutACallAndStartLogsThatItIsGone) {
  auto owner = platform::GameObject::create("owner");
  int calls = 0;
  auto t = QFTimer::callLoop(0.1f, [&] { ++calls; }, platform::Ptr<platform::Object>(owner.lock()));
  runSeconds(0.25f);
  // Within 0.25 seconds the 0.1 second loop fires at about 0.1 and 0.2.
  EXPECT_EQ(calls, 2);
  platform::GameObject::destroy(owner.get());
  // Long enough for several more calls if the timer had outlived its owner.
  runSeconds(0.5f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(t->isRunning());
  // A timer whose caller is gone can't be restarted: start() logs a warning and leaves it stopped.
  t->start();
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "Timer已失效"));
  EXPECT_FALSE(t->isRunning());
}

struct Probe : QFSingleton<Probe> {
  int inits = 0;
  bool sameInsideInit = false;

 protected:
  void Init() override {
    ++inits;
    // Asks for the instance while Init() is still running. This yields the same object only if it
    // was stored beforehand, which lets setup code use the singleton.
    sameInsideInit = &Instance() == this;
  }
};

TEST_F(SdkTimer, SingletonIsStoredBeforeItsInitRuns) {
  Probe& p = Probe::Instance();
  EXPECT_EQ(&p, &Probe::Instance());
  EXPECT_EQ(p.inits, 1);
  EXPECT_TRUE(p.sameInsideInit);
}

TEST_F(SdkTimer, LogLinesCarryTheSdkPrefixOnlyWhileDebugIsOn) {
  // Logged before debug is switched on, so it must be missing from the log even after the switch.
  QFLog::logInfo("Base/X", "hidden");
  QFLog::setDebug(true);
  QFLog::logInfo("Base/X", "one");
  QFLog::logWarning("Base/X", "two");
  QFLog::logError("Base/X", "three");
  EXPECT_FALSE(logs.contains("hidden"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Info, "QFSDK/Base/X: one"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "QFSDK/Base/X: two"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "QFSDK/Base/X: three"));
}

}  // namespace

namespace {

struct DdolProbe : QFDDOLSingleton<DdolProbe> {};
struct DdolOther : QFDDOLSingleton<DdolOther> {};

TEST_F(SdkTimer, ComponentSingletonsShareOnePersistentDdolObject) {
  DdolProbe* a = DdolProbe::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(DdolProbe::Instance(), a);
  DdolOther* b = DdolOther::Instance();
  ASSERT_NE(b, nullptr);
  // Each type has its own instance, but both components sit on the one object named DDOL.
  EXPECT_EQ(a->gameObject(), b->gameObject());
  EXPECT_EQ(a->gameObject()->name(), "DDOL");
  EXPECT_TRUE(a->gameObject()->persistent());
}

}  // namespace
