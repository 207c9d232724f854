/*
 * Pins the built-in constants and the default values of the remotely set fields. The field table
 * is compared row by row with an included list of names, types and defaults, where expand turns
 * the short list notation into JSON. Further tests write through the field descriptors and check
 * that the static members change with them, that resetToDefaults undoes it, and that list reads
 * outside the range give a fallback.
 */
#include <gtest/gtest.h>

#include "framework/data/GConst.h"
#include "framework/data/build_config.h"
#include "framework/data/game_cnf.h"
#include "framework/data/vex_db.h"
#include "tests/support/GameTest.h"

namespace {

using platform::Json;

class Constants : public testing_support::GameTest {};

TEST_F(Constants, ChestWeightsAreComputedInSinglePrecision) {
  auto w = db::game_cnf::chestWeights(1.0f);
  // At luck 1 the weights add up to 1000: 19 + 100 + 881. At luck 2 best and middle alone make
  // 1120, so plain stops at 0 and does not become -120.
  EXPECT_EQ(w.best, 19);
  EXPECT_EQ(w.middle, 100);
  EXPECT_EQ(w.plain, 881);
  // High luck leaves nothing for the plain chest.
  auto lucky = db::game_cnf::chestWeights(2.0f);
  EXPECT_EQ(lucky.middle, 600);
  EXPECT_EQ(lucky.best, 520);
  EXPECT_EQ(lucky.plain, 0);
}

TEST_F(Constants, UiDesignSizeAndBuildValues) {
  EXPECT_EQ(GConst::designWidth, 1024);
  EXPECT_EQ(GConst::designHeight, 576);
  EXPECT_EQ(GConst::maxUiHeight, 648);
  EXPECT_FALSE(GConst::daren_mode);
  EXPECT_EQ(build_config::GAME_ID, "proj71");
  EXPECT_FALSE(build_config::DEBUG_MODE);
  // Only the end of the path is compared, which leaves the part before it free to change.
  EXPECT_TRUE(build_config::url_path.ends_with("/h5_games_res/proj71/modu/StreamingAssets/"));
  EXPECT_EQ(db::ADV_DB_ADVNAME::all.size(), 23u);
  EXPECT_EQ(db::ADV_DB_ADVNAME::revieve, "revieve");
  EXPECT_EQ(db::ADV_DB_ADVNAME::game_box, "game_box");
}

// "[v x n]" is n copies of v; anything else is JSON.
Json expand(const std::string& text) {
  int value = 0, count = 0;
  // "[0 x 21]" fills both numbers and gives 21 zeros. A JSON list such as "[5, 6]" stops at the
  // comma after one number, so it falls through to the parser.
  if (std::sscanf(text.c_str(), "[%d x %d]", &value, &count) == 2) return Json(std::vector<int>(count, value));
  return Json::parse(text);
}

TEST_F(Constants, FieldTableListsEveryRemoteValueWithTypeAndDefaultInOrder) {
  struct Expect {
    const char* name;
    const char* type;
    const char* value;
  };
  // Rows must stand in the same order as fields(), since the two are matched by index.
  const Expect expected[] = {
#include "tests/framework/data/vex_defaults.inc"
  };
  const auto& fields = db::vex_db::fields();
  // Has to stop the test on a mismatch, because the loop indexes expected with the size of fields.
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(fields[i].name, expected[i].name);
    EXPECT_STREQ(fields[i].typeName(), expected[i].type);
    // NOTICE is a marker in the list for the long notice text, which is written out here instead.
    if (std::string(expected[i].value) == "NOTICE")
      EXPECT_EQ(fields[i].toJson(), Json("本周更新：新增「塔防模式」：迎接黎明，获得突破石！"));
    else
      EXPECT_EQ(fields[i].toJson(), expand(expected[i].value));
  }
}

TEST_F(Constants, DefaultsShowTheStoreAndGiftCodeButHideShareAndDesktop) {
  EXPECT_TRUE(db::vex_db::isPayEnabled);
  EXPECT_EQ(db::vex_db::open_cdkey, 1);
  EXPECT_FALSE(db::vex_db::isShareEnabled);
  EXPECT_FALSE(db::vex_db::isSupportInstallShortcut);
  EXPECT_FALSE(db::vex_db::game_notice.empty());
}

TEST_F(Constants, FieldAccessorsReachTheStaticValuesAndResetRestoresDefaults) {
  // A descriptor's value is a variant of pointers to the static members, so writing through it
  // changes the member itself. std::get throws if the requested type is not the field's own.
  auto* ratios = db::vex_db::findField("ad_video_ratios");
  ASSERT_NE(ratios, nullptr);
  EXPECT_EQ(ratios->type, db::vex_db::FieldType::IntList);
  *std::get<db::vex_db::Ints*>(ratios->value) = {5, 6};
  EXPECT_EQ(db::vex_db::ad_video_ratios, (db::vex_db::Ints{5, 6}));
  *std::get<bool*>(db::vex_db::findField("isPayEnabled")->value) = false;
  EXPECT_FALSE(db::vex_db::isPayEnabled);
  // Names are matched with case, and an unknown name gives null, so callers have to check before
  // use.
  EXPECT_EQ(db::vex_db::findField("isPayenabled"), nullptr);
  EXPECT_EQ(db::vex_db::intList("ad_video_ratios"), &db::vex_db::ad_video_ratios);
  EXPECT_EQ(db::vex_db::intList("hide_map"), nullptr);
  EXPECT_EQ(db::vex_db::intList("nope"), nullptr);

  db::vex_db::resetToDefaults();
  // Parentheses make 21 zeros here; braces would make a list of the two values 21 and 0.
  EXPECT_EQ(db::vex_db::ad_video_ratios, db::vex_db::Ints(21, 0));
  EXPECT_TRUE(db::vex_db::isPayEnabled);
}

TEST_F(Constants, ListReadsPastTheEndGiveTheFallback) {
  // With two entries, index 1 is the last valid one. Index 2 and index -1 both give the fallback,
  // which is 0 unless the caller passes another.
  db::vex_db::ad_banner_ratios = {10, 20};
  EXPECT_EQ(db::vex_db::at(db::vex_db::ad_banner_ratios, 1), 20);
  EXPECT_EQ(db::vex_db::at(db::vex_db::ad_banner_ratios, 2), 0);
  EXPECT_EQ(db::vex_db::at(db::vex_db::ad_banner_ratios, -1), 0);
  EXPECT_EQ(db::vex_db::at(db::vex_db::ad_video_cds, 99, 0), 0);
  EXPECT_EQ(db::vex_db::at(db::vex_db::ad_video_ratios, 30, 55), 55);
}

}  // namespace
