/*
 * Checks numbers and format texts in both directions. Parsing gives an empty optional for anything
 * that is not wholly a number in range, and formatting gives the shortest plain text for the
 * values tried. The decimal checks sit in one shared function so that they run unchanged under the
 * default locale and under one with a decimal comma. The format text checks read the captured log,
 * since a malformed text is reported there and handed back as it came.
 */
#include <clocale>

#include <gtest/gtest.h>

#include "platform/codec/Format.h"
#include "platform/codec/Number.h"
#include "tests/support/GameTest.h"

namespace codec = platform::codec;

TEST(Number, ParsesWholeNumbersStrictly) {
  // Surrounding white space and a single sign are accepted. A fraction, trailing characters, a
  // second sign or a hex prefix refuse the whole text, so "12a" is not read as 12.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"42", 42}, {" -7 ", -7}, {"+5", 5}, {"\t0\n", 0}, {"2147483647", 2147483647},
      {"2147483648", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"1.5", std::nullopt},
      {"12a", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt}, {"0x10", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(codec::parseInt(text), expected) << text;
  EXPECT_EQ(codec::parseInt64("9000000000"), 9000000000LL);
  // One below INT64_MIN.
  EXPECT_EQ(codec::parseInt64("-9223372036854775809"), std::nullopt);
}

// Decimal texts read and written the same way whatever the process locale.
static void expectCultureFreeDecimals() {
  // The 1e40 entry is well formed but past the largest float, about 3.4e38, so it is refused here
  // while parseDouble reads it below.
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"1.5", 1.5f}, {" -0.25 ", -0.25f}, {"+2", 2.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e3", 1000.0f},
      {"-1.5E-1", -0.15f}, {"1,5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
      {"1e40", std::nullopt}, {"", std::nullopt}, {"1e", std::nullopt}, {"abc", std::nullopt},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(codec::parseFloat(text), expected) << text;
  EXPECT_EQ(codec::parseDouble("1e40"), 1e40);
  EXPECT_EQ(codec::formatNumber(0.1f), "0.1");
  EXPECT_EQ(codec::formatNumber(3.0), "3");
}

TEST(Number, ParsesAndFormatsDecimalNumbers) { expectCultureFreeDecimals(); }

TEST(Number, ParsesAndFormatsDecimalNumbersUnderACommaDecimalLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = old ? old : "C";
  // A comma-decimal locale must not change how "1.5" reads.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 missing";
  expectCultureFreeDecimals();
  // The locale belongs to the whole process, so leaving it changed would reach the tests that run
  // after this one.
  std::setlocale(LC_ALL, saved.c_str());
}

using FormatText = testing_support::GameTest;

TEST_F(FormatText, FillsNumberedPlaceholders) {
  EXPECT_EQ(codec::formatText("Buy {0} Success!", "gem"), "Buy gem Success!");
  EXPECT_EQ(codec::formatText("{1}-{0}-{1}", 1, "b"), "b-1-b");
  EXPECT_EQ(codec::formatText("{0}{1}", 1.5, "K"), "1.5K");
  EXPECT_EQ(codec::formatTextList("[{0}] {1}", {"a", "b"}), "[a] b");
  // Doubled braces come out as single literal ones, and the argument left unused is no error.
  EXPECT_EQ(codec::formatText("{{0}}", 1), "{0}");
  EXPECT_TRUE(logs.texts().empty());
}

TEST_F(FormatText, MalformedTextIsLoggedAndReturnedUnfilled) {
  // An index past the single argument, an unclosed brace, a stray closing brace and a name in
  // place of a number.
  for (const char* bad : {"missing {1}", "open {0", "close 0}", "{x}"}) {
    // Cleared so that a message from the previous text cannot satisfy this one.
    logs.clear();
    EXPECT_EQ(codec::formatText(bad, "a"), bad);
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "format text error")) << bad;
  }
  EXPECT_EQ(codec::formatTextList("{2}", {"a"}), "{2}");
}
