// Items that refill on their own, read lazily from the clock whenever an amount is read.
#include <string>

#include <gtest/gtest.h>

#include "framework/core/Tools.h"
#include "platform/core/LocalTime.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mAutoIncreaseItem.h"
#include "progression/inventory/mItem.h"
#include "tests/support/ProgressionFixture.h"

namespace {

// "3": +1 every 600 s up to 5, 2 at start. "15": +10 every 60 s, capped by the coins held. "7":
// a refill row whose step length is 0.
const char* kCfg = R"({
  "item_db": {
    "2": {"id": "2", "initCount": 100},
    "3": {"id": "3", "initCount": 2},
    "7": {"id": "7"},
    "15": {"id": "15"}
  },
  "auto_increase_db": {
    "3": {"itemId": "3", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 600},
    "7": {"itemId": "7", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 0},
    "15": {"itemId": "15", "maxCheckItemId": "2", "increaseCount": 10, "increaseDelta": 60}
  }
})";

class AutoRefill : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    startManagers<mItem, mAutoIncreaseItem>(kCfg);
  }
  // Moves the wall clock by `seconds` from the fixture's start.
  void clockAt(int64_t seconds) {
    platform::LocalTime::setNowForTests(testing_support::kNowUnixMs + seconds * 1000);
  }
  static int64_t now() { return Tools::nowSecond(); }
  static int amount(const std::string& id) { return mItem::Inst->getItemAmount(id); }
  static mAutoIncreaseItem& refill() { return *mAutoIncreaseItem::Inst; }
  static int64_t& stamp(const std::string& id) { return refill().m_data.at(id).time; }
};

TEST_F(AutoRefill, ElapsedStepsAreCreditedAndAPartialStepCarriesOver) {
  const int64_t start = now();
  stamp("3") = start - 1500;
  EXPECT_EQ(amount("3"), 4);
  EXPECT_EQ(stamp("3"), start - 300);
  EXPECT_EQ(refill().getNextTime("3"), start + 300);
  EXPECT_EQ(refill().getIncreaseDelta("3"), 600);

  refill().resetTime("3");
  clockAt(599);
  EXPECT_EQ(amount("3"), 4);
  clockAt(600);  // exactly one step after the stamp
  EXPECT_EQ(amount("3"), 5);
  EXPECT_EQ(platform::codec::parseJson(saved("aotu_increase_data"))["3"]["time"], start + 600);
}

TEST_F(AutoRefill, WhileFullTheStampFollowsTheClock) {
  mItem::Inst->setItem("3", 5);
  clockAt(1000);
  EXPECT_EQ(amount("3"), 5);
  EXPECT_EQ(stamp("3"), now());
  // Spending starts a fresh full step from the last read.
  ASSERT_TRUE(mItem::Inst->subItem("3", 1, -1));
  clockAt(1599);
  EXPECT_EQ(amount("3"), 4);
  clockAt(1600);
  EXPECT_EQ(amount("3"), 5);
}

TEST_F(AutoRefill, ACapTakenFromAnotherItemFollowsIt) {
  EXPECT_EQ(refill().getMaxCount("15"), 100);
  ASSERT_TRUE(mItem::Inst->subItem("2", 60, -1));
  EXPECT_EQ(refill().getMaxCount("15"), 40);
  stamp("15") = now() - 600;  // ten steps of 10, capped at 40
  EXPECT_EQ(amount("15"), 40);
}

TEST_F(AutoRefill, AClockSetBackAddsNothingUntilItPassesTheStamp) {
  const int64_t start = now();
  clockAt(-5000);
  EXPECT_EQ(amount("3"), 2);
  EXPECT_EQ(stamp("3"), start);
  clockAt(600);
  EXPECT_EQ(amount("3"), 3);
}

TEST_F(AutoRefill, AStepOfZeroSecondsNeverAdds) {
  stamp("7") = now() - 100000;
  EXPECT_EQ(amount("7"), 0);
  EXPECT_EQ(refill().getIncreaseDelta("7"), 0);
  EXPECT_EQ(refill().getNextTime("7"), stamp("7"));
  // Items without a refill row have no times at all.
  EXPECT_EQ(refill().getIncreaseDelta("2"), 0);
  EXPECT_EQ(refill().getNextTime("2"), 0);
}

TEST_F(AutoRefill, AHugeStoredExtraPerStepStopsAtTheCap) {
  refill().m_data.at("3").added = INT32_MAX;
  stamp("3") = 1;  // year 1: billions of steps
  EXPECT_EQ(amount("3"), 5);
  mItem::Inst->setItem("3", 1);
  stamp("3") = -7;  // a broken stamp restarts the count
  EXPECT_EQ(amount("3"), 1);
  EXPECT_EQ(stamp("3"), now());
}

}  // namespace
