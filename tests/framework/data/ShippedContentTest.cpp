// The configuration document the game ships: sound by the validator, and holding what start-up,
// the main menu and a first survival battle read.
#include <set>

#include <gtest/gtest.h>

#include "framework/data/CfgLoader.h"
#include "framework/data/CfgValidator.h"
#include "framework/data/game_cnf.h"
#include "tests/support/GameTest.h"

namespace {

using platform::LogLevel;

class ShippedContent : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Points the loader at the source tree's assets, so the tests read the real document and not a
    // fixture. The source has to be set before init, which reads from it.
    CfgLoader::setSource(CfgLoader::fileSource((testing_support::sourceDir() / "assets").string()));
    CfgLoader::init([this](bool ok) { loadedOk = ok; });
  }

  // The raw text, for checks that must see the document itself and not the rows the loader made of
  // it.
  static std::string documentText() { return testing_support::shippedCfgText(); }

  // Starts false, so a load that does not report back counts as failed.
  bool loadedOk = false;
};

TEST_F(ShippedContent, LoadsWithoutAFaultAndPassesTheValidator) {
  ASSERT_TRUE(loadedOk);
  // A load can succeed and still log an error for a member left at its default, so the level of
  // each line is checked as well as the result.
  for (const auto& l : logs.lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
  auto problems = db::validateCfgDocument(documentText());
  // Adds one failure per problem instead of stopping, so a single run lists them all.
  for (const auto& p : problems) ADD_FAILURE() << p.text();
}

TEST_F(ShippedContent, HoldsEveryTable) {
  auto doc = platform::Json::parse(documentText());
  std::vector<std::string> members;
  for (auto it = doc.begin(); it != doc.end(); ++it) members.push_back(it.key());
  // Compares whole sequences: a missing table, an extra one or a different order fails.
  EXPECT_EQ(members, db::tableNames());
}

TEST_F(ShippedContent, HoldsWhatStartUpAndTheMainMenuRead) {
  for (const char* id : {"1", "2", "3", "4", "5", "13", "15", "30"}) {
    auto item = db::get_item_db(id);
    // Stops the test here because the next line reads through the pointer.
    ASSERT_TRUE(item) << id;
    EXPECT_TRUE(db::get_language_db(item->name)) << item->name;
  }
  auto online = db::get_online_rewards_db("1");
  ASSERT_TRUE(online);
  EXPECT_TRUE(db::get_item_db(online->reward_id));
  EXPECT_GT(online->max, 0);
  EXPECT_GT(online->once_increment, 0);

  // Counts roles of type -1 that have a skill and cost nothing. At least one is needed, or a new
  // player would have no hero to start with.
  int ownedHeroes = 0;
  for (const auto& [id, role] : db::get_role_db_map())
    if (role->type == -1 && !role->skillId.empty() && role->price == 0) ++ownedHeroes;
  EXPECT_GE(ownedHeroes, 1);

  for (auto name : db::ADV_DB_ADVNAME::all) EXPECT_TRUE(db::get_adv_db(std::string(name))) << name;
  for (const auto& [id, row] : db::get_language_db_map()) {
    EXPECT_FALSE(row->chinese.empty()) << id;
    EXPECT_FALSE(row->english.empty()) << id;
    EXPECT_FALSE(row->fanti.empty()) << id;
  }
}

TEST_F(ShippedContent, SurvivalMapIsPlayable) {
  auto map = db::get_map_db("1");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->mode, 0);
  EXPECT_TRUE(db::get_language_db(map->name));
  EXPECT_TRUE(db::get_sound_db(map->music));
  EXPECT_TRUE(db::get_role_db(map->fireId));
  // These three map columns hold names of columns in other tables, which are then read by name. An
  // unknown name would quietly read as 0, so the names themselves are checked.
  EXPECT_TRUE(platform::codec::containField<db_d::exp_db>(map->expKey));
  EXPECT_TRUE(platform::codec::containField<db_d::skill_db>(map->priceKey));
  EXPECT_TRUE(platform::codec::containField<db_d::role_db>(map->heroCostExpKey));

  // Follows the chain a battle uses: the map's id gives its waves, a wave's waveId gives its
  // entries, and an entry names monsters directly or through groups. A break at any link would
  // leave a wave that cannot spawn.
  auto waves = db::get_level_db_map().get(map->id);
  ASSERT_TRUE(waves);
  ASSERT_GT(waves->size(), 0);
  // A set, because the same monster may appear in many waves and needs one check.
  std::set<std::string> monsters;
  for (const auto& wave : *waves) {
    auto entries = db::get_monster_wave_db_map().get(wave->waveId);
    ASSERT_TRUE(entries) << wave->waveId;
    for (const auto& entry : *entries) {
      for (const auto& m : entry->monsterIdList) monsters.insert(m);
      for (const auto& g : entry->groupIdList) {
        auto group = db::get_monster_group_db_map().get(g);
        ASSERT_TRUE(group) << g;
        for (const auto& member : *group) monsters.insert(member->monsterId);
      }
    }
  }
  EXPECT_GE(monsters.size(), 2u);
  for (const auto& m : monsters) {
    auto role = db::get_role_db(m);
    ASSERT_TRUE(role) << m;
    // Type 0 is required of whatever a wave spawns, which keeps the roles of type -1 counted above
    // out of the waves.
    EXPECT_EQ(role->type, 0) << m;
    EXPECT_GT(role->hp, 0) << m;
  }

  auto weapon = db::get_weapon_db("1");
  ASSERT_TRUE(weapon);
  EXPECT_TRUE(db::get_bullet_db(weapon->bulletId));
  ASSERT_TRUE(db::get_exp_db("1"));
  // A first level that needed no experience would be passed at once.
  EXPECT_GT(db::get_exp_db("1")->value0, 0.0f);
}

TEST(ContentValidator, NamesTableKeyAndMemberOfEachFault) {
  auto problems = db::validateCfgDocument(R"({
    "item_db": {"2": {"id": "2", "initCount": "many", "colour": "red"}},
    "level_db": {"1": [{"id": "1"}, {"id": "1", "exp": 1.5}]},
    "item_add_sub_statis_db": [{"bAddItem": 1}],
    "levels": {}
  })");
  std::vector<std::string> texts;
  // The small document leaves out almost all tables, so the problems about absent ones are set
  // aside here and counted below.
  for (const auto& p : problems)
    if (!p.missingTable) texts.push_back(p.text());
  // The order is part of the check and is not the document's: wrong values come first, then the
  // unknown table, and the unknown member last, although "colour" stands in the first row.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "item_add_sub_statis_db [0] bAddItem: expected true or false, found number",
                       "item_db [2] initCount: expected a whole number, found string",
                       "level_db [1][1] exp: 1.5 is not a whole number for int",
                       "levels: no such table",
                       "item_db [2] colour: no such member in the row type",
                   }));
  int missing = 0;
  for (const auto& p : problems) missing += p.missingTable;
  // Of the 45 tables, three are in the document, which leaves 42; "levels" is not a table and does
  // not lower the count.
  EXPECT_EQ(missing, 42);

  // Text that cannot be parsed gives this one problem, without a list of missing tables behind it.
  ASSERT_EQ(db::validateCfgDocument("{oops").size(), 1u);
  EXPECT_TRUE(db::validateCfgDocument("{oops")[0].text().starts_with("the document cannot be read: "));
}

}  // namespace
