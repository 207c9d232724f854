// The managers that the splash steps put on the persistent entry object, added in the game's
// order and run through their first frames on a fixture configuration and save record.
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/sdk/mgrChannel.h"
#include "combat/skill/mgrSkill.h"
#include "devtools/shortcuts/mgrDebug.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/audio/mgrSound.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "progression/cinema/mgrCinema.h"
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
using platform::Ptr;

namespace {

// Can launch the managers more than once in a test, with quit() between two launches standing for
// the end of the process. What passes from one launch to the next is the save files and the clock
// value in `now`.
class StartupManagers : public testing_support::ManagerTest {
 protected:
  // One launch: the record and tables loaded, the splash steps' additions in their order, then
  // the first frames.
  void launch() {
    // The record, the tables and the skill document are prepared before the first component is
    // added, so the managers find them from the start.
    initRecord();
    loadCfg();
    cacheSkillDocument();
    main = GameObject::create("Main");
    GameObject::dontDestroyOnLoad(main.get());
    // initBaseModule
    main->addComponent<mSwitch>();
    main->addComponent<mItem>();
    main->addComponent<mAutoIncreaseItem>();
    main->addComponent<mGoal>();
    main->addComponent<mQuest>();
    main->addComponent<mgrAdv>();
    // initManager
    main->addComponent<mgrSound>();
    main->addComponent<mgrDebug>();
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
    // A static init, like those of mgrWeapon and mgrTower below. These add no component to the
    // list, yet they keep their place in the sequence.
    mgrMap::init();
    main->addComponent<mgrCinema>();
    mgrWeapon::init();
    main->addComponent<mgrStore>();
    mgrTower::init();
    GameManager::initSetting();
    runFrames(2);
  }

  // The order in which the components sit on the entry object (Transform first).
  std::vector<std::string> componentOrder() const {
    // The pointer is dereferenced so that typeid gives the actual class of each component and not
    // the base class.
    std::vector<std::string> names;
    for (const auto& c : main->components()) names.push_back(typeid(*c).name());
    return names;
  }

  // Ends the process: pending saves written, everything dropped but the save files.
  void quit() {
    // Flushed first, because the reset below drops whatever is still waiting to be saved.
    FileRecord::flush();
    // Taken before the reset and handed to the new bridge at the end, which is how the saves
    // survive.
    auto files = sdk->files;
    platform::resetAllForTests();
    platform::LocalTime::setUtcOffsetForTests(0);
    // The reset covers the clock too, so the offset and the time are set again; otherwise the next
    // launch would not run on the test's day.
    platform::LocalTime::setNowForTests(now);
    sdk = testing_support::FakeSdkBridge::install();
    sdk->files = files;
  }

  // Replaced by each launch; after quit() it must not be used until launch() has run again.
  Ptr<GameObject> main;
  // Milliseconds. Held by the fixture and not by the platform, so quit() can restore it.
  int64_t now = testing_support::kNowUnixMs;
};

// Expects 21 entries: the Transform and the 20 components that launch() adds. A new manager has to
// be put in both lists, at the same place.
TEST_F(StartupManagers, AreAddedInTheGameOrderAndStartInIt) {
  launch();
  std::vector<std::string> expected = {
      typeid(platform::Transform).name(), typeid(mSwitch).name(),          typeid(mItem).name(),
      typeid(mAutoIncreaseItem).name(),   typeid(mGoal).name(),            typeid(mQuest).name(),
      typeid(mgrAdv).name(),              typeid(mgrSound).name(),         typeid(mgrDebug).name(),
      typeid(mgrVideoRecorder).name(),    typeid(mgrGuide).name(),         typeid(mgrLanguage).name(),
      typeid(mgrDailyQuest).name(),       typeid(mgrChannel).name(),       typeid(mgrSkill).name(),
      typeid(mgrRole).name(),             typeid(mgrSignin).name(),        typeid(mgrHuodongSign).name(),
      typeid(mgrOnlineRewards).name(),    typeid(mgrCinema).name(),        typeid(mgrStore).name()};
  EXPECT_EQ(componentOrder(), expected);
  EXPECT_TRUE(main->persistent());

  // Inventory before the refill manager, goals before the quests that register them.
  EXPECT_EQ(mItem::Inst->m_data.at("2").amount, 100);
  EXPECT_EQ(mItem::Inst->m_data.at("3").amount, 2);
  EXPECT_EQ(mAutoIncreaseItem::Inst->m_data.count("3"), 1u);
  EXPECT_EQ(mQuest::Inst->query("q_main")->state, QUEST_STATE::UPDATABLE);
  EXPECT_EQ(mQuest::Inst->query("q_ach")->state, QUEST_STATE::COMMITABLE);  // no goals
  EXPECT_EQ(mQuest::Inst->query("q_daily"), nullptr);                        // the daily manager's
  ASSERT_NE(mGoal::getGoalList("GAME_TIME", "100", false), nullptr);
  // The goal carries the id of its quest in its user data, so this shows that q_main registered
  // it.
  EXPECT_EQ(mGoal::getGoalList("GAME_TIME", "100", false)->at("g_time")->userData->data, "q_main");

  EXPECT_EQ(mgrSkill::skillList.size(), 2u);
  // launch() put the document in the cache itself, so its absence here means that it was released
  // once the skill list had been built.
  EXPECT_FALSE(ResLoader::isCached<platform::TextAsset>("Assets/Game/cfg/skill_data.json"));
  EXPECT_TRUE(mgrSkill::skillLockState.at("s_locked"));
  EXPECT_TRUE(mgrRole::isRoleGetted("100"));
  EXPECT_FALSE(mgrRole::isRoleUnlock("120"));
  EXPECT_FALSE(mgrRole::isMapUnlock("5"));
  EXPECT_FALSE(mgrGuide::isAllGuideFinished());
  EXPECT_EQ(db::get_level_db_map().keys(), (std::vector<std::string>{"1", "t1"}));
  EXPECT_NE(mgrCinema::Inst->fsm(), nullptr);
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "1");
  EXPECT_TRUE(GameManager::bJoyStick());
  EXPECT_EQ(GameManager::bltCreateFuns.size(), 30u);
}

// Tells a first launch from a later one by the saved record: the stock is not seeded again, the
// quest keeps its state and the day counts as the same.
TEST_F(StartupManagers, ASecondLaunchOnTheSameDayFindsTheFirstLaunchsRecord) {
  launch();
  EXPECT_FALSE(mSwitch::isOneDay);  // the first launch ever
  // On top of the 100 seeded by the first launch this gives the 105 expected after the second.
  mItem::Inst->addItem("2", 5, -1);
  quit();

  // 3600 * 1000 milliseconds. The starting time must lie more than an hour before midnight, or the
  // second launch would fall on another day.
  now += 3600 * 1000;  // an hour later
  // quit() has put the clock back to the old time, so the new one has to be set before launching.
  platform::LocalTime::setNowForTests(now);
  launch();
  EXPECT_TRUE(mSwitch::isOneDay);
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 105);  // not seeded again
  EXPECT_EQ(mQuest::Inst->query("q_main")->state, QUEST_STATE::UPDATABLE);
  EXPECT_EQ(mgrStore::m_data.size(), 2u);
  EXPECT_TRUE(mgrChannel::review_data.today);
}

}  // namespace
