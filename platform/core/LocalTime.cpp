/*
 * Converts between instants and counts of local time since year 1. The current time goes from Unix
 * milliseconds, real or fixed by a test, through the zone offset to the local count; seconds and
 * ticks derive from that count. Calendar conversion is pure arithmetic on day numbers and does not
 * consult the zone. The test settings share one state, which registers its own reset on first use.
 */
#include "platform/core/LocalTime.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

struct State {
  std::optional<int64_t> fixedUnixMs;
  // Engine clock reading when now was fixed; the time passed since then is added to the fixed
  // value.
  double clockAtFix = 0;
  std::optional<int> fixedOffset;
};

State& state() {
  static State s;
  static const int registered = registerResetHook("LocalTime", [] { LocalTime::resetForTests(); });
  (void)registered;
  return s;
}

// Division that rounds down, where C++ rounds towards zero: -1 by 1000 gives -1, not 0. Times
// before an epoch need this to land in the right second, day or era.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm), any year.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day comes last.
  y -= m <= 2;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Days from 1 March to this date; April the 1st gives (153 * 1 + 2) / 5 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On an era's last day, 146096, they
  // give year 399 where a plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t unixNowMs() {
  auto& s = state();
  if (s.fixedUnixMs) {
    double passed = Time::realtimeSinceStartup() - s.clockAtFix;
    return *s.fixedUnixMs + (passed > 0 ? static_cast<int64_t>(passed * 1000.0) : 0);
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int utcOffsetAt(int64_t unixMs) {
  auto& s = state();
  if (s.fixedOffset) return *s.fixedOffset;
  // Rounded down so that a time before 1970 with a fraction stays in its own second.
  std::time_t t = static_cast<std::time_t>(floorDiv(unixMs, 1000));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  // The offset in force at that moment, daylight saving included, which is why it is looked up per
  // instant.
  return static_cast<int>(tm.tm_gmtoff);
}

}  // namespace

int64_t LocalTime::nowMilliseconds() {
  int64_t unixMs = unixNowMs();
  return unixMs + int64_t{utcOffsetAt(unixMs)} * 1000 + kUnixEpochSeconds * 1000;
}

int64_t LocalTime::nowSeconds() { return floorDiv(nowMilliseconds(), 1000); }
int64_t LocalTime::nowTicks() { return nowMilliseconds() * 10'000; }

CivilTime LocalTime::toCivilMilliseconds(int64_t ms) {
  CivilTime c = toCivil(floorDiv(ms, 1000));
  c.millisecond = static_cast<int>(ms - floorDiv(ms, 1000) * 1000);
  return c;
}

CivilTime LocalTime::toCivil(int64_t seconds) {
  int64_t days = floorDiv(seconds, kSecondsPerDay);
  int64_t inDay = seconds - days * kSecondsPerDay;
  CivilTime c;
  // The count starts at year 1 while civilFromDays starts at 1970, 719162 days later.
  civilFromDays(days - kUnixEpochSeconds / kSecondsPerDay, c.year, c.month, c.day);
  c.hour = static_cast<int>(inDay / 3600);
  c.minute = static_cast<int>(inDay / 60 % 60);
  c.second = static_cast<int>(inDay % 60);
  // 0001-01-01 was a Monday.
  c.weekday = static_cast<int>((days % 7 + 7 + 1) % 7);
  return c;
}

int64_t LocalTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Months outside 1..12 carry into the year first; days, hours and the rest simply add.
  int64_t m0 = month - 1;
  // Month 13 of 2024 becomes January 2025, and month 0 becomes December 2023.
  int64_t y = year + floorDiv(m0, 12);
  int64_t m = m0 - floorDiv(m0, 12) * 12 + 1;
  // Counting from the first of the month lets the day run over: April 31 is May 1, and day 0 is
  // the last day of the month before.
  int64_t days = daysFromCivil(y, m, 1) + (day - 1) + kUnixEpochSeconds / kSecondsPerDay;
  return days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

std::string LocalTime::format(int64_t seconds) {
  CivilTime c = toCivil(seconds);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

void LocalTime::setNowForTests(int64_t unixMilliseconds) {
  auto& s = state();
  s.fixedUnixMs = unixMilliseconds;
  s.clockAtFix = Time::realtimeSinceStartup();
}

void LocalTime::setUtcOffsetForTests(int seconds) { state().fixedOffset = seconds; }

void LocalTime::resetForTests() {
  auto& s = state();
  s.fixedUnixMs.reset();
  s.fixedOffset.reset();
  s.clockAtFix = 0;
}

}  // namespace platform
