/*
 * Verifies event delivery by text id, at once through DispatchEventImm or queued by DispatchEvent
 * until the next Update. Handlers append to a shared call list, so every test can compare the
 * exact order of calls. Removing a listener only stops its registrations; they are unlinked when
 * their own id is next delivered, which is why call order and registration count are checked
 * separately. Most tests use the one global dispatcher, so leftover registrations would carry from
 * test to test unless it is reset.
 */
#include "framework/core/QFEventDispatcher.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "platform/core/Frame.h"
#include "platform/core/Math.h"
#include "tests/support/GameTest.h"

namespace {
// The flag lets a test make a listener invalid while the object still exists, which is a different
// case from destroying it.
struct Listener : IEventListener {
  bool valid = true;
  bool isListenerValid() override { return valid; }
};

class QFEventDispatcherTest : public testing_support::GameTest {
 protected:
  std::vector<std::string> calls;
  IEventHander record(std::string name) {
    // The name is captured by copy because the handler is stored and runs long after record() has
    // returned.
    return [this, name](const std::any&) { calls.push_back(name); };
  }
  // Counts the registrations still linked, including stopped ones that wait for their id to be
  // delivered.
  static int count(std::string_view id) { return QFEventDispatcher::dispatcher().registrationCount(id); }
};
}  // namespace

TEST_F(QFEventDispatcherTest, HandlersRunInRegistrationOrder) {
  Listener a, b;
  QFEventDispatcher::RegisterEvent("E", &a, record("a1"));
  QFEventDispatcher::RegisterEvent("E", &b, record("b"));
  QFEventDispatcher::RegisterEvent("E", &a, record("a2"));  // duplicates are not merged
  QFEventDispatcher::RegisterEvent("Other", &a, record("other"));
  QFEventDispatcher::DispatchEventImm("E");
  // Order follows registration across all listeners: a2 comes after b and is not grouped with a1,
  // though both belong to the same listener.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a2"}));
  QFEventDispatcher::DispatchEventImm("Nobody");  // no list: nothing happens
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(QFEventDispatcherTest, PayloadReachesTheHandlerUntouched) {
  Listener a;
  std::vector<std::any> got;
  QFEventDispatcher::RegisterEvent(MSG::ADD_ARROW_FIXED, &a, [&](const std::any& d) { got.push_back(d); });
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED, platform::Vector2(3, 4));
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(std::any_cast<platform::Vector2>(got[0]), platform::Vector2(3, 4));
  // A dispatch without a payload hands over an empty any, so a handler that can receive both forms
  // must test has_value() before casting.
  EXPECT_FALSE(got[1].has_value());
}

TEST_F(QFEventDispatcherTest, RegistrationDuringDeliveryIsReachedInTheSameDelivery) {
  Listener a, late;
  bool added = false;
  QFEventDispatcher::RegisterEvent("E", &a, [&](const std::any&) {
    calls.push_back("a");
    if (!added) {
      added = true;
      // The list grows while it is being walked. The new entry lands behind a2, and the walk goes
      // on to the current end of the list, not to the end it had at the start.
      QFEventDispatcher::RegisterEvent("E", &late, record("late"));
    }
  });
  QFEventDispatcher::RegisterEvent("E", &a, record("a2"));
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a2", "late"}));
}

TEST_F(QFEventDispatcherTest, RemoveEventStopsOnlyTheOlderOfTwoRegistrations) {
  Listener a;
  QFEventDispatcher::RegisterEvent("E", &a, record("old"));
  QFEventDispatcher::RegisterEvent("E", &a, record("new"));
  QFEventDispatcher::RegisterEvent("F", &a, record("f"));
  // One call stops one registration under each id: "old" for E and "f" for F. "new" stays active
  // because it was registered later under an id where an older one was found.
  QFEventDispatcher::RemoveEvent(&a);
  EXPECT_EQ(count("E"), 2);  // stays linked until its id is delivered
  QFEventDispatcher::DispatchEventImm("E");
  QFEventDispatcher::DispatchEventImm("E");
  QFEventDispatcher::DispatchEventImm("F");
  EXPECT_EQ(calls, (std::vector<std::string>{"new", "new"}));
  // The first delivery of E unlinked the stopped entry, taking the count from 2 to 1. F drops to 0
  // in the same way, without its handler ever running.
  EXPECT_EQ(count("E"), 1);
  EXPECT_EQ(count("F"), 0);
}

TEST_F(QFEventDispatcherTest, RegistrationStoppedBeforeItIsReachedIsNotCalled) {
  Listener a, b;
  QFEventDispatcher::RegisterEvent("E", &a, [&](const std::any&) {
    calls.push_back("a");
    // Stops b while the walk is still on a. The stopped state must therefore be checked just
    // before each call, not once when delivery begins. The same delivery then unlinks b and leaves
    // a count of 1.
    QFEventDispatcher::RemoveEvent(&b);
  });
  QFEventDispatcher::RegisterEvent("E", &b, record("b"));
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  EXPECT_EQ(count("E"), 1);
}

TEST_F(QFEventDispatcherTest, InvalidListenersAreSkippedAndUnlinkedOnlyByTheirOwnId) {
  Listener gone, kept;
  QFEventDispatcher::RegisterEvent("E", &gone, record("gone"));
  QFEventDispatcher::RegisterEvent("F", &gone, record("goneF"));
  QFEventDispatcher::RegisterEvent("E", &kept, record("kept"));
  gone.valid = false;
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(count("E"), 1);
  // Only the list of the delivered id is examined. An invalid listener can therefore stay linked
  // for a long time under an id that is seldom sent.
  EXPECT_EQ(count("F"), 1);  // not delivered yet, still held
  // Validity is not a pause switch: a listener found invalid during a delivery has to register
  // again to receive that id.
  gone.valid = true;          // unlinked registrations do not come back
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"kept", "kept"}));
}

TEST_F(QFEventDispatcherTest, DestroyedListenerIsNeverCalledAgain) {
  auto screen = std::make_unique<Listener>();
  QFEventDispatcher::RegisterEvent("E", screen.get(), record("screen"));
  QFEventDispatcher::RegisterEvent("E", screen.get(), record("screen2"));
  // The dispatcher was given a raw pointer that now dangles. It has to learn of the destruction
  // without calling isListenerValid() on the dead object, and both registrations must go at the
  // next delivery.
  screen.reset();  // disposed without RemoveEvent
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(count("E"), 0);
}

TEST_F(QFEventDispatcherTest, ThrowingHandlerIsLoggedAndEndsOnlyThatMessage) {
  Listener a, b;
  bool fail = true;
  QFEventDispatcher::RegisterEvent("E", &a, [&](const std::any&) {
    calls.push_back("a");
    if (fail) throw std::runtime_error("boom in a");
  });
  QFEventDispatcher::RegisterEvent("E", &b, record("b"));
  EXPECT_NO_THROW(QFEventDispatcher::DispatchEventImm("E"));
  // The exception ends the walk at a, so b misses this message. It does not reach the sender,
  // which could not know which handler threw.
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  auto lines = logs.lines();
  bool found = false;
  // Looks for a single line with the error level, the quoted id and the exception text together.
  // Three separate searches could be satisfied by three different lines.
  for (auto& l : lines)
    found |= l.level == platform::LogLevel::Error && l.text.find("\"E\"") != std::string::npos &&
             l.text.find("boom in a") != std::string::npos;
  EXPECT_TRUE(found);
  fail = false;  // the thrower's registration stays
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(QFEventDispatcherTest, ThrowDuringADrainDoesNotStopTheNextMessage) {
  Listener a;
  QFEventDispatcher::RegisterEvent("Bad", &a, [](const std::any&) { throw std::logic_error("bad"); });
  QFEventDispatcher::RegisterEvent("Good", &a, record("good"));
  QFEventDispatcher::DispatchEvent("Bad");
  QFEventDispatcher::DispatchEvent("Good");
  // The exception from "Bad" is caught for each message, not around the whole drain, so "Good" is
  // still delivered by the same Update.
  QFEventDispatcher::Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"good"}));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "bad"));
}

TEST_F(QFEventDispatcherTest, QueuedMessagesArriveAtTheNextDrainInOrder) {
  Listener a;
  QFEventDispatcher::RegisterEvent("E", &a, [&](const std::any& d) {
    calls.push_back("E" + std::to_string(std::any_cast<int>(d)));
    // Queues a message from inside the drain. Update handles only what was waiting when it began,
    // so a handler that queues its own id again cannot keep one frame busy for ever.
    if (std::any_cast<int>(d) == 1) QFEventDispatcher::DispatchEvent("E", 3);
  });
  QFEventDispatcher::DispatchEvent("E", 1);
  QFEventDispatcher::DispatchEvent("E", 2);
  EXPECT_TRUE(calls.empty());  // nothing before the drain
  QFEventDispatcher::Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"E1", "E2"}));  // E3 waits for the next frame
  QFEventDispatcher::Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"E1", "E2", "E3"}));
  QFEventDispatcher::Update();
  // A third drain adds nothing, which shows that delivered messages have left the queue.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(QFEventDispatcherTest, QueueGrowsWithoutRefusingMessages) {
  Listener a;
  int got = 0;
  QFEventDispatcher::RegisterEvent("E", &a, [&](const std::any&) { ++got; });
  // All messages are queued before the first drain, so the queue must grow to hold them, and a
  // single Update then delivers the full 1000.
  for (int i = 0; i < 1000; ++i) QFEventDispatcher::DispatchEvent("E");
  QFEventDispatcher::Update();
  EXPECT_EQ(got, 1000);
}

TEST_F(QFEventDispatcherTest, CommonRegistrationsLastUntilRemoved) {
  QFEventDispatcher::RegisterCommonEvent("E", record("c1"));
  QFEventDispatcher::RegisterCommonEvent("E", record("c2"));
  QFEventDispatcher::DispatchEventImm("E");
  // Common registrations name no listener and behave as if they shared one. As with RemoveEvent, a
  // single call stops just the older of the two, so c1 runs once and c2 twice.
  QFEventDispatcher::RemoveCommonEvent();
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"c1", "c2", "c2"}));
}

TEST_F(QFEventDispatcherTest, SelfRemovalInsideANestedDeliveryIsSafe) {
  Listener a, b;
  int depth = 0;
  QFEventDispatcher::RegisterEvent("E", &a, [&](const std::any&) {
    calls.push_back("a");
    // Only the first call nests, as depth is 1 afterwards. The handler removes itself, then the
    // inner delivery unlinks it and calls b, and the outer delivery goes on to b again: a, b, b.
    // The dispatcher has to keep the handler alive until it returns and must keep its place in the
    // list while an entry is removed.
    if (depth++ == 0) {
      QFEventDispatcher::RemoveEvent(&a);
      QFEventDispatcher::DispatchEventImm("E");  // unlinks a while its handler still runs
    }
  });
  QFEventDispatcher::RegisterEvent("E", &b, record("b"));
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(count("E"), 1);
}

TEST_F(QFEventDispatcherTest, NullListenerIsRefused) {
  // Refused with an error at registration, so the later dispatch finds nothing to call.
  QFEventDispatcher::RegisterEvent("E", nullptr, record("x"));
  QFEventDispatcher::DispatchEventImm("E");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "without a listener"));
}

TEST_F(QFEventDispatcherTest, ResetLeavesAnEmptyDispatcher) {
  Listener a;
  QFEventDispatcher::RegisterEvent("E", &a, record("a"));
  QFEventDispatcher::DispatchEvent("E");
  // Both kinds of state must go, the linked registrations and the queued message. If the message
  // survived, a later test that registers "E" would receive it at its first Update.
  platform::resetAllForTests();
  EXPECT_EQ(count("E"), 0);
  EXPECT_EQ(QFEventDispatcher::dispatcher().queuedCount(), 0);
  QFEventDispatcher::Update();
  EXPECT_TRUE(calls.empty());
}

TEST_F(QFEventDispatcherTest, LockedModeDeliversLikeTheGlobalOne) {
  // A separate dispatcher with its own lists and queue, so nothing registered here reaches the
  // global one.
  QFEventDispatcher::Dispatcher d(false);
  Listener a;
  d.RegisterEvent("E", &a, record("a"));
  d.DispatchEvent("E");
  // This call delivers at once, ahead of the message queued on the line before, which waits for
  // Update. Both record "a", so the result shows two deliveries but not their order.
  d.DispatchEventImm("E", {});
  d.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

TEST(MessageIds, EveryIdHoldsItsOwnNameExceptRightMouseUp) {
// Pairs the value of a constant with its own spelling through the # operator, so a mistyped text
// in the constant's definition shows up as a mismatch.
#define ID(n) std::pair<std::string_view, std::string_view>(MSG::n, #n)
  const std::pair<std::string_view, std::string_view> base[] = {
      ID(VIEW_RESIZE),
      ID(SYS_SHOW),
      ID(SYS_HIDE),
      ID(SYS_KEY_DOWN),
      ID(SYS_KEY_UP),
      ID(SYS_MOUSE_WHEEL),
      ID(SYS_RIGHT_MOUSE_DOWN),
      ID(SYS_RIGHT_MOUSE_UP),
      ID(RES_LOAD_START),
      ID(RES_LOAD_PROGRESS),
      ID(RES_LOAD_END),
      ID(CFG_LOAD_FINISH),
      ID(UI_SHOW_TIP),
      ID(SDK_EXIT_GAME),
      ID(SDK_VIDEO_VISIBLE),
      ID(SDK_SHARE_SUC),
      ID(SDK_SHARE_FAIL),
      ID(SDK_LOGIN_STATE),
      ID(SDK_LOGIN_RESULT),
      ID(SDK_INSTALL_SHORTCUT_SUC),
      ID(SDK_GET_SHORTCUT_STATE_SUC),
      ID(SDK_VEX_CHANGED),
      ID(SDK_VIDEO_SHARE_SUC),
      ID(SDK_VIDEO_SHARE_FAIL),
      ID(SDK_OPEN_JUMP_RESULT),
      ID(SDK_JUMP_GAME_SUC),
      ID(SDK_JUMP_GAME_REWARD),
      ID(SDK_FOLLOW_OFFICIAL_ACCOUNT_SUC),
      ID(SDK_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE_SUC),
      ID(SDK_PRE_PAY),
      ID(SDK_ADD_ITEM),
      ID(SDK_USE_CDK_SUC),
      ID(GET_STORE_PRICE_SUC),
      ID(SDK_PAY_GOODS_SUC),
      ID(SDK_GET_USER_CLOUD_STORAGE),
      ID(ADV_SHOW_SUC),
      ID(ADV_SHOW_FAIL),
      ID(ADV_CLICK_SUC),
      ID(NATIVE_ADV_LOADED),
      ID(ADV_CLOSE_NATIVE_BANNER),
      ID(ADV_CLOSE_NATIVE),
      ID(BASE_MGR_LOADED),
      ID(PANEL_OPEN_COMPLETE),
      ID(UI_PANEL_CLOSED),
      ID(ITEM_CHANGE),
      ID(ITEM_USE),
      ID(GOAL_STATE_CHANGE),
      ID(DAILY_SWITCH_ACTIVE),
      ID(QUEST_STATE_CHANGE),
      ID(UP_STATE_CHANGE),
      ID(PAY_SUC),
      ID(DAILY_CAN_GET_ALL_REWARD),
      ID(GOAL_COMMIT_AMOUNT),
      ID(DAILY_QUEST_FINISHED),
      ID(WAIT_PAY_GOODS_RESULT),
      ID(MSG_GUIDE_FINISH),
      ID(MSG_STATISTICS_BUTTON_FOCUS)
  };
  const std::pair<std::string_view, std::string_view> game[] = {
      ID(GAME_START),
      ID(GAME_OVER),
      ID(GAME_HIT),
      ID(LEVEL_CHANGE),
      ID(DRAW_START),
      ID(DRAW_STOP),
      ID(UPDATE_ONLINE_TIME),
      ID(ADD_SKILL),
      ID(ADD_ARROW_ITEM),
      ID(ADD_ARROW_FIXED),
      ID(ROLE_LEVEL_UP),
      ID(ROLE_REVIEVE),
      ID(SHOP_BUY_SUC),
      ID(CLOSE_LVUP_PANEL),
      ID(WATER_CHANGED),
      ID(GAME_TIP),
      ID(GAME_FINISH),
      ID(GAME_ADD_CUSTOM_TOWER),
      ID(PLANE_EXIT),
      ID(HIDE_GAME_UI),
      ID(FLY_EXP_TO_UI),
      ID(SHOW_O2_BAR),
      ID(GAME_ITEM_CHANGE),
      ID(SHOW_UI_MASK),
      ID(SHOW_BOSS_HP),
      ID(UPDATE_BOSS_HP),
      ID(PAY_GOODS_SUCCESS),
      ID(GAME_WAVE_START),
      ID(TOWER_SELECT),
      ID(ARROW_WARNING)
  };
#undef ID
  // The counts guard against entries being dropped from the tables. They do not notice an id added
  // to MSG without an entry here.
  EXPECT_EQ(std::size(base), 57u);
  EXPECT_EQ(std::size(game), 30u);
  for (auto [value, name] : base)
    if (name != "SYS_RIGHT_MOUSE_UP") {
      EXPECT_EQ(value, name);
    }
  for (auto [value, name] : game) EXPECT_EQ(value, name);
  // The one id whose text differs from its name. Code that sends the literal depends on this
  // value, as the next test shows.
  EXPECT_EQ(BASE_MSG::SYS_RIGHT_MOUSE_UP, "SYS_MOUSE_UP");
}

TEST_F(QFEventDispatcherTest, LiteralAndConstantNameTheSameId) {
  Listener a;
  QFEventDispatcher::RegisterEvent("SYS_MOUSE_UP", &a, record("up"));
  QFEventDispatcher::DispatchEventImm(MSG::SYS_RIGHT_MOUSE_UP);
  // This text is built at run time and has another address than the literal, so ids must be
  // compared by content. The temporary string also dies right after the call.
  QFEventDispatcher::DispatchEventImm(std::string("SYS_") + "MOUSE_UP");
  EXPECT_EQ(calls.size(), 2u);
}
