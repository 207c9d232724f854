/*
 * Checks how a channel's language code selects the current language and how text ids are then
 * turned into text. The current language and the text tables are static state: setLanguage writes
 * the first and addRow fills the second. Lookups through mgrLanguage::get and ObjExtentions::Lang
 * must agree.
 */
#include "framework/audio/mgrLanguage.h"

#include <gtest/gtest.h>

#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "tests/support/GameTest.h"

namespace {

class LanguageTest : public testing_support::GameTest {
 protected:
  void addRow(const std::string& id, const std::string& zh, const std::string& en, const std::string& tw) {
    // The tables are created on first use, so rows added later in the same test join the earlier
    // ones.
    if (!db::allDbs) db::allDbs = std::make_shared<db::AllDbType>();
    auto row = std::make_shared<db_d::language_db>();
    row->id = id;
    row->chinese = zh;
    row->english = en;
    row->fanti = tw;
    db::allDbs->language_db.set(id, row);
  }
};

}  // namespace

// Matching is exact and depends on case: zh-tw gives FanTi, but ZH-TW falls to English like any
// unknown, empty or absent code.
TEST_F(LanguageTest, ChannelCodesPickTheLanguageExactly) {
  EXPECT_EQ(mgrLanguage::language, Language::Chinese);  // until set
  struct Case {
    std::optional<std::string> code;
    Language expected;
  };
  const Case cases[] = {{"zh-cn", Language::Chinese}, {"zhtw", Language::FanTi},  {"zh-tw", Language::FanTi},
                        {"ZH-TW", Language::English}, {"en-us", Language::English}, {"ja", Language::English},
                        {"", Language::English},      {std::nullopt, Language::English}};
  for (const auto& c : cases) {
    // Put back before each case, so a call that changed nothing would fail wherever another
    // language is expected.
    mgrLanguage::language = Language::Chinese;
    mgrLanguage::setLanguage(c.code);
    EXPECT_EQ(mgrLanguage::language, c.expected) << c.code.value_or("<none>");
    EXPECT_EQ(static_cast<int>(mgrLanguage::language), static_cast<int>(c.expected));
  }
  EXPECT_TRUE(logs.contains("语言:zh-tw"));
}

TEST_F(LanguageTest, TextsComeFromTheCurrentColumnAndAMissingIdReadsAsItself) {
  addRow("47", "缺少{0}", "Not enough {0}", "缺少{0}!");
  addRow("empty", "空", "", "空");
  const std::pair<const char*, Language> langs[] = {
      {"zh-cn", Language::Chinese}, {"en-us", Language::English}, {"zh-tw", Language::FanTi}};
  const char* expected47[] = {"缺少{0}", "Not enough {0}", "缺少{0}!"};
  for (int i = 0; i < 3; ++i) {
    mgrLanguage::setLanguage(std::string(langs[i].first));
    EXPECT_EQ(mgrLanguage::get("47"), expected47[i]);
    EXPECT_EQ(ObjExtentions::Lang("47"), expected47[i]);
    EXPECT_EQ(mgrLanguage::get("no such id"), "no such id");
  }
  mgrLanguage::setLanguage(std::string("en-us"));
  // An empty translation is returned as it is; only a missing row falls back to the id.
  EXPECT_EQ(mgrLanguage::get("empty"), "");
}

TEST_F(LanguageTest, BeforeTheTablesAreLoadedAnIdReadsAsItself) {
  db::allDbs.reset();
  EXPECT_EQ(mgrLanguage::get("47"), "47");
  EXPECT_EQ(ObjExtentions::Lang("47"), "47");
}
