// Permanent weapon levels: the stored level, its row, level-ups and the record they write, and
// stored levels that do not fit the rows.
#include <gtest/gtest.h>

#include "framework/data/FileRecord.h"
#include "framework/data/RoleTables.h"
#include "platform/codec/Json.h"
#include "progression/maps/mgrWeapon.h"
#include "tests/support/ManagerFixture.h"

namespace {

// Weapon "w" has three level rows; weapon "bare" has none.
const char* kCfg = R"({
  "weapon_db": {"w": {"id": "w"}, "bare": {"id": "bare"}},
  "weapon_up_db": {"w": [{"id": "w", "level": 1, "atk": 1.1}, {"id": "w", "level": 2, "atk": 1.2},
                         {"id": "w", "level": 3, "atk": 1.3}]}
})";

// The tests write a record, start mgrWeapon from it and compare two things that can differ: the
// stored level, and the table row used for it.
class WeaponLevels : public testing_support::ManagerTest {
 protected:
  // The record is stored before initRecord() and init(), which read it. An empty text stores
  // nothing, so the start then finds no record at all.
  void start(const std::string& record = "") {
    if (!record.empty()) store({{mgrWeapon::kSaveKey, record}});
    initRecord();
    loadCfg(kCfg);
    mgrWeapon::init();
  }
  // A missing row reads as 0, which can't be mistaken for a real one because the rows start at
  // level 1.
  static int rowLevel(const std::string& id, int level = mgrWeapon::kCurrentLevel) {
    auto row = mgrWeapon::getWeaponUpDb(id, level);
    return row ? row->level : 0;
  }
};

// A weapon without a record starts at level 1, so two level-ups reach the third and last row.
TEST_F(WeaponLevels, LevelUpsWalkTheRowsAndStopAtTheLast) {
  start();
  EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), 1);
  EXPECT_EQ(rowLevel("w"), 1);
  mgrWeapon::lvup("w");
  mgrWeapon::lvup("w");
  EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), 3);
  EXPECT_EQ(rowLevel("w"), 3);
  EXPECT_TRUE(mgrWeapon::isMaxLevel("w"));
  EXPECT_EQ(platform::codec::parseJson(saved(mgrWeapon::kSaveKey)), platform::codec::parseJson(R"({"w": 3})"));

  // The marker replaces the saved text, so even a write of the same level would show.
  FileRecord::setData(mgrWeapon::kSaveKey, "untouched");
  mgrWeapon::lvup("w");
  EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), 3);
  EXPECT_EQ(saved(mgrWeapon::kSaveKey), "untouched") << "a level-up at the top writes nothing";
}

// Level 1 is the default and doesn't promise a row: callers must expect null.
TEST_F(WeaponLevels, AWeaponWithoutRowsIsAtLevelOneWithNoRow) {
  start();
  EXPECT_EQ(mgrWeapon::getWeaponLevel("bare"), 1);
  EXPECT_EQ(mgrWeapon::getWeaponUpDb("bare", mgrWeapon::kCurrentLevel), nullptr);
  EXPECT_FALSE(mgrWeapon::isMaxLevel("bare"));
  mgrWeapon::lvup("bare");
  EXPECT_EQ(mgrWeapon::getWeaponLevel("bare"), 1) << "no levels to buy";
  EXPECT_EQ(saved(mgrWeapon::kSaveKey), "");
}

TEST_F(WeaponLevels, StoredRecordsThatDoNotFitReadSafely) {
  struct Case {
    const char* record;
    int level;
    int row;
  };
  // Records that don't parse or have the wrong shape give level 1. Whole numbers are kept as
  // stored, but the row is limited to 1 to 3: 0 uses row 1 and 99 uses row 3. The lowest int is
  // written as a subtraction because 2147483648 doesn't fit an int.
  const std::vector<Case> cases = {
      {"", 1, 1},   {"not json", 1, 1},       {R"(["w", 2])", 1, 1}, {R"({"w": "two"})", 1, 1},
      {R"({"w": 2})", 2, 2}, {R"({"w": 0})", 0, 1}, {R"({"w": 99})", 99, 3},
      {R"({"w": -2147483648})", -2147483647 - 1, 1},
  };
  for (const auto& k : cases) {
    // Both the manager and the record hold static state, which would carry the previous case into
    // this one.
    mgrWeapon::resetForTests();
    FileRecord::resetForTests();
    start(k.record);
    EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), k.level) << k.record;
    EXPECT_EQ(rowLevel("w"), k.row) << k.record;
  }
}

TEST_F(WeaponLevels, AnExplicitLevelReadsItsRow) {
  start();
  EXPECT_EQ(rowLevel("w", 2), 2);
  // Levels outside the rows use the nearest one, as stored levels do.
  EXPECT_EQ(rowLevel("w", 0), 1);
  EXPECT_EQ(rowLevel("w", 7), 3);
}

}  // namespace
