// Local wall-clock time as the game stores it: counts since 0001-01-01 00:00:00 of the local
// time (proleptic Gregorian), in seconds, milliseconds or 100-ns ticks. A count always maps
// back to the same calendar date. Tests fix "now" and the zone; a fixed now then moves on with
// the engine clock, so running frames advances it deterministically.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct CivilTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
  int weekday = 1;  // Sunday 0 .. Saturday 6
};

class LocalTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kSecondsPerDay = 86'400;
  // Seconds from 0001-01-01 to 1970-01-01.
  static constexpr int64_t kUnixEpochSeconds = 62'135'596'800;

  static int64_t nowSeconds();
  static int64_t nowMilliseconds();
  static int64_t nowTicks();

  static CivilTime toCivil(int64_t seconds);
  static CivilTime toCivilMilliseconds(int64_t milliseconds);
  // Seconds of that local date and time (fields outside their ranges carry over).
  static int64_t fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // "yyyy-MM-dd HH:mm:ss".
  static std::string format(int64_t seconds);

  // Fixes now at a Unix time in milliseconds (UTC); it then follows the engine clock.
  static void setNowForTests(int64_t unixMilliseconds);
  // Fixes the zone as an offset from UTC in seconds (east positive).
  static void setUtcOffsetForTests(int seconds);
  static void resetForTests();
};

}  // namespace platform
