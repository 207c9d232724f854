/*
 * Tests the static helpers of Tools group by group, from parsing and random picks to time,
 * formatting, compression, files, named fields and UUIDs. Malformed text makes the parsers return
 * a default, whereas the decompressors throw. The record types at the top list their members
 * through GAME_FIELDS, and the JSON and field helpers address them by those names. Tests that need
 * repeatable results fix the seed, or the clock and zone, before calling the helpers.
 */
#include "framework/core/Tools.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/LocalTime.h"
#include "platform/core/Random.h"
#include "tests/support/GameTest.h"

using platform::LocalTime;

namespace tools_fixture {

// Tests brace-initialize this record, so the order of its members matters.
struct Row {
  std::string id;
  int value3 = 0;
  float value1 = 0;
  std::vector<std::string> mapObj1;
  std::string name;
};
GAME_FIELDS(Row, id, value3, value1, mapObj1, name)

struct Smaller {
  std::string id;
  // These defaults differ from the values in Row, so the conversion test can tell a copied member
  // from an untouched one: value3 goes from -1 to 7 and extra stays 9.
  int value3 = -1;
  int extra = 9;
};
GAME_FIELDS(Smaller, id, value3, extra)

struct Switches {
  static std::vector<int> ad_interstitial_switchs;
};
std::vector<int> Switches::ad_interstitial_switchs = {1, 2};
GAME_FIELDS(Switches, ad_interstitial_switchs)

}  // namespace tools_fixture

namespace {

using namespace tools_fixture;
using ToolsTest = testing_support::GameTest;

// ---- parsing ----

TEST_F(ToolsTest, SafeParsersNeverFail) {
  // Each separator adds an entry and an unreadable entry becomes 0, so ";" gives two zeros. Empty
  // text is the exception and gives an empty list.
  EXPECT_EQ(Tools::safeParseIT("1;x;3"), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(Tools::safeParseIT(";"), (std::vector<int>{0, 0}));
  EXPECT_TRUE(Tools::safeParseIT("").empty());
  EXPECT_EQ(Tools::safeParseFT("1.5;;-2"), (std::vector<float>{1.5f, 0, -2}));
  EXPECT_EQ(Tools::safeParseST("a;;b;"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_TRUE(Tools::safeParseST("").empty());

  // False is the empty text, "0" or the word false in these spellings. Blanks are not trimmed
  // here, so " 0" is true, and so is "no".
  const std::pair<const char*, bool> bools[] = {
      {"", false}, {"0", false}, {"false", false}, {"FALSE", false}, {"False", false},
      {" 0", true}, {"1", true}, {"no", true}, {"falsey", true}, {"00", true},
  };
  for (auto [text, expected] : bools) EXPECT_EQ(Tools::safeParseBool(text), expected) << text;

  // Surrounding blanks are accepted, but a fraction is not cut down to 12 and a number beyond the
  // 32-bit range is not wrapped; both give the default.
  EXPECT_EQ(Tools::safeParseInt(" 12 ", -1), 12);
  EXPECT_EQ(Tools::safeParseInt("12.5", -1), -1);
  EXPECT_EQ(Tools::safeParseInt("99999999999", -1), -1);
  EXPECT_EQ(Tools::safeParseLong("99999999999", -1), 99999999999LL);
  EXPECT_EQ(Tools::safeParseFloat("2.5e1", -1), 25.0f);
  EXPECT_EQ(Tools::safeParseFloat("x", -1), -1.0f);
}

TEST_F(ToolsTest, SafeParseJsonFallsBackToTheDefault) {
  Row fallback;
  fallback.id = "default";
  EXPECT_EQ(Tools::safeParseJson<Row>(R"({"id":"r1","value3":4})", fallback).value3, 4);
  EXPECT_EQ(Tools::safeParseJson<Row>(R"({"id":"r1"})", fallback).name, "");  // a fresh record
  // Text that is valid JSON but has the wrong shape, such as null, an array or a string for an int
  // member, is treated like broken text.
  for (const char* bad : {"", "{broken", "null", R"({"value3":"four"})", "[1,2]"})
    EXPECT_EQ(Tools::safeParseJson<Row>(bad, fallback).id, "default") << bad;
  auto map = Tools::safeParseJson<std::map<std::string, std::string>>(R"({"a":"1"})");
  EXPECT_EQ(map["a"], "1");
  // One value of the wrong type rejects the whole map, and with no default given the result is an
  // empty one.
  EXPECT_TRUE((Tools::safeParseJson<std::map<std::string, std::string>>(R"({"a":1})").empty()));

  Row r;
  r.mapObj1 = {"x"};
  auto tree = Tools::convertToJsonData(r);
  // Clearing the source after the conversion shows that the tree holds its own copy.
  r.mapObj1.clear();
  EXPECT_EQ(tree["mapObj1"][0], "x");
}

// ---- chance and picks ----

TEST_F(ToolsTest, ChancesAtTheirEnds) {
  // The int overload takes percent and the float overload a fraction, so 100 and 1.0f both mean
  // certainty. Values outside the range act like the nearest end.
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(Tools::randomEnable(0));
    EXPECT_FALSE(Tools::randomEnable(-3));
    EXPECT_FALSE(Tools::randomEnable(0.0f));
    EXPECT_TRUE(Tools::randomEnable(100));
    EXPECT_TRUE(Tools::randomEnable(250));
    EXPECT_TRUE(Tools::randomEnable(1.0f));
  }
  int hits = 0;
  for (int i = 0; i < 10000; ++i) hits += Tools::randomEnable(30);
  // The spread is about 46 hits (the root of 10000 * 0.3 * 0.7), so a margin of 300 makes a chance
  // failure very unlikely.
  EXPECT_NEAR(hits, 3000, 300);
}

TEST_F(ToolsTest, WeightedPicksFollowTheWeights) {
  // With no list or no weight there is nothing to draw, and -1 stands in for an index.
  EXPECT_EQ(Tools::circleRandomList({}), -1);
  EXPECT_EQ(Tools::circleRandomList({0, 0}), -1);
  std::vector<int> counts(3);
  for (int i = 0; i < 6000; ++i) {
    EXPECT_EQ(Tools::circleRandom({0, 5}), 1);
    // The weights add up to 3, so 6000 draws should give about 2000 for index 0, none for index 1
    // and 4000 for index 2.
    int k = Tools::circleRandomList({1, 0, 2});
    // Must stop the test here, since -1 cast to size_t would index far outside counts.
    ASSERT_GE(k, 0);
    ++counts[static_cast<size_t>(k)];
  }
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0], 2000, 200);
  EXPECT_NEAR(counts[2], 4000, 200);
}

TEST_F(ToolsTest, ShufflesAndPicksDrawFromTheSharedGenerator) {
  auto shuffled = [] {
    // Seeding inside the lambda gives both runs the same sequence. Equal results then show that
    // shuffle draws from this generator and no other source.
    platform::Random::seed(7);
    auto v = Tools::makeArray(20);
    Tools::shuffle(v);
    return v;
  };
  auto a = shuffled();
  EXPECT_EQ(a, shuffled());
  EXPECT_NE(a, Tools::makeArray(20));
  auto sorted = a;
  Tools::sort(sorted);
  EXPECT_EQ(sorted, Tools::makeArray(20));
  // The comparator returns a signed number, not a bool as for std::sort: y - x is negative when x
  // is larger, which puts larger values first.
  Tools::sort<int>(sorted, [](const int& x, const int& y) { return y - x; });
  EXPECT_EQ(sorted.front(), 19);

  std::vector<std::string> bag{"a", "b", "c"};
  std::set<std::string> seen;
  while (!bag.empty()) seen.insert(Tools::randomFromArr(bag, true));
  // Passing true removes the picked element, which ends the loop and rules out a repeated pick.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(Tools::randomFromArr(bag), "");
}

// ---- time ----

int64_t at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return LocalTime::fromCivil(y, mo, d, h, mi, s); }

TEST_F(ToolsTest, LocalTimeWithAFixedNowAndZone) {
  // 2024-03-09 15:59:59 UTC is 23:59:59 in a UTC+8 zone.
  LocalTime::setNowForTests(1710000000000 - 1000);  // 2024-03-09 16:00:00 UTC minus 1 s
  // The offset is in seconds. Set it before calling at(), because the civil times there are read
  // in the local zone.
  LocalTime::setUtcOffsetForTests(8 * 3600);
  EXPECT_EQ(Tools::nowSecond(), at(2024, 3, 9, 23, 59, 59));
  EXPECT_EQ(Tools::nowMillisecond(), at(2024, 3, 9, 23, 59, 59) * 1000);
  EXPECT_EQ(Tools::formatFullTime(), "2024-03-09 23:59:59");
  int64_t before = Tools::nowSecond();
  // The clock set for the test still advances with simulated time, and this second carries it over
  // midnight.
  runSeconds(1.0f);
  int64_t after = Tools::nowSecond();
  EXPECT_EQ(after, before + 1);
  EXPECT_EQ(Tools::formatFullTime(), "2024-03-10 00:00:00");
  EXPECT_FALSE(Tools::isOneDay(before, after));
  EXPECT_TRUE(Tools::isOneDay(at(2024, 3, 10), at(2024, 3, 10, 23, 59, 59)));
  EXPECT_FALSE(Tools::isSameWeek(before, after));  // Saturday night, then Sunday
}

TEST_F(ToolsTest, WeeksRunFromSundayToSaturday) {
  // 2024-03-10 is a Sunday.
  struct Case {
    int64_t a, b;
    bool same;
    const char* what;
  };
  // Being less than seven days apart is not enough: Monday the 11th and Sunday the 17th are six
  // days apart, yet that Sunday opens a new week. The order of the two times does not matter.
  const Case cases[] = {
      {at(2024, 3, 9, 23), at(2024, 3, 10, 1), false, "Saturday then the next Sunday"},
      {at(2024, 3, 10), at(2024, 3, 16, 23, 59, 59), true, "Sunday then the next Saturday"},
      {at(2024, 3, 11), at(2024, 3, 17), false, "Monday then the Sunday six days later"},
      {at(2024, 3, 11, 8), at(2024, 3, 18), false, "Monday 08:00 then the next Monday 00:00"},
      {at(2024, 3, 11), at(2024, 3, 13), true, "Monday then Wednesday"},
      {at(2024, 3, 13), at(2024, 3, 11), true, "the same, later time first"},
      {at(2024, 3, 12, 5), at(2024, 3, 12, 5), true, "equal times"},
      {at(2024, 3, 10), at(2024, 3, 17), false, "Sunday then the next Sunday"},
      {at(2023, 12, 31), at(2024, 1, 6, 12), true, "a week across the new year"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools::isSameWeek(c.a, c.b), c.same) << c.what;
}

TEST_F(ToolsTest, FormatsDurationsAndBigNumbers) {
  // Hours appear only when there are some and are neither padded nor capped: 3725 is 1 * 3600 + 2
  // * 60 + 5, giving "1:02:05", and 360061 gives "100:01:01". Negative durations count as 0.
  const std::pair<int, const char*> times[] = {
      {0, "00:00"}, {-5, "00:00"}, {59, "00:59"}, {600, "10:00"}, {3725, "1:02:05"}, {7200, "2:00:00"},
      {36000 * 10 + 61, "100:01:01"},
  };
  for (auto [sec, text] : times) EXPECT_EQ(Tools::formatTime(sec), text) << sec;

  struct Big {
    double count;
    bool step3;
    const char* text;
  };
  // A unit applies only above its threshold, so 1000 stays "1000.0" while 1500 becomes "1.5K".
  // With step3 the units grow by 1000, otherwise by 10000: 12345 / 10000 is cut to "1.2万". Beyond
  // the last unit the number itself grows: 1e40 / 1e36 gives "10000.0AH".
  const Big bigs[] = {
      {0, true, "0.0"},           {-5, true, "-5.0"},        {999, true, "999.0"},
      {1000, true, "1000.0"},     {1500, true, "1.5K"},      {1000000, true, "1000.0K"},
      {1200000, true, "1.2M"},    {12345, false, "1.2万"},   {123456789, false, "1.2亿"},
      {10000, false, "10000.0"},  {2.5e15, true, "2.5AA"},   {1e40, true, "10000.0AH"},
  };
  for (const auto& b : bigs) EXPECT_EQ(Tools::getBigNumberStr(b.count, b.step3), b.text) << b.count;
}

// ---- compression ----

TEST_F(ToolsTest, TextCompressionRoundTripsAsGzipInBase64) {
  // Covers empty text, plain ASCII with quotes, and multi-byte characters.
  for (std::string text : {std::string(), std::string("{\"__age__\":\"3\"}"), std::string("云存档：勇者 Lv.99")}) {
    std::string packed = Tools::compressStringToBase64(text);
    EXPECT_EQ(packed.find('\n'), std::string::npos);
    auto stream = platform::codec::base64Decode(packed);
    ASSERT_GE(stream.size(), 2u);
    // These two bytes are the gzip signature, and even empty text must produce a stream that
    // carries them.
    EXPECT_EQ(stream[0], 0x1f);
    EXPECT_EQ(stream[1], 0x8b);
    EXPECT_EQ(Tools::decompressBase64ToStr(packed), text);
    EXPECT_EQ(Tools::unzipString(Tools::zipString(text)), text);
    EXPECT_EQ(Tools::unzipBase64ToBytes(Tools::zipBytesToBase64(platform::Bytes(text.begin(), text.end()))),
              platform::Bytes(text.begin(), text.end()));
  }
}

TEST_F(ToolsTest, MalformedCompressedInputThrows) {
  std::string good = Tools::compressStringToBase64("hello");
  EXPECT_THROW(Tools::decompressBase64ToStr("not base64!"), platform::CodecError);
  EXPECT_THROW(Tools::decompressBase64ToStr("aGVsbG8="), platform::CodecError);  // "hello", not gzip
  // Eight Base64 characters hold at most 6 bytes, so the cut falls in the 8-byte gzip trailer with
  // the checksum and length. The exact exception type is left open here.
  EXPECT_THROW(Tools::decompressBase64ToStr(good.substr(0, good.size() - 8)), std::exception);
  EXPECT_THROW(Tools::decompressBytes(platform::Bytes{1, 2, 3}), platform::CodecError);
  // An outside text that unpacks past 16 MiB counts as unreadable.
  std::string bomb = Tools::zipBytesToBase64(platform::Bytes((16u << 20) + 1, 'a'));
  // The text is a single byte over the limit of 16 << 20 = 16777216 bytes.
  EXPECT_THROW(Tools::decompressBase64ToStr(bomb), platform::CodecError);
}

// ---- files ----

TEST_F(ToolsTest, FileFunctions) {
  std::string dir = (dataDir / "a/b").string();
  std::string file = dir + "/f.txt";
  // Reading a file that does not exist gives empty text instead of throwing.
  EXPECT_EQ(Tools::ReadAllText(file), "");
  EXPECT_FALSE(Tools::ExistsDirectory(dir));
  // Also creates the missing parent "a".
  Tools::CreateDirectory(dir);
  EXPECT_TRUE(Tools::ExistsDirectory(dir));
  Tools::WriteAllText(file, "文本");
  EXPECT_TRUE(Tools::ExistsFile(file));
  EXPECT_EQ(Tools::ReadAllText(file), "文本");
  Tools::DeleteFile(file);
  EXPECT_FALSE(Tools::ExistsFile(file));
  // Deletes recursively, so removing "a" takes "b" with it.
  Tools::DeleteDirectory((dataDir / "a").string());
  EXPECT_FALSE(Tools::ExistsDirectory(dir));
}

// ---- named fields ----

TEST_F(ToolsTest, NamedFieldAccess) {
  Row r{"m1", 7, 2.5f, {"tree", "rock"}, "map"};
  EXPECT_EQ(Tools::getIntField(r, "value3"), 7);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((Tools::getFieldValue<Row, float>(r, "value1")), 2.5f);
  EXPECT_EQ((Tools::getFieldValue<Row, std::vector<std::string>>(r, "mapObj1")), r.mapObj1);
  EXPECT_EQ(Tools::getStringField(r, "name"), "map");
  // Static members are read by type alone, without an object.
  EXPECT_EQ((Tools::getFieldValue<Switches, std::vector<int>>("ad_interstitial_switchs")), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Tools::containField<Row>("mapObj1"));
  EXPECT_FALSE(Tools::containField<Row>("mapObj2"));
  EXPECT_FALSE(Tools::containField<Row>(""));

  EXPECT_EQ(Tools::getIntField(r, "value9"), 0);
  EXPECT_EQ(Tools::getIntField(r, ""), 0);
  // Unknown and empty names give 0 silently. This check has to come before the next read, which
  // does log.
  EXPECT_TRUE(logs.texts().empty());
  // A name that exists with another type also gives 0, but writes one error line.
  EXPECT_EQ(Tools::getIntField(r, "value1"), 0);  // a float member read as int
  EXPECT_EQ(logs.count("getFieldValue error:"), 1);
}

TEST_F(ToolsTest, ConvertTypeFillsEveryNamesake) {
  Row r{"m1", 7, 2.5f, {}, "map"};
  // Members are matched by name: those only in Row are dropped, and those only in Smaller keep
  // their defaults.
  Smaller s = Tools::convertType<Smaller>(r);
  EXPECT_EQ(s.id, "m1");
  EXPECT_EQ(s.value3, 7);
  EXPECT_EQ(s.extra, 9);
}

// ---- identifiers ----

TEST_F(ToolsTest, GeneratedUuidsFollowTheLayout) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = Tools::generateUUID();
    // 32 hex digits plus 4 hyphens. The fixed positions below rely on this size.
    ASSERT_EQ(id.size(), 36u);
    for (size_t k = 0; k < id.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) EXPECT_EQ(id[k], '-');
      else EXPECT_NE(std::string_view("0123456789abcdef").find(id[k]), std::string_view::npos) << id;
    }
    // In a version 4 UUID this digit is the version, and the one at index 19 holds the variant,
    // which limits it to 8, 9, a or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    // Two digits are kept as they are and the other 30 go from three to two characters each: 2 +
    // 30 / 3 * 2 = 22.
    EXPECT_EQ(Tools::compressUuid(id).size(), 22u);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST_F(ToolsTest, CompressUuidPacksTwelveBitsIntoTwoCharacters) {
  // Two leading digits, then ten groups of three. "000" packs to 0 and 0, "AA"; "fff" packs to
  // 15*4 + 15/4 = 63 and (15%4)*16 + 15 = 63, "__".
  std::string hex = "ab" "000" "fff" "000" "fff" "000" "fff" "000" "fff" "000" "fff";
  EXPECT_EQ(Tools::compressUuid(hex), "abAA__AA__AA__AA__AA__");
  // "234" -> 2*4 + 3/4 = 8 ('I'), (3%4)*16 + 4 = 52 ('0').
  EXPECT_EQ(Tools::compressUuid("01234567-89ab-cdef-0123-456789abcdef").substr(0, 4), "01I0");
  // Hyphens are dropped before packing, so both spellings give the same result.
  EXPECT_EQ(Tools::compressUuid("0123456789abcdef0123456789abcdef"),
            Tools::compressUuid("01234567-89ab-cdef-0123-456789abcdef"));
  // A wrong number of digits, or a character that is not hexadecimal, gives empty text.
  EXPECT_EQ(Tools::compressUuid("short"), "");
  EXPECT_EQ(Tools::compressUuid("0123456789abcdef0123456789abcdeZ"), "");
}

}  // namespace
