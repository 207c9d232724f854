// Saved values read entry by entry: one entry of a manager's record value that cannot be read
// (the wrong kind, a number beyond its member) loses only itself, the others keep their values,
// and the run's first save leaves the record file as it was beside it as "record_proj38.bad".
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/sdk/mgrChannel.h"
#include "channel/statistics/GameStatistics.h"
#include "combat/skill/mgrSkill.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/scene/GameObject.h"
#include "progression/guide/mgrGuide.h"
#include "progression/inventory/mAutoIncreaseItem.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mSwitch.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrTower.h"
#include "progression/maps/mgrWeapon.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrOnlineRewards.h"
#include "progression/rewards/mgrSignin.h"
#include "progression/rewards/mgrStore.h"
#include "tests/support/ManagerFixture.h"

using platform::GameObject;

namespace {

// Joined into one text so that a failed log check can print what was logged instead.
std::string allLines(const platform::LogCapture& logs) {
  std::string out;
  for (const auto& t : logs.texts()) out += t + "\n";
  return out;
}

// One record key: its stored value holding good entries and one (or more) that cannot be read
// ("NOW" stands for the clock's seconds), the entry the log line names, and a check that the good
// entries kept their values.
struct EntryCase {
  // Becomes the test's name suffix, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  const char* key;
  std::string stored;
  // Placed between "entry [" and "]" of the expected line, so a nested path carries its own inner
  // brackets: KILL_COUNT][1001][g_bad is looked for as [KILL_COUNT][1001][g_bad].
  const char* badEntry;
  // Held as a function because the table is built before a launch has run; the managers' values
  // can be read only once launch() has loaded the record.
  std::function<void()> kept;
};

// Found by the test library through the argument's namespace; it shows the record key in failure
// output in place of the struct's raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.key; }

// The bad entries are of two kinds: a value of the wrong type, such as a string where a number
// belongs, and a number its member cannot hold, such as 3e9 against the int maximum of 2147483647.
// Where a value has several bad entries, the case names one of them: in "SkillUse" the list [2,
// "x", 3e9, 3] is checked for the line about position 1, and the two good numbers close up to [2,
// 3].
std::vector<EntryCase> cases() {
  return {
      {"Items", "items_data", R"({"1": {"amount": "lots", "bRepeated": false}, "2": {"amount": 150, "bRepeated": false}})",
       "1",
       [] {
         // The good entry differs from a seeded amount on purpose: 150 can come only from the
         // record, while item 1 falls back to 10.
         EXPECT_EQ(mItem::Inst->getItemAmount("2"), 150);
         EXPECT_EQ(mItem::Inst->getItemAmount("1"), 10);  // seeded again like a new item
       }},
      {"AutoIncreaseItems", "aotu_increase_data", R"({"3": {"time": "x", "added": 0}, "15": {"time": NOW, "added": 4}})", "3",
       [] { EXPECT_EQ(mAutoIncreaseItem::Inst->m_data.at("15").added, 4); }},
      {"Goals", "s_goal_data",
       R"({"KILL_COUNT": {"1001": {"g_old": {"userData": null, "commits": 6}, "g_bad": {"commits": "x"}}}})",
       "KILL_COUNT][1001][g_bad",
       [] {
         // The third argument is false and the list is still expected to exist, so it has to come
         // from the record. A failing ASSERT here leaves this lambda alone; the test goes on to
         // its log and file checks.
         auto* list = mGoal::getGoalList("KILL_COUNT", "1001", false);
         ASSERT_NE(list, nullptr);
         ASSERT_TRUE(list->count("g_old"));
         EXPECT_EQ(list->at("g_old")->commits, 6);
         EXPECT_FALSE(list->count("g_bad"));
       }},
      {"Quests", "quest_data", R"({"q_main": {"state": 1, "first": true}, "q_ach": {"state": "done"}})", "q_ach",
       [] {
         EXPECT_TRUE(mQuest::Inst->isAccept("q_main"));
       }},
      {"DailyQuests", "daily_data",
       R"({"lastWeekTime": NOW, "lastWeekId": "q_daily", "lastDailyTime": NOW, "lastDailyId": "q_daily", "finishCount": 2, "canRandom": "x"})",
       "canRandom", [] { EXPECT_EQ(mgrDailyQuest::dailyRecode.finishCount, 2); }},
      {"SignIn", "signin_data", R"({"7_signin": {"count": 3, "lastTime": 5}, "other": {"count": "x"}})", "other",
       [] { EXPECT_EQ(mgrSignin::Inst->get7Signin().count, 3); }},
      {"EventSignIn", "HuoDong_signin_data",
       R"({"HuoDong_signin": {"count": 2, "lastTime": 5, "startTime": 6}, "other": {"count": 3e9}})", "other",
       [] { EXPECT_EQ(mgrHuodongSign::getHuoDongSignin().count, 2); }},
      {"OnlineRewards", "online_rewards", R"({"value": 30, "lastTime": "yesterday"})", "lastTime",
       [] { EXPECT_FLOAT_EQ(mgrOnlineRewards::Inst->getValue(), 30); }},
      {"Store", "store_data", R"({"1": {"goodsId": "1", "curBuyCount": 2}, "2": {"goodsId": "2", "curBuyCount": "x"}})",
       "2", [] { EXPECT_EQ(mgrStore::getBuyCount("1"), 2); }},
      {"RolesOwned", "role_get_state", R"({"120": true, "130": "yes"})", "130",
       [] { EXPECT_TRUE(mgrRole::roleGetState.at("120")); }},
      {"RoleUpgrades", "up_unlock_state", R"({"a": 2, "b": 3e9})", "b",
       [] {
         // Both halves matter: the good upgrade keeps its 2, and the bad one is absent from the
         // map, not present with a zero.
         EXPECT_EQ(mgrRole::upUnlockState.at("a"), 2);
         EXPECT_FALSE(mgrRole::upUnlockState.count("b"));
       }},
      {"RoleLocks", "role_lock_state", R"({"120": false, "130": 1})", "130",
       [] { EXPECT_FALSE(mgrRole::roleLockState.at("120")); }},
      {"MapLocks", "map_lock_state", R"({"5": false, "6": "open"})", "6",
       [] { EXPECT_FALSE(mgrRole::mapLockState.at("5")); }},
      {"FinishAnimations", "finish_anim_state", R"({"1": 1, "2": "x"})", "2",
       [] { EXPECT_EQ(mgrMap::finish_anim_state.at("1"), 1); }},
      {"TowerRun", "pata_data", R"({"heroId": "100", "curWave": "x", "reviveCount": 1})", "curWave",
       [] {
         // The run's data is one object with fixed members, so a bad curWave must not discard the
         // whole run: the optional stays filled and the members before and after it keep their
         // values.
         ASSERT_TRUE(mgrMap::pata_data.has_value());
         EXPECT_EQ(mgrMap::pata_data->heroId, "100");
         EXPECT_EQ(mgrMap::pata_data->reviveCount, 1);
       }},
      {"TowerBest", "best_data", R"({"wave": 4, "gameTime": 1e30})", "gameTime",
       [] { EXPECT_EQ(mgrMap::bestData.wave, 4); }},
      {"DeadMode", "bixusi_data", R"({"index": 2, "stars": "x"})", "stars",
       [] { EXPECT_EQ(mgrMap::bixusi_data.index, 2); }},
      {"Towers", "tower_level_data", R"({"t1": {"level": 2, "evoIndex": 0}, "t2": {"level": "x"}})", "t2",
       [] { EXPECT_EQ(mgrTower::getCurLevel("t1"), 2); }},
      {"WeaponLevels", "weapon_level_data", R"({"w1": 3, "w": 3e9})", "w",
       [] {
         // The same record key appears in three cases, with 3e9, a number past the unsigned 64-bit
         // range, and 2147483648, which is one more than an int holds. Each has to read as level
         // 1, the level of a weapon with no usable entry.
         EXPECT_EQ(mgrWeapon::getWeaponLevel("w1"), 3);
         EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), 1);  // never a level
       }},
      {"WeaponLevelsHuge", "weapon_level_data", R"({"w1": 3, "w": 99999999999999999999})", "w",
       [] {
         EXPECT_EQ(mgrWeapon::getWeaponLevel("w1"), 3);
         EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), 1);
       }},
      {"WeaponLevelsPastInt", "weapon_level_data", R"({"w1": 3, "w": 2147483648})", "w",
       [] { EXPECT_EQ(mgrWeapon::getWeaponLevel("w"), 1); }},  // not narrowed to a negative level
      {"Guides", "mgrGuide", R"({"g1": "1", "g2": 5})", "g2",
       [] {
         // The good entry is the string "1" and the bad one the number 5, so the kind of value
         // decides here, not its size.
         EXPECT_TRUE(mgrGuide::finishedGuideIds.count("g1"));
         EXPECT_FALSE(mgrGuide::finishedGuideIds.count("g2"));
       }},
      {"SkillLocks", "skill_lock_state", R"({"s1": false, "s2": "x"})", "s2",
       [] { EXPECT_FALSE(mgrSkill::skillLockState.at("s1")); }},
      {"SkillUse", "skill_use_state", R"([2, "x", 3e9, 3])", "1",
       [] { EXPECT_EQ(mgrSkill::skillUseState, (std::vector<int>{2, 3})); }},
      {"AdCounts", "KEY_ADV_DATA", R"({"revieve": 2, "x": 3e9})", "x",
       [] {
         // Ad counts drop the bad entry altogether, unlike the statistics ids below, where the
         // damaged entry stays in the map with a value of 1.
         EXPECT_EQ(mgrAdv::advData.at("revieve"), 2);
         EXPECT_FALSE(mgrAdv::advData.count("x"));
       }},
      {"FreeAds", "free_adv_data", R"({"count": "x", "lastTime": 0, "maxCount": 3})", "count",
       [] { EXPECT_EQ(mgrAdv::maxFreeAdvCount(), 3); }},
      {"ReviewPrompt", "review_data", R"({"enable": false, "today": "x"})", "today",
       [] { EXPECT_FALSE(mgrChannel::review_data.enable); }},
      {"StatisticsOnceIds", "key_statistics", R"({"e1": 2, "e2": 3e9})", "e2",
       [] {
         EXPECT_EQ(GameStatistics::onceEventId.at("e1"), 2);
         EXPECT_EQ(GameStatistics::onceEventId.at("e2"), 1);  // a damaged entry counts as sent
       }},
  };
}

class RecordLaunch : public testing_support::ManagerTest {
 protected:
  // A launch on the fixture tables: the managers in the game's order, then their first frames.
  void launch() {
    // The record and the tables are ready before the first manager is added, because the managers
    // take their saved values and rows from them. A test must therefore call store() before
    // launch(); a value stored later would miss this reading.
    initRecord();
    loadCfg();
    cacheSkillDocument();
    main = GameObject::create("Main");
    GameObject::dontDestroyOnLoad(main.get());
    main->addComponent<mSwitch>();
    main->addComponent<mItem>();
    main->addComponent<mAutoIncreaseItem>();
    main->addComponent<mGoal>();
    main->addComponent<mQuest>();
    main->addComponent<mgrAdv>();
    main->addComponent<mgrSound>();
    main->addComponent<mgrVideoRecorder>();
    main->addComponent<mgrGuide>();
    main->addComponent<mgrLanguage>();
    main->addComponent<mgrDailyQuest>();
    main->addComponent<mgrChannel>();
    main->addComponent<mgrSkill>();
    main->addComponent<mgrRole>();
    main->addComponent<mgrSignin>();
    main->addComponent<mgrHuodongSign>();
    main->addComponent<mgrOnlineRewards>();
    mgrMap::init();
    mgrWeapon::init();
    main->addComponent<mgrStore>();
    mgrTower::init();
    GameStatistics::init();
    GameManager::initSetting();
    // Components do part of their starting work in their first frames, so the checks wait until
    // these have run.
    runFrames(2);
  }

  platform::Ptr<GameObject> main;
};

// The launch lives in a base without parameters, so the plain tests further down can share it
// while this class adds the case table.
class RecordEntries : public RecordLaunch, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(RecordEntries, OneUnreadableEntryLosesOnlyItselfAndTheFirstSaveKeepsTheFileAside) {
  const EntryCase& c = GetParam();
  std::string stored = c.stored;
  // The parameter is const, hence the copy. Each pass replaces the three characters of one "NOW"
  // and searches again from the start; it ends because digits cannot form the word again. The
  // "DailyQuests" value has two, so two passes run. The current time is used so that those entries
  // count as recent and are not reset for their age during the launch.
  for (size_t at; (at = stored.find("NOW")) != std::string::npos;) stored.replace(at, 3, std::to_string(Tools::nowSecond()));
  store({{c.key, stored}, {"untouched", "kept"}});
  // Taken after store() and before launch(), while the file still holds the damaged text. Later
  // saves replace it, so this is the one reference for comparing the copy.
  const std::string original = sdk->files.at("record_proj38");
  launch();

  // Runs before this test's own saves, so it sees what the launch read from the damaged value.
  c.kept();
  // For the "Items" case this looks for: record "items_data" entry [1] is unreadable. The key and
  // the path together tell a maintainer which saved value was lost.
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error,
                            std::string("record \"") + c.key + "\" entry [" + c.badEntry + "] is unreadable"))
      << allLines(logs);
  EXPECT_FALSE(sdk->files.count("record_proj38.bad"));  // nothing is written before the first save

  // A changed key followed by a flush makes a save certain, and with it the moment at which the
  // old file has to be put aside.
  FileRecord::setData("after", "1");
  FileRecord::flush();
  ASSERT_TRUE(sdk->files.count("record_proj38.bad"));
  EXPECT_EQ(sdk->files.at("record_proj38.bad"), original);
  // Shows that the save really replaced the file; otherwise a copy equal to the original would
  // prove nothing.
  EXPECT_NE(sdk->files.at("record_proj38"), original);
  // A key with no damage has to survive in the record itself, not just in the copy.
  EXPECT_EQ(FileRecord::getData("untouched"), "kept");

  // Kept once: later saves replace the file without another copy.
  FileRecord::setData("later", "1");
  FileRecord::flush();
  // A second copy would get this name, because "record_proj38.bad" is already taken by now.
  EXPECT_FALSE(sdk->files.count("record_proj38.bad.1"));
}

// The table is built once and its entries are copied into the suite; the lambda turns each case's
// name into the last part of the test name, as in Keys/RecordEntries with the suffix Items.
INSTANTIATE_TEST_SUITE_P(Keys, RecordEntries, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

using RecordEntriesWhole = RecordLaunch;

TEST_F(RecordEntriesWhole, AReadableRecordIsSavedWithoutACopyAndAnEarlierCopyIsNeverReplaced) {
  store({{"weapon_level_data", R"({"w1": 3})"}});
  // Put there before the launch, as if left by an earlier run. With a readable record the flush
  // must neither overwrite it nor add a numbered copy next to it.
  sdk->files["record_proj38.bad"] = "an older damaged record";
  launch();
  EXPECT_EQ(mgrWeapon::getWeaponLevel("w1"), 3);
  FileRecord::flush();
  EXPECT_EQ(sdk->files.at("record_proj38.bad"), "an older damaged record");
  EXPECT_FALSE(sdk->files.count("record_proj38.bad.1"));
}

TEST_F(RecordEntriesWhole, AValueThatDoesNotParseAtAllIsLoggedAndKeptAsideToo) {
  // Here the value as a whole is not JSON, so no entry can be singled out and the log line names
  // the manager and the key instead. The record file around it is still readable, since "{broken"
  // is just a string within it.
  store({{"weapon_level_data", "{broken"}});
  sdk->files["record_proj38.bad"] = "an older damaged record";
  const std::string original = sdk->files.at("record_proj38");
  launch();
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mgrWeapon: record \"weapon_level_data\" is unreadable"));
  FileRecord::flush();
  EXPECT_EQ(sdk->files.at("record_proj38.bad"), "an older damaged record");
  // The plain name is occupied by the older copy, so the damaged file goes to the first numbered
  // name and both are kept.
  EXPECT_EQ(sdk->files.at("record_proj38.bad.1"), original);
}

}  // namespace
