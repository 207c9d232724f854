// Hostile values for the codec's readers: numbers past the range of their member and format
// texts asking for huge fields each give their error and a safe result.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Fields.h"
#include "platform/codec/Format.h"
#include "tests/support/GameTest.h"

namespace hostile {
struct Wide {
  // Seven marks a member no reading has written: the refused reads below must leave it standing,
  // while a partial or clamped store would show up as some other number.
  int64_t big = 7;
  uint64_t huge = 7;
  int small = 7;
  float f = 7;
};
GAME_FIELDS(Wide, big, huge, small, f)
}  // namespace hostile

namespace {

namespace codec = platform::codec;

class HostileContent : public testing_support::GameTest {};

struct Case {
  const char* name;
  std::string json;
  const char* error;  // the member's error
};

TEST_F(HostileContent, DeclaredFieldsRefuseNumbersPastTheirRangeAndKeepTheDefault) {
  // Most of these sit exactly one past a limit: 2^63 is INT64_MAX + 1, 2^64 is UINT64_MAX + 1 and
  // 2^31 is INT_MAX + 1. The two 64-bit limits themselves round up to those powers when turned
  // into a double, so a plain "greater than the limit" test on doubles would let them through.
  const Case cases[] = {
      {"TwoToTheSixtyThreeIntoInt64", R"({"big": 9223372036854775808.0})", "big: 9.223372036854776e+18 is out of range for int64"},
      {"TwoToTheSixtyThreeAsInteger", R"({"big": 9223372036854775808})", "big: 9223372036854775808 is out of range for int64"},
      {"TwoToTheSixtyFourIntoUint64", R"({"huge": 18446744073709551616.0})", "huge: 1.8446744073709552e+19 is out of range for integer"},
      {"TenToTheTenIntoInt", R"({"small": 1e10})", "small: 10000000000 is out of range for int"},
      {"TwoToTheThirtyOneIntoInt", R"({"small": 2147483648.0})", "small: 2147483648 is out of range for int"},
      {"PastTheFloatRange", R"({"f": 1e300})", "f: 1e+300 is out of range for float"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto j = codec::parseJson(c.json);
    try {
      codec::fromJson<hostile::Wide>(j);
      ADD_FAILURE() << "read";
    } catch (const codec::FieldError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    std::vector<std::string> problems;
    codec::ReadOptions collect;
    // With a list to collect into, the same message lands there and the read goes on to return the
    // struct. Without one the member throws.
    collect.problems = &problems;
    auto w = codec::fromJson<hostile::Wide>(j, collect);
    EXPECT_EQ(problems, std::vector<std::string>{c.error});
    EXPECT_EQ(w.big, 7);
    EXPECT_EQ(w.huge, 7u);
    EXPECT_EQ(w.small, 7);
    EXPECT_EQ(w.f, 7);
  }
  // The largest values that fit still read.
  auto w = codec::fromJson<hostile::Wide>(codec::parseJson(
      R"({"big": -9223372036854775808.0, "huge": 18446744073709549568.0, "small": 2147483647.0, "f": 3e38})"));
  EXPECT_EQ(w.big, INT64_MIN);
  // This is 2^64 - 2048, the largest double below 2^64, as doubles in that range are 2048 apart.
  EXPECT_EQ(w.huge, 18446744073709549568u);
  EXPECT_EQ(w.small, 2147483647);
}

TEST_F(HostileContent, FormatTextsWithHugeFieldsAreReturnedUnfilled) {
  // In turn: a width of a thousand million, a precision of 1001, a width taken from argument 1,
  // and a width with too many digits for any integer type.
  const std::string texts[] = {"{0:>1000000000}", "{0:.1001}", "coins {0:{1}}", "{0:>99999999999999999999999}"};
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    logs.clear();
    EXPECT_EQ(codec::formatText(t, 1.5, 1000000), t);
    EXPECT_EQ(codec::formatTextList(t, {"a", "b"}), t);
    // Two, because formatText and formatTextList each log once for the same text.
    EXPECT_EQ(logs.count("format text error: a field width or precision"), 2);
  }
  // Width 1000 is still filled. The sum is 1000 padded characters, one bar, "1.5", then a bar and
  // the nine characters of {0:>9999}, whose doubled braces make it literal text and not a field.
  EXPECT_EQ(codec::formatText("{0:>1000}|{0:.3}|{{0:>9999}}", 1.5).size(), 1000 + 1 + 3 + 10);
}

}  // namespace
