/*
 * Checks a local clock that counts from the first day of year one, and its conversion to and from
 * calendar dates. Tests pin the current time and the UTC offset first, which makes the results
 * independent of the machine. The last test drops the pin and reads the real clock again.
 */
#include "platform/core/LocalTime.h"

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

using platform::LocalTime;

using LocalTimeTest = testing_support::GameTest;

namespace {
// 2024-03-10 12:34:56.789 UTC
constexpr int64_t kUnixMs = 1710074096789;
}  // namespace

TEST_F(LocalTimeTest, NowCountsLocalSecondsSinceYearOne) {
  LocalTime::setNowForTests(kUnixMs);
  LocalTime::setUtcOffsetForTests(8 * 3600);
  // The offset is added in milliseconds, and kUnixEpochSeconds moves the origin from 1970 back to
  // year one.
  EXPECT_EQ(LocalTime::nowMilliseconds(), (kUnixMs + 8 * 3600 * 1000) + LocalTime::kUnixEpochSeconds * 1000);
  EXPECT_EQ(LocalTime::nowSeconds(), LocalTime::fromCivil(2024, 3, 10, 20, 34, 56));
  // A tick is 100 ns, so the 789 ms left over are 789 x 10,000 = 7,890,000 ticks.
  EXPECT_EQ(LocalTime::nowTicks() % LocalTime::kTicksPerSecond, 7'890'000);
  EXPECT_EQ(LocalTime::format(LocalTime::nowSeconds()), "2024-03-10 20:34:56");
  // 1970-01-01 at UTC is the well-known tick count 621355968000000000.
  EXPECT_EQ(LocalTime::fromCivil(1970, 1, 1) * LocalTime::kTicksPerSecond, 621355968000000000);
  EXPECT_EQ(LocalTime::fromCivil(1, 1, 1), 0);

  LocalTime::setUtcOffsetForTests(-5 * 3600);
  EXPECT_EQ(LocalTime::format(LocalTime::nowSeconds()), "2024-03-10 07:34:56");
}

TEST_F(LocalTimeTest, FixedNowFollowsTheEngineClock) {
  LocalTime::setNowForTests(kUnixMs);
  LocalTime::setUtcOffsetForTests(0);
  int64_t start = LocalTime::nowSeconds();
  runSeconds(2.0f);
  // The pinned time is only a starting point: two seconds of frames move it on by two.
  EXPECT_EQ(LocalTime::nowSeconds(), start + 2);
}

TEST_F(LocalTimeTest, CivilConversionRoundTripsAndKnowsWeekdays) {
  struct Case {
    int y, m, d, weekday;
  };
  // Weekdays count from Sunday as 0 to Saturday as 6. The dates include the leap day of 2000, the
  // day after February in 1900, which had none, and both ends of the year range.
  const Case cases[] = {
      {1, 1, 1, 1},      {1970, 1, 1, 4},  {2000, 2, 29, 2}, {2024, 3, 10, 0},
      {2024, 3, 16, 6},  {1900, 3, 1, 4},  {9999, 12, 31, 5},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    // The last second of the day, so that adding one must cross midnight.
    int64_t s = LocalTime::fromCivil(c.y, c.m, c.d, 23, 59, 59);
    auto civil = LocalTime::toCivil(s);
    EXPECT_EQ(civil.year, c.y);
    EXPECT_EQ(civil.month, c.m);
    EXPECT_EQ(civil.day, c.d);
    EXPECT_EQ(civil.hour, 23);
    EXPECT_EQ(civil.second, 59);
    EXPECT_EQ(civil.weekday, c.weekday);
    EXPECT_EQ(LocalTime::toCivil(s + 1).day == c.d, false);  // midnight starts the next date
  }
  // Month 13 carries over into January of the next year.
  EXPECT_EQ(LocalTime::fromCivil(2024, 13, 1), LocalTime::fromCivil(2025, 1, 1));
  EXPECT_EQ(LocalTime::toCivilMilliseconds(LocalTime::fromCivil(2024, 1, 1) * 1000 + 250).millisecond, 250);
}

TEST_F(LocalTimeTest, ResetGoesBackToTheRealClock) {
  LocalTime::setNowForTests(0);
  EXPECT_EQ(LocalTime::toCivil(LocalTime::nowSeconds()).year, 1970);
  LocalTime::resetForTests();
  EXPECT_GE(LocalTime::toCivil(LocalTime::nowSeconds()).year, 2024);
}
