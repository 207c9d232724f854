/*
 * Exercises the SDK event dispatcher: registration with priorities, dispatch order, stopping,
 * one-shot listeners, return values, refusals and exceptions. The tests reach the dispatcher
 * through its getInstance singleton and mostly register recorder callbacks, which append a tag to
 * the fixture's calls vector. That vector then shows which listeners ran and in what order, while
 * listenerCount and hasEvent show what stayed registered. SetUp turns SDK logging on because the
 * refusal tests read the warnings, and one test turns it off again to prove the silence.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFLog.h"
#include "tests/support/GameTest.h"

using namespace QFSDK::Event;

namespace {

class SdkEventBus : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QFSDK::Tools::QFLog::setDebug(true);
  }
  QFSDKEventDispatcher& bus() { return QFSDKEventDispatcher::getInstance(); }
  // The lambda copies tag and stop but holds the fixture by pointer, so the callback may only be
  // dispatched while the test that made it is still running.
  QFEventCallBackPtr recorder(std::string tag, bool stop = false) {
    return makeCallBack([this, tag, stop](QFEvent& e) {
      calls.push_back(tag);
      if (stop) e.stopDispatch();
    });
  }
  std::vector<std::string> calls;
};

TEST_F(SdkEventBus, HigherPriorityRunsFirstAndEqualPrioritiesKeepRegistrationOrder) {
  EXPECT_TRUE(bus().addEventListener("/c/x", 1, recorder("p1")));
  EXPECT_TRUE(bus().addEventListener("/c/x", 1000, recorder("p1000")));
  EXPECT_TRUE(bus().addEventListener("/c/x", 2, recorder("p2")));
  // Shares priority 1 with the first listener but comes after the higher ones were added. It must
  // land behind "p1", which shows that ties follow registration order and not the latest
  // insertion.
  EXPECT_TRUE(bus().addEventListener("/c/x", 1, recorder("p1-second")));
  EXPECT_TRUE(bus().dispatchEvent("/c/x"));
  EXPECT_EQ(calls, (std::vector<std::string>{"p1000", "p2", "p1", "p1-second"}));
}

TEST_F(SdkEventBus, StopKeepsLaterListenersUncalledButRegistered) {
  bus().addEventListener("/c/cmd", 1000, recorder("owner", true));
  bus().addEventListener("/c/cmd", 1, recorder("fallback"));
  bus().dispatchEvent("/c/cmd");
  // The second dispatch shows that a stop lasts for one dispatch only: "owner" runs again, and
  // "fallback" is again not reached.
  bus().dispatchEvent("/c/cmd");
  EXPECT_EQ(calls, (std::vector<std::string>{"owner", "owner"}));
  EXPECT_EQ(bus().listenerCount("/c/cmd"), 2);
}

TEST_F(SdkEventBus, OnceListenerDropsOutAfterItsFirstCallButNotWhenAStopHidItFromIt) {
  auto stopper = makeCallBack([&](QFEvent& e) {
    calls.push_back("stopper");
    // Sets the flag directly where recorder calls stopDispatch, so the dispatcher has to honour
    // the field itself.
    e.isStopDispacth = true;
  });
  bus().addEventListener("/sdk/e", 5, stopper);
  bus().addOnceEventListener("/sdk/e", 1, recorder("once"));
  bus().dispatchEvent("/sdk/e");
  EXPECT_EQ(bus().listenerCount("/sdk/e"), 2) << "the stop kept the dispatch from the once-listener";
  bus().removeEventListener("/sdk/e", stopper);
  // With the stopper gone, this dispatch reaches the one-shot listener and uses it up. The next
  // one finds nobody, so "once" appears a single time.
  bus().dispatchEvent("/sdk/e");
  bus().dispatchEvent("/sdk/e");
  EXPECT_EQ(calls, (std::vector<std::string>{"stopper", "once"}));
  EXPECT_FALSE(bus().hasEvent("/sdk/e")) << "a name whose last listener dropped out leaves the table";
}

TEST_F(SdkEventBus, PrioritiesBelowOneAndDuplicateCallbackObjectsAreRefusedWithAWarning) {
  for (int priority : {0, -1, QFEvent::PRIORITY_DISABLE}) {
    // Cleared in each round so that the warning found below must come from this priority and not
    // from an earlier one.
    logs.clear();
    EXPECT_FALSE(bus().addEventListener("/c/bad", priority, recorder("x"))) << priority;
    EXPECT_TRUE(logs.contains(platform::LogLevel::Warning,
                              "QFSDK/QFSDKEventDispatcher: 事件优先级必须为大于0的整数,/c/bad优先级" +
                                  std::to_string(priority) + "不符合规范,事件将无法注册。"))
        << priority;
  }
  EXPECT_FALSE(bus().hasEvent("/c/bad"));

  auto cb = recorder("same");
  EXPECT_TRUE(bus().addEventListener("/c/dup", 1, cb));
  // Neither the other priority nor the one-shot variant gets round the duplicate check, which goes
  // by the callback object.
  EXPECT_FALSE(bus().addOnceEventListener("/c/dup", 7, cb));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "相同事件/c/dup，不重复注册"));
  // A second wrapper around the same handler is another listener.
  EXPECT_TRUE(bus().addEventListener("/c/dup", 1, makeCallBack(cb->callBack)));
  bus().dispatchEvent("/c/dup");
  // Two calls: one through cb and one through the second wrapper. Had the refused registration
  // been kept, there would be three.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SdkEventBus, ReturnValuesAndNamesWithoutListeners) {
  EXPECT_FALSE(bus().dispatchEvent("/c/nobody"));
  EXPECT_TRUE(bus().dispatchWithReturn("/c/nobody", 3).is_null());

  bus().addEventListener("/c/ask", 3, makeCallBack([&](QFEvent& e) {
                           e.setReturnValue(nullptr);  // nothing stored, nothing stopped
                           calls.push_back("null");
                         }));
  bus().addEventListener("/c/ask", 2, makeCallBack([&](QFEvent& e) {
                           e.setReturnValue(e.param.get<int>() * 2);
                           calls.push_back("answer");
                         }));
  bus().addEventListener("/c/ask", 1, recorder("after-stop"));
  // The listener at 3 stores null and lets the dispatch go on, the one at 2 stores 21 * 2 = 42. A
  // stored value also stops the dispatch, so the listener at 1 is not called.
  EXPECT_EQ(bus().dispatchWithReturn("/c/ask", 21), 42);
  EXPECT_EQ(calls, (std::vector<std::string>{"null", "answer"}));
}

TEST_F(SdkEventBus, WarningsAreSilentWhileSdkLoggingIsOff) {
  QFSDK::Tools::QFLog::setDebug(false);
  logs.clear();
  EXPECT_FALSE(bus().addEventListener("/c/bad", 0, recorder("x")));
  EXPECT_TRUE(logs.texts().empty());
}

TEST_F(SdkEventBus, AThrowingListenerReachesTheCallerAndLeavesTheListAsItWas) {
  // Priority 2 puts the one-shot listener ahead of the throwing one at 1, so it has already run
  // when the exception leaves the dispatch.
  bus().addOnceEventListener("/c/t", 2, recorder("once"));
  bus().addEventListener("/c/t", 1, makeCallBack([](QFEvent&) { throw std::runtime_error("boom"); }));
  EXPECT_THROW(bus().dispatchEvent("/c/t"), std::runtime_error);
  // The once-listener was marked called but the list was not rebuilt: it is skipped from now on.
  EXPECT_EQ(bus().listenerCount("/c/t"), 2);
}

}  // namespace
