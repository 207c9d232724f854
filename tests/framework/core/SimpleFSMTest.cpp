/*
 * Exercises SimpleFSM through the order in which its callbacks run. The fixture registers states
 * whose enter, execute and leave append text to one shared list, so comparing that list shows
 * which callbacks ran and in what order. A machine built with true switches inside setNextState,
 * while one built with false keeps the request until updateState. Story steps have integer ids and
 * their own request, getter and update methods. Refused requests are observed through the log
 * capture.
 */
#include "framework/core/SimpleFSM.h"

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

class StateMachine : public testing_support::GameTest {
 protected:
  // Registers a state that records its callbacks into `seen`.
  void track(SimpleFSM& fsm, const std::string& name) {
    // The callbacks take name by copy because they run after track has returned, when its
    // reference parameter may be gone.
    fsm.registerState(
        name,
        [this, name](const std::any& data) {
          // Without data the entry is "enter a". With data the any_cast needs exactly a
          // std::string, so the tests wrap their literals; a bare "fast" would be held as a const
          // char* and the cast would throw.
          seen.push_back("enter " + name + (data.has_value() ? " " + std::any_cast<std::string>(data) : ""));
        },
        [this, name](float) { seen.push_back("execute " + name); }, [this, name] { seen.push_back("leave " + name); });
  }
  std::vector<std::string> seen;
};

TEST_F(StateMachine, ImmediateMachineLeavesNoneAndEntersWithTheRequestData) {
  SimpleFSM fsm(true);
  track(fsm, "move");
  EXPECT_EQ(fsm.getState(), "None");
  // The whole switch happens inside this call, so getState is already "move" with no update in
  // between.
  fsm.setNextState("move", std::string("fast"));
  EXPECT_EQ(seen, std::vector<std::string>{"enter move fast"});  // the leave of "None" does nothing
  EXPECT_EQ(fsm.getState(), "move");
  EXPECT_EQ(fsm.getLastState(), "None");
  fsm.updateState(0.1f);
  EXPECT_EQ(seen.back(), "execute move");
}

TEST_F(StateMachine, DeferredMachineEntersOnlyTheSecondOfTwoRequests) {
  SimpleFSM fsm(false);
  track(fsm, "a");
  track(fsm, "b");
  fsm.setNextState("a", std::string("one"));
  // Replaces the pending request together with its data, so "a" is neither entered nor left.
  fsm.setNextState("b", std::string("two"));
  EXPECT_TRUE(seen.empty());
  // One update does both parts in order: it enters the requested state, then executes it.
  fsm.updateState(0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter b two", "execute b"}));
}

TEST_F(StateMachine, RequestForTheCurrentStateDoesNothingAndItsDataWaits) {
  SimpleFSM fsm(true);
  track(fsm, "a");
  track(fsm, "b");
  fsm.setNextState("a");
  // Drops the "enter a" entry so that the next check sees only what the repeated request causes.
  seen.clear();
  fsm.setNextState("a", std::string("kept?"));
  EXPECT_TRUE(seen.empty());
  // The data sent along with this request is what enter receives; "kept?" must not show up here.
  fsm.setNextState("b", std::string("new"));
  EXPECT_EQ(seen, (std::vector<std::string>{"leave a", "enter b new"}));
}

TEST_F(StateMachine, RequestFromLeaveIsRefusedAsBusy) {
  SimpleFSM fsm(true);
  track(fsm, "b");
  track(fsm, "c");
  // This leave runs in the middle of the switch from "a" to "b". Its request for "c" is refused,
  // and the warning names "b", the switch under way, rather than the refused state.
  fsm.registerState("a", nullptr, nullptr, [&] { fsm.setNextState("c"); });
  fsm.setNextState("a");
  fsm.setNextState("b");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "FSM.setNextState[b is busy."));
  EXPECT_EQ(fsm.getState(), "b");
  // An unregistered name is refused before anything is left, so the machine stays in "b".
  fsm.setNextState("nowhere");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "FSM.setNextState[nowhere is not exist."));
  EXPECT_EQ(fsm.getState(), "b");
}

TEST_F(StateMachine, EnterThatRequestsAnotherStateSkipsExecuteInThatUpdate) {
  SimpleFSM fsm(false);
  track(fsm, "b");
  // The request made here is still pending when enter returns, and that holds back "execute a" in
  // the same update. The next update performs the switch and executes "b".
  fsm.registerState("a", [&](const std::any&) { seen.push_back("enter a"); fsm.setNextState("b"); },
                    [&](float) { seen.push_back("execute a"); });
  fsm.setNextState("a");
  fsm.updateState(0.1f);
  EXPECT_EQ(seen, std::vector<std::string>{"enter a"});
  fsm.updateState(0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter a", "enter b", "execute b"}));
}

TEST_F(StateMachine, ImmediateMachineSwitchesAgainFromInsideEnter) {
  SimpleFSM fsm(true);
  track(fsm, "b");
  // Unlike a request made from leave, one made from enter is accepted. By then "a" already counts
  // as the current state, which is why it ends up as the last state.
  fsm.registerState("a", [&](const std::any&) { fsm.setNextState("b"); });
  fsm.setNextState("a");
  EXPECT_EQ(fsm.getState(), "b");
  EXPECT_EQ(fsm.getLastState(), "a");
}

TEST_F(StateMachine, ReRegisteringWarnsAndReplacesForThisMachineOnly) {
  SimpleFSM fsm(true), other(true);
  track(fsm, "a");
  // Registration replaces the state as a whole, so the "enter a" recorder from track must not run
  // any more.
  fsm.registerState("a", [&](const std::any&) { seen.push_back("new enter"); });
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "警告] FSMObject.registerState state override!a"));
  // Gives this machine its own "None", whose leave runs on the first switch away from the initial
  // state.
  fsm.registerState("None", nullptr, nullptr, [&] { seen.push_back("own none leave"); });
  fsm.setNextState("a");
  EXPECT_EQ(seen, (std::vector<std::string>{"own none leave", "new enter"}));
  other.registerState("b");
  other.setNextState("b");
  EXPECT_EQ(seen.size(), 2u);  // the other machine still leaves the shared empty "None"
}

TEST_F(StateMachine, UpdateRunsTheCurrentStateAsRegisteredNow) {
  SimpleFSM fsm(true);
  track(fsm, "a");
  fsm.setNextState("a");
  fsm.updateState(0.1f);
  // Re-registered from its own execute: the next update runs the new one.
  fsm.registerState("a", nullptr, [&](float) {
    seen.push_back("replaced execute");
    // Replaces the callback that is executing right now. The machine has to keep the running one
    // alive until it returns, and the new one is first used by the following update.
    fsm.registerState("a", nullptr, [&](float) { seen.push_back("third execute"); });
  });
  fsm.updateState(0.1f);
  fsm.updateState(0.1f);
  // Removing the current state is allowed; the next update then finds nothing to execute and adds
  // no entry.
  fsm.removeState("a");
  fsm.updateState(0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter a", "execute a", "replaced execute", "third execute"}));
}

TEST_F(StateMachine, DisposedMachineNoLongerUpdates) {
  SimpleFSM fsm(true);
  track(fsm, "a");
  fsm.setNextState("a");
  fsm.dispose();
  seen.clear();
  fsm.updateState(0.1f);
  EXPECT_TRUE(seen.empty());
}

TEST_F(StateMachine, StoryStepsSwitchAtTheNextUpdate) {
  SimpleFSM fsm(false);
  fsm.registerStoryState(1, [&] { seen.push_back("enter 1"); }, [&](float) { seen.push_back("execute 1"); },
                         [&] { seen.push_back("leave 1"); });
  fsm.registerStoryState(2, [&] { seen.push_back("enter 2"); });
  fsm.registerStoryState(3);  // all null: ignored
  // With no step requested yet, the update runs nothing and the current step stays -1.
  fsm.updateStoryState(0.1f);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(fsm.getStoryState(), -1);
  // Only records the request: until the next update the current step is still -1 and the next one
  // is 1.
  fsm.setNextStoryState(1);
  EXPECT_EQ(fsm.getStoryState(), -1);
  EXPECT_EQ(fsm.getNextStoryState(), 1);
  fsm.updateStoryState(0.1f);
  fsm.setNextStoryState(2);
  fsm.updateStoryState(0.1f);
  fsm.updateStoryState(0.1f);  // step 2 has no execute
  // "execute 1" appears once because the update that moves to step 2 leaves step 1 without
  // executing it again.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter 1", "execute 1", "leave 1", "enter 2"}));
  EXPECT_EQ(fsm.getStoryState(), 2);
}
