/*
 * Checks the conversion between records and JSON that rests on the member lists given to
 * GAME_FIELDS. The fixture records cover the supported member kinds, and one list drives writing,
 * reading, access by name and copying between record types. Reading starts from a default-built
 * record and overwrites just what the JSON names, so the defaults are part of the expected
 * results. A mismatch throws a FieldError with the member's path, unless the caller passes a list
 * to collect problems. The access tests use the game fixture because they also check the log.
 */
#include "platform/codec/Fields.h"

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

namespace fields_fixture {

// The gap between the values shows that the number written is the enumerator's value, 2 for B, and
// not its position.
enum class Kind { A = 0, B = 2 };

struct Inner {
  // Not zero, so a member that kept its default can be told from one that was cleared.
  int a = 1;
  std::string b;
  bool operator==(const Inner&) const = default;
};
GAME_FIELDS(Inner, a, b)

struct Row {
  int id = 7;
  int64_t big = 0;
  float f = 0.5f;
  double d = 0;
  bool on = false;
  std::string name = "x";
  std::vector<int> ints;
  std::vector<std::string> texts;
  std::vector<bool> flags;
  Inner inner;
  std::vector<Inner> inners;
  std::map<std::string, int> counts;
  std::map<std::string, Inner> byKey;
  // Can be unset, empty or filled, and the JSON must keep the first two apart: null against "".
  std::optional<std::string> note;
  Kind kind = Kind::A;
  platform::Json extra;
  // Listed in GAME_FIELDS like the others, though it belongs to no single Row; it is written with
  // each record and can be read without one.
  static int shared;
};
int Row::shared = 11;
GAME_FIELDS(Row, id, big, f, d, on, name, ints, texts, flags, inner, inners, counts, byKey, note, kind, extra,
            shared)

// A narrower row type with some of Row's members, as between two configuration tables.
struct Narrow {
  int id = 0;
  std::string name;
  std::vector<Inner> inners;
  int onlyHere = 3;
};
GAME_FIELDS(Narrow, id, name, inners, onlyHere)

struct Clash {
  // Same name as Row's integer id but another type, so copying a Row into this must fail.
  std::string id;
};
GAME_FIELDS(Clash, id)

struct Empty {};
// An empty list must still expand to valid code.
GAME_FIELDS(Empty)

// As many members as the largest record of the game has, to keep the macro honest.
struct Wide {
  // Each default equals the member's own number, so a value tells which member it came from.
  int m0 = 0; int m1 = 1; int m2 = 2; int m3 = 3; int m4 = 4; int m5 = 5; int m6 = 6; int m7 = 7; int m8 = 8; int m9 = 9;
  int m10 = 10; int m11 = 11; int m12 = 12; int m13 = 13; int m14 = 14; int m15 = 15; int m16 = 16; int m17 = 17; int m18 = 18; int m19 = 19;
  int m20 = 20; int m21 = 21; int m22 = 22; int m23 = 23; int m24 = 24; int m25 = 25; int m26 = 26; int m27 = 27; int m28 = 28; int m29 = 29;
  int m30 = 30; int m31 = 31; int m32 = 32; int m33 = 33; int m34 = 34; int m35 = 35; int m36 = 36; int m37 = 37; int m38 = 38; int m39 = 39;
  int m40 = 40; int m41 = 41; int m42 = 42; int m43 = 43; int m44 = 44; int m45 = 45; int m46 = 46; int m47 = 47; int m48 = 48; int m49 = 49;
  int m50 = 50; int m51 = 51; int m52 = 52; int m53 = 53; int m54 = 54; int m55 = 55; int m56 = 56; int m57 = 57; int m58 = 58; int m59 = 59;
  int m60 = 60; int m61 = 61; int m62 = 62; int m63 = 63; int m64 = 64; int m65 = 65; int m66 = 66; int m67 = 67; int m68 = 68; int m69 = 69;
  int m70 = 70; int m71 = 71; int m72 = 72; int m73 = 73; int m74 = 74; int m75 = 75; int m76 = 76; int m77 = 77; int m78 = 78; int m79 = 79;
  int m80 = 80; int m81 = 81; int m82 = 82; int m83 = 83; int m84 = 84; int m85 = 85; int m86 = 86; int m87 = 87; int m88 = 88; int m89 = 89;
  int m90 = 90; int m91 = 91; int m92 = 92; int m93 = 93; int m94 = 94; int m95 = 95; int m96 = 96; int m97 = 97; int m98 = 98; int m99 = 99;
  int m100 = 100; int m101 = 101; int m102 = 102; int m103 = 103; int m104 = 104; int m105 = 105; int m106 = 106; int m107 = 107; int m108 = 108; int m109 = 109;
  int m110 = 110; int m111 = 111; int m112 = 112; int m113 = 113; int m114 = 114; int m115 = 115; int m116 = 116; int m117 = 117; int m118 = 118; int m119 = 119;
  int m120 = 120; int m121 = 121; int m122 = 122; int m123 = 123; int m124 = 124; int m125 = 125; int m126 = 126; int m127 = 127; int m128 = 128; int m129 = 129;
  int m130 = 130; int m131 = 131; int m132 = 132; int m133 = 133; int m134 = 134; int m135 = 135; int m136 = 136; int m137 = 137; int m138 = 138; int m139 = 139;
  int m140 = 140; int m141 = 141; int m142 = 142; int m143 = 143; int m144 = 144; int m145 = 145; int m146 = 146; int m147 = 147; int m148 = 148; int m149 = 149;
};
GAME_FIELDS(Wide, m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62, m63, m64, m65, m66, m67, m68, m69, m70, m71, m72, m73, m74, m75, m76, m77, m78, m79, m80, m81, m82, m83, m84, m85, m86, m87, m88, m89, m90, m91, m92, m93, m94, m95, m96, m97, m98, m99, m100, m101, m102, m103, m104, m105, m106, m107, m108, m109, m110, m111, m112, m113, m114, m115, m116, m117, m118, m119, m120, m121, m122, m123, m124, m125, m126, m127, m128, m129, m130, m131, m132, m133, m134, m135, m136, m137, m138, m139, m140, m141, m142, m143, m144, m145, m146, m147, m148, m149)

}  // namespace fields_fixture

namespace {

using namespace fields_fixture;
using platform::Json;
using platform::codec::FieldError;
using platform::codec::ReadOptions;
namespace codec = platform::codec;

// Gives each non-static member a value other than its default, so one that is skipped on writing
// or reading shows up as a difference.
Row fullRow() {
  Row r;
  r.id = -3;
  // Needs more than 32 bits, which also lets the access tests ask for it as an int and see that
  // refused.
  r.big = 9000000000LL;
  r.f = 0.1f;
  r.d = 2.25;
  r.on = true;
  r.name = "火焰";
  r.ints = {1, 2, 3};
  r.texts = {"a", ""};
  r.flags = {true, false};
  r.inner = {5, "five"};
  r.inners = {{1, "one"}, {2, "two"}};
  r.counts = {{"z", 1}, {"a", 2}};
  r.byKey = {{"k", {9, "nine"}}};
  r.note = "hello";
  r.kind = Kind::B;
  r.extra = Json::parse(R"({"free":[1,{"x":null}]})");
  return r;
}

TEST(Fields, WritesMembersInListOrderAndReadsThemBack) {
  Row r = fullRow();
  Json j = codec::toJson(r);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "big", "f", "d", "on", "name", "ints", "texts", "flags",
                                            "inner", "inners", "counts", "byKey", "note", "kind", "extra",
                                            "shared"}));
  // Widened to double, 0.1f would print as 0.10000000149011612.
  EXPECT_EQ(codec::dumpJson(j["f"]), "0.1");  // a float is written as its shortest text
  EXPECT_EQ(j["kind"], 2);

  Row back = codec::fromJsonText<Row>(codec::toJsonText(r));
  EXPECT_EQ(back.id, -3);
  EXPECT_EQ(back.big, 9000000000LL);
  EXPECT_EQ(back.f, 0.1f);
  EXPECT_EQ(back.d, 2.25);
  EXPECT_TRUE(back.on);
  EXPECT_EQ(back.name, "火焰");
  EXPECT_EQ(back.ints, r.ints);
  EXPECT_EQ(back.texts, r.texts);
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_EQ(back.inner, r.inner);
  EXPECT_EQ(back.inners, r.inners);
  EXPECT_EQ(back.counts, r.counts);
  EXPECT_EQ(back.byKey, r.byKey);
  EXPECT_EQ(back.note, r.note);
  EXPECT_EQ(back.kind, Kind::B);
  EXPECT_EQ(back.extra, r.extra);
}

TEST(Fields, MissingMembersKeepDefaultsAndUnknownKeysAreIgnored) {
  // The nested object follows the same rules: its a is missing and stays 1, its b is set, and zz
  // is ignored.
  Row r = codec::fromJsonText<Row>(R"({"name":"n","unknown":[1,2],"inner":{"b":"bb","zz":1}})");
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.f, 0.5f);
  EXPECT_EQ(r.name, "n");
  EXPECT_EQ(r.inner.a, 1);
  EXPECT_EQ(r.inner.b, "bb");
  EXPECT_FALSE(r.note.has_value());
  EXPECT_TRUE(r.ints.empty());
}

TEST(Fields, WrongKindThrowsNamingTheMember) {
  struct Case {
    const char* json;
    const char* member;
  };
  // The member text is the full path to the bad value, with the index for lists and the key for
  // maps. 3000000000 fails because it is above the int limit of 2147483647, and 1.5 because it is
  // not whole.
  const Case cases[] = {
      {R"({"id":"5"})", "id"},
      {R"({"name":5})", "name"},
      {R"({"on":1})", "on"},
      {R"({"f":"0.5"})", "f"},
      {R"({"ints":{}})", "ints"},
      {R"({"ints":[1,"2"]})", "ints[1]"},
      {R"({"inner":[]})", "inner"},
      {R"({"inners":[{"a":1},{"a":"x"}]})", "inners[1].a"},
      {R"({"counts":{"k":"v"}})", "counts[k]"},
      {R"({"byKey":{"k":{"b":false}}})", "byKey[k].b"},
      {R"({"id":3000000000})", "id"},
      {R"({"id":1.5})", "id"},
      {R"({"note":7})", "note"},
      {R"({"kind":"B"})", "kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      codec::fromJsonText<Row>(c.json);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "no error";
    } catch (const FieldError& e) {
      EXPECT_EQ(e.member(), c.member);
      EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos);
    }
  }
  // Valid JSON of the wrong shape is a FieldError; text that does not parse is a JsonError.
  EXPECT_THROW(codec::fromJsonText<Row>("[1]"), FieldError);
  EXPECT_THROW(codec::fromJsonText<Row>("{broken"), platform::JsonError);
}

TEST(Fields, StrictReadingRefusesNullNumbersAndWholeFloats) {
  struct Case {
    const char* json;
    bool normalOk;
    bool strictOk;
  };
  // Strict reading differs for numbers and bools: null and a whole float such as 5.0 for an int
  // are refused. An integer for a float member passes both ways, and so does null for text,
  // nullable text and lists.
  const Case cases[] = {
      {R"({"id":5.0})", true, false},
      {R"({"id":null})", true, false},
      {R"({"on":null})", true, false},
      {R"({"f":3})", true, true},
      {R"({"name":null})", true, true},
      {R"({"note":null})", true, true},
      {R"({"ints":null})", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Json j = Json::parse(c.json);
    Row r;
    if (c.normalOk) EXPECT_NO_THROW(codec::readJson(j, r)); else EXPECT_THROW(codec::readJson(j, r), FieldError);
    ReadOptions strict{.strict = true};
    if (c.strictOk) EXPECT_NO_THROW(codec::readJson(j, r, strict));
    else EXPECT_THROW(codec::readJson(j, r, strict), FieldError);
  }
  Row r = codec::fromJsonText<Row>(R"({"id":5.0,"id2":1,"name":null,"note":null})");
  EXPECT_EQ(r.id, 5);
  // Null empties the text; it does not keep the default "x", as a missing key would.
  EXPECT_EQ(r.name, "");
  EXPECT_FALSE(r.note);
}

TEST(Fields, UnsetNullableTextIsWrittenAsNull) {
  Row r;
  EXPECT_TRUE(codec::toJson(r)["note"].is_null());
  r.note = "";
  EXPECT_EQ(codec::toJson(r)["note"], "");
  EXPECT_EQ(codec::toJsonText(Empty{}), "{}");
}

TEST(Fields, ProblemSinkCollectsEveryMismatchAndKeepsReading) {
  // With a problem list set, a mismatch is added to it instead of being thrown, and reading goes
  // on with the next member.
  std::vector<std::string> problems;
  Row r;
  codec::readJson(Json::parse(R"({"id":"x","name":"ok","inners":[{"a":true}],"note":1})"), r,
                  ReadOptions{.problems = &problems});
  ASSERT_EQ(problems.size(), 3u);
  // rfind with position 0 finds a match only at the start, so this tests that the entry begins
  // with the member's path.
  EXPECT_EQ(problems[0].rfind("id:", 0), 0u);
  EXPECT_EQ(problems[1].rfind("inners[0].a:", 0), 0u);
  EXPECT_EQ(problems[2].rfind("note:", 0), 0u);
  // A member that failed to read keeps the value it had.
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.name, "ok");
  EXPECT_FALSE(r.note);
}

TEST(Fields, NlohmannConversionsUseTheFieldList) {
  std::vector<Row> rows{fullRow(), Row{}};
  // Goes through the JSON library's own conversion, so records also work inside standard
  // containers without a call to the codec functions.
  Json j = rows;
  auto back = j.get<std::vector<Row>>();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].inners, rows[0].inners);
  EXPECT_EQ(back[1].id, 7);
  auto byId = Json::parse(R"({"b":{"a":2},"a":{"a":1}})").get<std::map<std::string, Inner>>();
  EXPECT_EQ(byId["b"].a, 2);
}

TEST(Fields, WideRecordsListEveryMember) {
  Wide w;
  Json j = codec::toJson(w);
  // m0 to m149 make 150 members; the last one written shows that the list was not cut short.
  EXPECT_EQ(j.size(), 150u);
  EXPECT_EQ(j.back(), 149);
  auto back = codec::fromJsonText<Wide>(R"({"m149":-1})");
  EXPECT_EQ(back.m149, -1);
  // The neighbour of the one member given must keep its default.
  EXPECT_EQ(back.m148, 148);
}

using FieldAccess = testing_support::GameTest;

TEST_F(FieldAccess, ReadsMembersByName) {
  Row r = fullRow();
  EXPECT_EQ(codec::getIntField(r, "id"), -3);
  EXPECT_EQ(codec::getStringField(r, "name"), "火焰");
  EXPECT_EQ(codec::getStringField(r, "note"), "hello");
  EXPECT_EQ(codec::getFieldValue<std::vector<Inner>>(r, "inners"), r.inners);
  // Needs no Row object. The extra parentheses keep the macro from splitting its arguments at the
  // comma between the template arguments.
  EXPECT_EQ((codec::getStaticFieldValue<Row, int>("shared")), 11);
  EXPECT_TRUE(codec::containField<Row>("inners"));
  EXPECT_TRUE(codec::containField<Row>("shared"));
  // Names must match exactly: the empty name and one with different case are both absent.
  EXPECT_FALSE(codec::containField<Row>(""));
  EXPECT_FALSE(codec::containField<Row>("Inners"));
  EXPECT_FALSE(logs.contains("getFieldValue error:"));
}

TEST_F(FieldAccess, AbsentNameReadsZeroSilentlyAndWrongTypeLogs) {
  Row r = fullRow();
  // A name that is not in the list reads as 0 without a log line, so callers can probe for
  // members.
  EXPECT_EQ(codec::getIntField(r, "nope"), 0);
  EXPECT_EQ(codec::getIntField(r, ""), 0);
  EXPECT_FALSE(logs.contains("getFieldValue error:"));
  EXPECT_EQ(codec::getIntField(r, "name"), 0);
  EXPECT_EQ(codec::getIntField(r, "big"), 0);
  // Two lines: name is text, and big holds 9000000000, which does not fit an int. Both read as 0.
  EXPECT_EQ(logs.count("getFieldValue error:"), 2);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "getFieldValue error:member 'name'"));
}

TEST_F(FieldAccess, SetsMembersByNameFromJson) {
  Row r;
  EXPECT_TRUE(codec::setFieldFromJson(r, "ints", Json::parse("[4,5]")));
  EXPECT_EQ(r.ints, (std::vector<int>{4, 5}));
  // An unknown name is reported by the return value; a value of the wrong kind throws.
  EXPECT_FALSE(codec::setFieldFromJson(r, "missing", Json(1)));
  try {
    codec::setFieldFromJson(r, "id", Json("x"));
    ADD_FAILURE();
  } catch (const FieldError& e) {
    EXPECT_EQ(e.member(), "id");
  }
  // The failed write must leave the old value in place.
  EXPECT_EQ(r.id, 7);
}

TEST_F(FieldAccess, ConvertTypeCopiesNamesakesAndKeepsOtherDefaults) {
  // Members are matched by name, so id, name and inners are copied and onlyHere, which Row lacks,
  // stays 3.
  Narrow n = codec::convertType<Narrow>(fullRow());
  EXPECT_EQ(n.id, -3);
  EXPECT_EQ(n.name, "火焰");
  EXPECT_EQ(n.inners.size(), 2u);
  EXPECT_EQ(n.onlyHere, 3);
  // Both types have an id, but an int cannot be read into text, so the copy throws instead of
  // skipping it.
  EXPECT_THROW(codec::convertType<Clash>(fullRow()), FieldError);
}

}  // namespace
