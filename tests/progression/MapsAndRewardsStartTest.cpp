/*
 * Checks what the progression managers make of saved records and configuration at launch, and what
 * they write back. A test plants record text with store(), calls ready() to open the records and
 * load the configuration, starts the manager under test, and then reads its statics, the events it
 * sent or the saved text. Some managers start through a direct init() call, others as a component
 * on the "Main" object. The state sits largely in statics, so tests that loop over cases begin a
 * pass with a platform reset and a new SDK bridge before they store anything.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/mgrAdv.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/scene/GameObject.h"
#include "progression/guide/mgrGuide.h"
#include "progression/maps/mSwitch.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrTower.h"
#include "progression/maps/mgrWeapon.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrOnlineRewards.h"
#include "progression/rewards/mgrSignin.h"
#include "progression/rewards/mgrStore.h"
#include "tests/support/ManagerFixture.h"

using platform::GameObject;
using platform::Json;

namespace {

class MapsAndRewards : public testing_support::ManagerTest {
 protected:
  // Stops short of starting a manager, which leaves room between ready() and addComponent() or
  // init() to register listeners or change settings that the start will meet. main is empty until
  // this has run.
  void ready() {
    initRecord();
    loadCfg();
    main = GameObject::create("Main");
  }
  platform::Ptr<GameObject> main;
};

TEST_F(MapsAndRewards, DayFlagComparesTheLastStartWithNowAndStoresNow) {
  // Read once, before the loop. It still matches the stamp saved in each pass because the clock is
  // pinned to the same instant again after the reset.
  int64_t now = Tools::nowSecond();
  // The pinned time is 10:00, so both numeric stamps lie less than 24 hours back and only the
  // calendar day tells them apart: 9 hours earlier is still today, 11 hours earlier is yesterday.
  struct Case {
    std::string stored;
    bool sameDay;
  } cases[] = {{"", false},  // the first start ever: 1 January of year 1
               {"garbage", false},
               {std::to_string(now - 9 * 3600), true},   // 01:00 the same day
               {std::to_string(now - 11 * 3600), false}};  // 23:00 the day before
  for (const auto& c : cases) {
    platform::resetAllForTests();
    // Fixes where midnight falls. At an offset of +2 hours, for example, the 11-hour stamp would
    // read 01:00 on the same day as a 12:00 now, and the last case would no longer hold.
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(testing_support::kNowUnixMs);
    sdk = testing_support::FakeSdkBridge::install();
    store({{"last_record_time", c.stored}});
    ready();
    // No frame runs before the checks, so the comparison and the new stamp have to be complete
    // when addComponent() returns.
    main->addComponent<mSwitch>();
    EXPECT_EQ(mSwitch::isOneDay, c.sameDay) << c.stored;
    EXPECT_EQ(saved("last_record_time"), std::to_string(now));
  }
}

TEST_F(MapsAndRewards, MapInitLoadsItsRecordsAndMergesTheTowerDefenceTables) {
  store({{"pata_data", R"({"heroId": "100", "weaponId": "7", "skills": ["a", "b"], "reviveCount": 1,
                           "curWave": 5, "gameTime": 12.5})"},
         {"best_data", "not json"},
         {"bixusi_data", R"({"index": 2, "stars": [[1,0,0],[1,1,1],[0,0,1]]})"},
         {"finish_anim_state", R"({"3": 1})"}});
  ready();
  mgrMap::init();
  ASSERT_TRUE(mgrMap::pata_data.has_value());
  EXPECT_EQ(mgrMap::pata_data->skills, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(mgrMap::pata_data->curWave, 5);
  EXPECT_EQ(mgrMap::bestData.wave, 0);  // unreadable: the initial record
  EXPECT_EQ(mgrMap::bixusi_data.index, 2);
  EXPECT_EQ(mgrMap::finish_anim_state.count("3"), 1u);

  // Merged rows come after the document's own and carry the shared fields only.
  EXPECT_EQ(db::get_level_db_map().keys(), (std::vector<std::string>{"1", "t1"}));
  auto merged = db::get_level_db("t1", 1);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->finishCount, 9);
  EXPECT_EQ(merged->waveId, "w2");
  EXPECT_EQ(db::get_monster_wave_db("w2", 0)->pointName, "p1");
  EXPECT_EQ(db::get_monster_wave_db("w2", 0)->count, 4);
}

TEST_F(MapsAndRewards, AnIdInBothTablesOfAPairFailsTheMerge) {
  std::string cfg = testing_support::kManagerCfg;
  // The 16 characters replaced are exactly the table name, its opening brace and the id "1", so
  // the row keeps its contents under the id "t1", which the tower table has too. The search text
  // must match the shared document to the space: if it were not found, replace() would throw
  // std::out_of_range here, outside the expectation below.
  cfg.replace(cfg.find(R"("level_db": {"1")"), 16, R"("level_db": {"t1")");
  initRecord();
  loadCfg(cfg);
  EXPECT_THROW(mgrMap::init(), std::runtime_error);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "level_tower_db id [t1] already exists in level_db"));
  // The document's own row is still the sole one: no other row got in before the throw.
  EXPECT_EQ(db::get_level_db_map().size(), 1);
}

TEST_F(MapsAndRewards, RoleDefaultsAreRebuiltAtEveryLaunchAndNotWrittenBack) {
  store({{"role_lock_state", R"({"120": false})"}, {"role_get_state", R"({"130": true})"}});
  ready();
  main->addComponent<mgrRole>();
  runFrames(1);
  EXPECT_TRUE(mgrRole::isRoleGetted("100"));   // price 0
  EXPECT_FALSE(mgrRole::isRoleGetted("120"));  // bought with coins
  // "120" is named by a quest but its stored false entry keeps it unlocked for good.
  EXPECT_TRUE(mgrRole::isRoleUnlock("120"));
  EXPECT_TRUE(mgrRole::isRoleUnlock("130"));  // flagged locked, but owned
  EXPECT_FALSE(mgrRole::isMapUnlock("5"));
  // Map "5" is locked in memory while its record is still empty, so the lock came from the
  // configuration and has to be worked out again at the next launch.
  EXPECT_EQ(saved("map_lock_state"), "");
}

TEST_F(MapsAndRewards, WeaponAndTowerLevelsLoadAndFallBackToEmpty) {
  store({{"weapon_level_data", R"({"183": 3})"}, {"tower_level_data", R"({"t": {"level": 2, "evoIndex": 1}})"}});
  ready();
  mgrWeapon::init();
  mgrTower::init();
  EXPECT_EQ(mgrWeapon::weapon_level_data.at("183"), 3);
  EXPECT_EQ(mgrTower::tower_level_data.at("t").evoIndex, 1);

  FileRecord::setData("weapon_level_data", std::string("[corrupt"));
  // Cleared by hand, because the first init() left "183" in the map. The check below therefore
  // shows that unreadable text adds nothing, not that init() drops older entries.
  mgrWeapon::weapon_level_data.clear();
  mgrWeapon::init();
  EXPECT_TRUE(mgrWeapon::weapon_level_data.empty());
}

TEST_F(MapsAndRewards, AllGuidesCountAsFinishedByTheLastGuideOrTheRemoteSwitch) {
  // Finishing "g1" is not enough, while "g2" alone is, even with "g1" missing from the record.
  // With the switch at 1 an empty record counts as finished as well.
  struct Case {
    std::string finished;
    int defaultUnlock;
    bool expected;
  } cases[] = {{"", 0, false}, {R"({"g1": "g1"})", 0, false}, {R"({"g2": "g2"})", 0, true}, {"", 1, true}};
  for (const auto& c : cases) {
    platform::resetAllForTests();
    sdk = testing_support::FakeSdkBridge::install();
    store({{"mgrGuide", c.finished}});
    ready();
    // Set before the component is added, so the value is in place whenever the manager first reads
    // it.
    db::vex_db::b_defaultUnlock = c.defaultUnlock;
    main->addComponent<mgrGuide>();
    runFrames(1);
    EXPECT_EQ(mgrGuide::isAllGuideFinished(), c.expected) << c.finished << " " << c.defaultUnlock;
    EXPECT_FALSE(mgrGuide::isGuiding());
  }
}

TEST_F(MapsAndRewards, WithoutALastGuideRowAllGuidesAreFinished) {
  initRecord();
  // The document has a single guide and nothing that marks it as the last one. Nothing is recorded
  // as finished either, yet the answer is true, unlike the empty record in the test above.
  loadCfg(R"({"guide_db": {"g1": {"id": "g1"}}})");
  GameObject::create("Main")->addComponent<mgrGuide>();
  runFrames(1);
  EXPECT_TRUE(mgrGuide::isAllGuideFinished());
}

TEST_F(MapsAndRewards, SignInRecordsStartEmptyWithoutBeingSaved) {
  ready();
  main->addComponent<mgrSignin>();
  main->addComponent<mgrHuodongSign>();
  runFrames(1);
  EXPECT_EQ(mgrSignin::Inst->m_data.at("7_signin").count, 0);
  // A new record takes the fixed start of the event as its start time, not the moment of the
  // launch.
  EXPECT_EQ(mgrHuodongSign::m_data.at("HuoDong_signin").startTime, mgrHuodongSign::startSecond());
  EXPECT_EQ(platform::LocalTime::format(mgrHuodongSign::startSecond()), "2022-07-01 00:00:00");
  EXPECT_EQ(saved("signin_data"), "");
  EXPECT_EQ(saved("HuoDong_signin_data"), "");
}

TEST_F(MapsAndRewards, TheOnlineMeterCreditsTheTimeAwayAndStopsWhenFull) {
  // The meter is full at 60. 10 + 100 seconds away is capped to 60 and needs no timer; 10 + 20
  // gives 30 and goes on counting; a stamp 50 seconds ahead credits nothing and takes nothing
  // away, so 10 stays 10.
  struct Case {
    float value;
    int64_t secondsAgo;  // negative: a stamp in the future
    float expected;
    bool timer;
  } cases[] = {{10, 100, 60, false}, {10, 20, 30, true}, {10, -50, 10, true}};
  for (const auto& c : cases) {
    platform::resetAllForTests();
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(testing_support::kNowUnixMs);
    sdk = testing_support::FakeSdkBridge::install();
    Json meter{{"value", c.value}, {"lastTime", Tools::nowSecond() - c.secondsAgo}};
    store({{"online_rewards", platform::codec::dumpJson(meter)}});
    std::vector<float> percents;
    // Registered after the reset and before the manager starts, since a full meter reports during
    // its start and a later listener would miss that one event.
    QFEventDispatcher::RegisterCommonEvent(MSG::UPDATE_ONLINE_TIME,
                                           [&](const std::any& p) { percents.push_back(std::any_cast<float>(p)); });
    ready();
    main->addComponent<mgrOnlineRewards>();
    runFrames(1);
    EXPECT_FLOAT_EQ(mgrOnlineRewards::Inst->getValue(), c.expected);
    EXPECT_EQ(mgrOnlineRewards::Inst->t != nullptr, c.timer);
    // A full meter reports 60 / 60 = 1 once and then falls silent, as no timer is left to repeat
    // it. The running cases make no claim about their events here.
    if (!c.timer) {
      EXPECT_EQ(percents, std::vector<float>{1.0f});
    }
  }
}

TEST_F(MapsAndRewards, AFirstMeterFillsOneStepASecondAndReportsItsPercent) {
  ready();
  std::vector<float> percents;
  QFEventDispatcher::RegisterCommonEvent(MSG::UPDATE_ONLINE_TIME,
                                         [&](const std::any& p) { percents.push_back(std::any_cast<float>(p)); });
  main->addComponent<mgrOnlineRewards>();
  // The extra 0.05 s lets the 30th tick fall inside the run even if the frame times do not add up
  // to exactly 30, and stays well short of the 31st.
  runSeconds(30.05f);
  ASSERT_EQ(percents.size(), 30u);
  // 30 of 60 steps give 0.5. The record checked below holds the raw value of 30, not the
  // percentage.
  EXPECT_NEAR(percents.back(), 0.5f, 1e-6);
  EXPECT_EQ(platform::codec::parseJson(saved("online_rewards"))["value"], 30.0);
}

TEST_F(MapsAndRewards, TheStoreRecordsEveryGoodsAndRestoresTheFreeAdAllowance) {
  // The record knows goods "2" alone. Goods "1" must come out with a count of 0 and be added to
  // the saved text, so unlike the sign-in managers this one writes during its start.
  store({{"store_data", R"({"2": {"goodsId": "2", "curBuyCount": 1}})"}});
  ready();
  main->addComponent<mgrAdv>();
  main->addComponent<mgrStore>();
  runFrames(1);
  EXPECT_EQ(mgrStore::getBuyCount("1"), 0);
  EXPECT_EQ(mgrStore::getBuyCount("2"), 1);
  EXPECT_TRUE(platform::codec::parseJson(saved("store_data")).contains("1"));
  EXPECT_EQ(mgrAdv::maxFreeAdvCount(), db::vex_db::free_adv_count);
  EXPECT_EQ(mgrAdv::freeAdvCount(), db::vex_db::free_adv_count);
}

}  // namespace
