// Every row type reads every member of a document row with its type, and by-name access and
// conversion between row types work on them.
#include <gtest/gtest.h>

#include "framework/data/CfgLoader.h"
#include "framework/data/db.h"
#include "platform/codec/Fields.h"
#include "tests/support/GameTest.h"

namespace {

using platform::Json;
using platform::LogLevel;
namespace codec = platform::codec;

// A row with a distinct value of the member's type in every member.
template <class Row>
Json distinctRow() {
  // Builds the row by walking the members of a row type, so a member added to a type is covered
  // without a change here.
  Json row = Json::object();
  // Counts members from 1, so no number written below is zero. A zero would look the same as a
  // member that was never read.
  int n = 1;
  // Only the types and names of its members are used; its values are not read.
  Row probe{};
  // The chain picks a value by the member's exact type. With the second member an int it writes
  // 12, and with a float 2.25; the fractions are exact in binary, so they survive the round trip
  // unchanged. A bool can only be true. The last branch depends on M, so it stops the build just
  // for a row type with a member of an unlisted type.
  codec::forEachField(probe, [&](std::string_view name, auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    const std::string key(name);
    // Whole numbers stay within the bounds of the members that set a battle's work.
    if constexpr (std::is_same_v<M, int>) row[key] = 10 + n;
    else if constexpr (std::is_same_v<M, float>) row[key] = n + 0.25;
    else if constexpr (std::is_same_v<M, bool>) row[key] = true;
    else if constexpr (std::is_same_v<M, std::string>) row[key] = "s" + std::to_string(n);
    else if constexpr (std::is_same_v<M, db_d::Ints>) row[key] = Json::array({n, -n});
    else if constexpr (std::is_same_v<M, db_d::Floats>) row[key] = Json::array({n + 0.5, 0.125});
    else if constexpr (std::is_same_v<M, db_d::Strings>) row[key] = Json::array({"a" + std::to_string(n), "b"});
    else static_assert(sizeof(M) == 0, "a row member of a type the document does not carry");
    ++n;
  });
  return row;
}

class RowTypes : public testing_support::GameTest {};

TEST_F(RowTypes, EveryRowTypeReadsEveryMemberWithItsType) {
  Json doc = Json::object();
// One macro for each table shape: rows by key, a list of rows under each key, and a plain list.
// The two list shapes put an empty row at position 0 and the filled one at 1, so an accessor that
// ignored its position would return the wrong row.
#define ROW_DOC_KEYED(t) doc[#t] = Json{{"k", distinctRow<db_d::t>()}};
#define ROW_DOC_PER_ID(t) doc[#t] = Json{{"k", Json::array({Json::object(), distinctRow<db_d::t>()})}};
#define ROW_DOC_ARRAY(t) doc[#t] = Json::array({Json::object(), distinctRow<db_d::t>()});
// Joins the kind onto the macro name, so an entry of kind KEYED for item_db becomes
// ROW_DOC_KEYED(item_db) and fills doc["item_db"]. The key argument belongs to the table list's
// format and is not needed here.
#define ROW_DOC(kind, t, key) ROW_DOC_##kind(t)
  DB_ALL_TABLES(ROW_DOC)
  // The two ad tables must not share a key.
  doc["adv_banner_int_db"] = Json{{"kb", distinctRow<db_d::adv_banner_int_db>()}};
  // Goes through text, so the parser takes part as it does in a real load.
  ASSERT_TRUE(CfgLoader::loadText(doc.dump()));
  // A member that could not be read would add an error line, so the count also shows that nothing
  // was refused.
  EXPECT_EQ(logs.lines().size(), 2u) << "only the two timing lines";

// The banner table was given "kb" above, so its row is fetched under that key. The expected row is
// taken as the table's first value, which works for either key because there is just one.
#define ROW_CHECK_KEYED(t) check(#t, db::get_##t(#t == std::string("adv_banner_int_db") ? "kb" : "k"), doc[#t].begin().value());
#define ROW_CHECK_PER_ID(t) check(#t, db::get_##t("k", 1), doc[#t]["k"][1]);
#define ROW_CHECK_ARRAY(t) check(#t, db::get_##t(1), doc[#t][1]);
#define ROW_CHECK(kind, t, key) ROW_CHECK_##kind(t)
  // Has to be declared before the table list is expanded below, as the macros call it by name.
  // Comparing the row written back as JSON with the JSON it came from finds a member that is
  // skipped, misnamed or given another member's value.
  auto check = [](const char* table, const auto& row, const Json& expected) {
    ASSERT_TRUE(row) << table;
    EXPECT_EQ(codec::toJson(*row), expected) << table;
  };
  DB_ALL_TABLES(ROW_CHECK)
  EXPECT_EQ(db::tableNames().size(), 45u);
}

TEST_F(RowTypes, MissingMembersReadZeroFalseOrEmpty) {
  Json doc = Json::object();
// The rows exist but have no members, which is different from a missing table or key: the accessor
// must return a row, and the defaults are checked inside it.
#define EMPTY_DOC_KEYED(t) doc[#t] = Json{{"k", Json::object()}};
#define EMPTY_DOC_PER_ID(t) doc[#t] = Json{{"k", Json::array({Json::object()})}};
#define EMPTY_DOC_ARRAY(t) doc[#t] = Json::array({Json::object()});
#define EMPTY_DOC(kind, t, key) EMPTY_DOC_##kind(t)
  // Both ad tables use the key "k" here. The ad table keeps its own row in such a clash and the
  // other is logged; both rows are empty and this test does not look at the log, so the result is
  // the same.
  DB_ALL_TABLES(EMPTY_DOC)
  ASSERT_TRUE(CfgLoader::loadText(doc.dump()));

  auto allDefault = [](const char* table, const auto& row) {
    ASSERT_TRUE(row) << table;
    codec::forEachField(*row, [&](std::string_view name, const auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      // Numbers are compared with 0 and bools with false; what is left is strings and the three
      // list types, which all have empty().
      if constexpr (std::is_same_v<M, int> || std::is_same_v<M, float>) EXPECT_EQ(member, 0) << table << "." << name;
      else if constexpr (std::is_same_v<M, bool>) EXPECT_FALSE(member) << table << "." << name;
      else EXPECT_TRUE(member.empty()) << table << "." << name;
    });
  };
#define EMPTY_CHECK_KEYED(t) allDefault(#t, db::get_##t("k"));
#define EMPTY_CHECK_PER_ID(t) allDefault(#t, db::get_##t("k", 0));
#define EMPTY_CHECK_ARRAY(t) allDefault(#t, db::get_##t(0));
#define EMPTY_CHECK(kind, t, key) EMPTY_CHECK_##kind(t)
  DB_ALL_TABLES(EMPTY_CHECK)
}

TEST_F(RowTypes, ListWithoutItsSecondValueReadsZeroThere) {
  // Three kinds of gap are set up: coinAdd and towerCount hold one value each, and moveSpeedAdd is
  // not in the row at all.
  ASSERT_TRUE(CfgLoader::loadText(R"({"map_db": {"1": {"id": "1", "coinAdd": [0.5], "towerCount": [3]}}})"));
  auto map = db::get_map_db("1");
  ASSERT_TRUE(map);
  EXPECT_EQ(db_d::listAt(map->coinAdd, 0), 0.5f);
  EXPECT_EQ(db_d::listAt(map->coinAdd, 1), 0.0f);
  EXPECT_EQ(db_d::listAt(map->towerCount, 1), 0);
  EXPECT_EQ(db_d::listAt(map->moveSpeedAdd, 1), 0.0f);
  // The third argument is the answer for a position outside the list, here 7 for -1; without it
  // the calls above answer zero.
  EXPECT_EQ(db_d::listAt(map->towerCount, -1, 7), 7);
}

TEST_F(RowTypes, NumberedColumnsAreReachedByName) {
  ASSERT_TRUE(CfgLoader::loadText(R"({
    "map_db": {"1": {"id": "1", "mapObj1": ["2001", "1.5", "-2"], "mapObj7": ["2002", "0", "0"]}},
    "exp_db": {"3": {"level": "3", "value0": 10, "value3": 42.5, "skillList28": ["s1", "s2"]}},
    "skill_db": {"9": {"id": "9", "price0": 100, "price2": 300}},
    "role_db": {"1": {"id": "1", "costExp": 5, "costExp1": 6, "costExp3": 8}}
  })"));
  auto map = db::get_map_db("1");
  auto exp = db::get_exp_db("3");
  auto skill = db::get_skill_db("9");
  auto role = db::get_role_db("1");
  ASSERT_TRUE(map && exp && skill && role);

  // Three states are told apart for numbered columns: mapObj1 has a value, mapObj2 is a member
  // that the document leaves out and reads as empty, and mapObj8 is not a member.
  EXPECT_EQ(codec::getFieldValue<db_d::Strings>(*map, "mapObj1"), (db_d::Strings{"2001", "1.5", "-2"}));
  EXPECT_TRUE(codec::getFieldValue<db_d::Strings>(*map, "mapObj2").empty());
  EXPECT_EQ(codec::getFieldValue<db_d::Strings>(*map, "mapObj7")[0], "2002");
  EXPECT_TRUE(codec::containField<db_d::map_db>("mapObj7"));
  EXPECT_FALSE(codec::containField<db_d::map_db>("mapObj8"));

  EXPECT_EQ(codec::getFieldValue<float>(*exp, "value3"), 42.5f);
  EXPECT_EQ(codec::getFieldValue<float>(*exp, "value4"), 0.0f);
  EXPECT_TRUE(codec::containField<db_d::exp_db>("value4"));
  EXPECT_FALSE(codec::containField<db_d::exp_db>("value5"));
  EXPECT_EQ(codec::getFieldValue<db_d::Strings>(*exp, "skillList28"), (db_d::Strings{"s1", "s2"}));
  EXPECT_FALSE(codec::containField<db_d::exp_db>("skillList29"));

  EXPECT_EQ(codec::getIntField(*skill, "price2"), 300);
  EXPECT_EQ(codec::getIntField(*skill, "price1"), 0);
  EXPECT_FALSE(codec::containField<db_d::skill_db>("price3"));

  EXPECT_EQ(codec::getIntField(*role, "costExp1"), 6);
  EXPECT_EQ(codec::getIntField(*role, "costExp3"), 8);
  // The numbering has a gap: costExp1 and costExp3 are members and costExp2 is not, so code that
  // counts through such names must ask containField first.
  EXPECT_FALSE(codec::containField<db_d::role_db>("costExp2"));
  EXPECT_FALSE(codec::containField<db_d::role_db>(""));

  // Cleared so that the next check sees only what the lookup of the unknown name logs.
  logs.clear();
  // An unknown name reads as 0 in silence, so a misspelt column cannot be noticed from the log.
  EXPECT_EQ(codec::getIntField(*role, "costExp2"), 0);
  EXPECT_TRUE(logs.lines().empty());
  // This name exists but its member is a string. The answer is again 0, this time with an error
  // line.
  EXPECT_EQ(codec::getIntField(*role, "id"), 0);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "getFieldValue error:"));
}

TEST_F(RowTypes, ConvertTypeCopiesTheSameNamedMembers) {
  db_d::level_tower_db tower;
  tower.id = "7";
  tower.idx = 2;
  tower.finishCount = 30;
  tower.waveId = "w";
  tower.deltaTime = 5;
  tower.exp = 12;
  tower.bgRes = "Assets/Game/map/bg.png";
  tower.cameraSize = 6;
  // bgRes and cameraSize have no counterpart in level_db, so they are dropped without preventing
  // the rest from being copied.
  auto level = codec::convertType<db_d::level_db>(tower);
  EXPECT_EQ(codec::toJson(level), Json::parse(R"({"id": "7", "idx": 2, "finishCount": 30, "waveId": "w", "deltaTime": 5, "exp": 12})"));

  db_d::monster_wave2_db wave2;
  wave2.id = "9";
  wave2.monsterIdList = {"1001", "1002"};
  wave2.startTime = 1.5f;
  wave2.pointName = "p1";
  // The two row types cannot be compared directly, so both are written as JSON; equality means
  // that no member was lost on the way.
  EXPECT_EQ(codec::toJson(codec::convertType<db_d::monster_wave_db>(wave2)), codec::toJson(wave2));

  // A destination member without a namesake keeps its default.
  db_d::level_db plain;
  plain.waveId = "x";
  auto back = codec::convertType<db_d::level_tower_db>(plain);
  EXPECT_EQ(back.waveId, "x");
  EXPECT_EQ(back.cameraSize, 0.0f);
  EXPECT_TRUE(back.mapRes.empty());
}

}  // namespace
