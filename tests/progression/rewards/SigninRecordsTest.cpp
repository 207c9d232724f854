// The seven-day and the event sign-in records: defaults, what a sign-in stores, the once-a-day
// rule of the event and its remaining time.
#include <string>

#include <gtest/gtest.h>

#include "framework/core/Tools.h"
#include "platform/core/LocalTime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrSignin.h"
#include "tests/support/ManagerFixture.h"

namespace {

using platform::LocalTime;

// Exercises two sign-in managers that keep separate records in the save: the seven-day one,
// reached through its instance, and the event one, reached through static calls. Tests optionally
// store texts, start both managers, sign in, then compare the records with the saved JSON. The
// clock is moved by hand to cross a day or reach the event's end, so "now" has to be set before
// the call that depends on it.
class SigninRecords : public testing_support::ManagerTest {
 protected:
  void start() {
    initRecord();
    loadCfg();
    auto main = platform::GameObject::create("Main");
    main->addComponent<mgrSignin>();
    main->addComponent<mgrHuodongSign>();
    runFrames(1);
  }
  static mgrSignin& signin() { return *mgrSignin::Inst; }
  // Sets now to a local-clock second (the fixture's zone is UTC).
  static void at(int64_t localSecond) {
    // Local seconds count from an earlier origin than Unix time, so the offset is taken off before
    // converting to milliseconds.
    LocalTime::setNowForTests((localSecond - LocalTime::kUnixEpochSeconds) * 1000);
  }
  static int64_t eventEnd() { return mgrHuodongSign::endSecond(); }
};

TEST_F(SigninRecords, ANewPlayerHasSignedNothingAndMaySignTheEventToday) {
  start();
  EXPECT_EQ(signin().get7Signin().count, 0);
  EXPECT_EQ(signin().get7Signin().lastTime, 0);
  EXPECT_TRUE(mgrHuodongSign::getDaySign());
  EXPECT_EQ(mgrHuodongSign::signinData.startTime, mgrHuodongSign::startSecond());
}

TEST_F(SigninRecords, UnreadableTextsReadAsTheMissingRecords) {
  // Two kinds of damage: a text that is not JSON, and valid JSON with an array where the record's
  // object belongs.
  store({{"signin_data", "not json"}, {"HuoDong_signin_data", R"({"HuoDong_signin": [1, 2]})"}});
  start();
  EXPECT_EQ(signin().get7Signin().count, 0);
  auto event = mgrHuodongSign::getHuoDongSignin();
  EXPECT_EQ(event.count, 0);
  EXPECT_EQ(event.lastTime, 0);
  EXPECT_EQ(event.startTime, mgrHuodongSign::startSecond());
  EXPECT_TRUE(mgrHuodongSign::getDaySign());
}

TEST_F(SigninRecords, ASevenDaySignInStoresItsCountAndTimeAndZeroIsIgnored) {
  start();
  signin().set7Signin(0);
  // A count of 0 writes nothing at all, so no record appears in the save.
  EXPECT_EQ(saved("signin_data"), "");
  signin().set7Signin(3);
  EXPECT_EQ(signin().get7Signin().count, 3);
  EXPECT_EQ(signin().get7Signin().lastTime, Tools::nowSecond());
  EXPECT_EQ(platform::codec::parseJson(saved("signin_data")),
            (platform::Json{{"7_signin", {{"count", 3}, {"lastTime", Tools::nowSecond()}}}}));

  // Read back at the next launch.
  platform::Json kept = platform::codec::parseJson(saved("signin_data"));
  TearDown();
  SetUp();
  store({{"signin_data", platform::codec::dumpJson(kept)}});
  start();
  EXPECT_EQ(signin().get7Signin().count, 3);
}

TEST_F(SigninRecords, AnEventDayIsSignedOnceADayAndSevenTimesAtMost) {
  start();
  mgrHuodongSign::setHuoDongSignin(1);
  EXPECT_FALSE(mgrHuodongSign::getDaySign());
  auto stored = platform::codec::parseJson(saved("HuoDong_signin_data"))["HuoDong_signin"];
  EXPECT_EQ(stored["count"], 1);
  EXPECT_EQ(stored["lastTime"], Tools::nowSecond());
  EXPECT_EQ(stored["startTime"], mgrHuodongSign::startSecond());

  // The clock stood at 10:00, so 14 hours reach midnight. Signing depends on the calendar day, not
  // on 24 hours having passed.
  at(Tools::nowSecond() + 14 * 3600);  // 00:00 the next day
  EXPECT_TRUE(mgrHuodongSign::getDaySign());
  mgrHuodongSign::setHuoDongSignin(7);
  // A new day has come, so the refusal below is due to the count of 7 and not to the date.
  at(Tools::nowSecond() + mgrHuodongSign::oneDayTime);
  EXPECT_FALSE(mgrHuodongSign::getDaySign());
  EXPECT_EQ(mgrHuodongSign::signinData.count, 7);
}

TEST_F(SigninRecords, TheEventTimeCountsDownToItsEndInclusive) {
  start();
  struct Case {
    int64_t beforeEnd;
    const char* text;
    bool running;
  } cases[] = {{3661, "活动限时: 1:01:01", true}, {0, "活动限时: 00:00", true}, {-1, "活动限时: 00:00", false}};
  for (const auto& c : cases) {
    at(eventEnd() - c.beforeEnd);
    platform::ui::GTextField text;
    EXPECT_EQ(mgrHuodongSign::getHaveTime(&text), c.running) << c.beforeEnd;
    EXPECT_EQ(text.text(), c.text) << c.beforeEnd;
  }
  // The event runs through 2030: the fixture's January 2030 is inside it.
  LocalTime::setNowForTests(testing_support::kNowUnixMs);
  // Without a text field the call still answers whether the event runs.
  EXPECT_TRUE(mgrHuodongSign::getHaveTime(nullptr));
}

}  // namespace
