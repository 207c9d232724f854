// Hero property texts: value texts from the hero's stats, icons, names and descriptions from the
// language table, and the logged answers for the entries without a value and unknown entries.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/world/PropReader.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/data/RoleTables.h"
#include "tests/support/BattleFixture.h"

namespace {

using platform::LogLevel;

// Gives each test a fresh hero of role 1 with its own copy of the role row, so cases may overwrite
// base values without changing the table for others.
class HeroPropertyTexts : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install();
    hero = HeroData::create("1");
    // Checked first, because the copy below dereferences the row.
    ASSERT_TRUE(hero->roleDb);
    // A row of our own, so the shared table stays as shipped.
    hero->roleDb = std::make_shared<db_d::role_db>(*hero->roleDb);
  }

  std::shared_ptr<HeroData> hero;
};

TEST_F(HeroPropertyTexts, ValueTextsFollowTheHerosStats) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so the cases can sit in a
    // constant array.
    void (*set)(Hero&);
    PropIndex idx;
    const char* text;
  };
  // Ratios are shown as their distance from 1: speed 6 over a base of 5 gives 20%, a magnet range
  // of 3 over 2 gives 50%, and a factor of 0.9 gives -10%. A factor of 1.125 is 12.5%, which lands
  // on 12 because a tie goes to the even number. Health and regeneration are absolute values,
  // amount and skips plain counts.
  const Case cases[] = {
      {"role speed 5, move speed 6", [](Hero& h) { h.roleDb->speed = 5; h.moveSpeed.clear(); h.moveSpeed.setBaseValue(6); },
       PropIndex::移动速度, "20%"},
      {"luck 1", [](Hero& h) { h.luckValue = 1; }, PropIndex::幸运, "0%"},
      {"luck 0.9", [](Hero& h) { h.luckValue = 0.9f; }, PropIndex::幸运, "-10%"},
      {"a bonus of a quarter", [](Hero& h) { h.coinValue = 1.25f; }, PropIndex::贪婪, "25%"},
      {"half a percent rounds to even", [](Hero& h) { h.timeValue = 1.125f; }, PropIndex::持续时间, "12%"},
      {"maximum health, no decimals", [](Hero& h) { h.roleData->maxHp = 120.4f; }, PropIndex::最大生命值, "120"},
      {"regeneration, one decimal", [](Hero& h) { h.roleData->perSecHealValue = 1.24f; }, PropIndex::恢复, "1.2"},
      {"amount", [](Hero& h) { h.countValue = 3; }, PropIndex::数量, "3"},
      {"magnet", [](Hero& h) { h.roleDb->pickRange = 2; h.roleData->pickRange = 3; }, PropIndex::磁铁, "50%"},
      {"skips", [](Hero& h) { h.jumpValue = 2; }, PropIndex::跳过, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one hero, so changes pile up. A new case has to set each value its own text
    // depends on.
    c.set(*hero);
    EXPECT_EQ(PropReader::getFromHero(c.idx, *hero), c.text);
  }
}

TEST_F(HeroPropertyTexts, IconsAreItemsOfTheMainPackage) {
  EXPECT_EQ(PropReader::getIcon(PropIndex::跳过), "ui://main/Skip");
  EXPECT_EQ(PropReader::getIcon(PropIndex::最大生命值), "ui://main/HeartBlack");
  // Has to come before the entry without an icon, because the log collects lines over the whole
  // test.
  EXPECT_FALSE(logs.contains(LogLevel::Error, "暂无icon"));
  // A known entry without an icon still answers with the bare package prefix and logs an error.
  // The unknown entry further down gives the same text silently.
  EXPECT_EQ(PropReader::getIcon(PropIndex::墙最大生命), "ui://main/");
  EXPECT_TRUE(logs.contains(LogLevel::Error, "暂无icon"));
  logs.clear();
  EXPECT_EQ(PropReader::getIcon(static_cast<PropIndex>(19)), "ui://main/");
  EXPECT_TRUE(logs.lines().empty()) << "an unknown entry is not logged";
}

TEST_F(HeroPropertyTexts, NamesAndDescriptionsComeFromTheLanguageTable) {
  EXPECT_EQ(PropReader::toString(PropIndex::最大生命值), mgrLanguage::get("25"));
  // Guards the comparison above: if the table lacked the row and answered with the key, both sides
  // would still be equal.
  EXPECT_NE(mgrLanguage::get("25"), "25") << "the shipped table has the row";
  EXPECT_EQ(PropReader::toString(PropIndex::塔攻击力), mgrLanguage::get("43"));
  // Name and description use separate rows, 43 and 98 for this entry, so mixing them up would show
  // here.
  EXPECT_EQ(PropReader::getDesc(PropIndex::塔攻击力), mgrLanguage::get("98"));
  EXPECT_NE(mgrLanguage::get("98"), "98") << "the shipped table has the row";
  EXPECT_EQ(PropReader::getDesc(PropIndex::最大生命值), mgrLanguage::get("80"));
}

TEST_F(HeroPropertyTexts, EntriesWithoutAValueAndUnknownEntriesAnswerWithALogLine) {
  // A known entry without a value gives a placeholder text and an error line. An unknown one gives
  // an empty text, with a warning that carries its number.
  EXPECT_EQ(PropReader::getFromHero(PropIndex::墙最大生命, *hero), "暂无");
  EXPECT_TRUE(logs.contains(LogLevel::Error, "暂无"));
  // Cleared between the steps, so each check sees only the line of the call just before it.
  logs.clear();
  EXPECT_EQ(PropReader::getFromHero(static_cast<PropIndex>(19), *hero), "");
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "未知属性:19"));
  logs.clear();
  EXPECT_EQ(PropReader::getDesc(static_cast<PropIndex>(19)), "");
  EXPECT_TRUE(logs.contains(LogLevel::Error, "新属性未定义:19"));
}

}  // namespace
