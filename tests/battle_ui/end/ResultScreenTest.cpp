// The result screen: the five summary lines by map mode, the statistics event of tower-defence
// and climbing-tower maps, the weapons by damage (each row filled once), the climbing tower's
// title, Retry in the dead mode only, the dead mode's star rewards granted with the stars, the
// tower-choice goals, OK back to the main menu, and the caches cleared when it goes.
#include <gtest/gtest.h>

#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/end/Panel_jieguo.h"
#include "battle_ui/widgets/CustomWeaponInfoItem.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/screens/PanelShare.h"
#include "channel/statistics/GameStatistics.h"
#include "framework/data/vex_db.h"
#include "framework/app/StartupSeams.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/ui/ItemInfo.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mGoal.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/battle_ui/end/EndScreensFixture.h"

namespace {

using platform::Json;

// Goals on weapon 1's damage and on choosing towers "3101" and "3102".
const char* kGoals = R"({"goal_db": {
  "wd": {"id": "wd", "actionId": "WP_DAMAGE", "targetId": "1", "type": "min", "value": 1000000, "bReset": true},
  "t1": {"id": "t1", "actionId": "TRAP_SELECT", "targetId": "3101", "type": "min", "value": 1000000, "bReset": true},
  "t2": {"id": "t2", "actionId": "TRAP_SELECT", "targetId": "3102", "type": "min", "value": 1000000, "bReset": true}
}})";

// Replaces the reward popup and the main menu with recorders, so tests can count what the screen
// asks for without opening either. Every test calls startOn() first, then sets the battle's
// figures, then opens the screen, which reads them as it is built.
class ResultScreen : public end_test::EndScreensTest {
 protected:
  // A battle on the map with the goals above; `edit` changes the configuration first.
  void startOn(const std::string& mapId, const std::function<void(Json&)>& edit = nullptr) {
    Json patch = platform::codec::parseJson(kGoals);
    // Runs on the parsed goals before the battle starts, so a test can add map settings without
    // losing the goals.
    if (edit) edit(patch);
    startBattle(patch, mapId);
    // Registered once the battle has loaded their rows. Their target of 1000000 is far above
    // anything these tests commit, so they stay unfinished and getCurValue gives the plain sum.
    for (const char* id : {"wd", "t1", "t2"}) mGoal::register_(id, std::nullopt);
    ProgressionSeams::screens.rewardPopup = [this](const ItemInfo& item) { popups.push_back(item); };
    StartupSeams::openMainMenu = [this](std::function<void(bool)>) { ++mainMenus; };
    // As the game-over screen leaves it.
    GameManager::pause(PauseFlag::skill_fzq);
  }
  std::shared_ptr<Panel_jieguo> openResult(bool won) { return open<Panel_jieguo>(std::any(won)); }
  // Reads the texts from the list's children, so a test sees what is displayed and not the data
  // behind it.
  static std::vector<std::string> rows(platform::ui::GList* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->numItems(); ++i) out.push_back(list->getChildAt(i)->text());
    return out;
  }
  // Builds the expected text through the language table, so a change of wording does not break the
  // tests.
  static std::string line(const std::string& textId, const std::string& value) {
    return platform::codec::formatText(ObjExtentions::Lang(textId), value);
  }
  static std::string line(const std::string& textId, int value) { return line(textId, std::to_string(value)); }
  // How often an event was sent, from the statistics' own test record; for event 77 with parameter
  // 1 the key is "commonEvent-77-1-0-0". An event never sent has no entry and counts as 0.
  static int commonEvents(const std::string& id, const std::string& p1) {
    auto it = GameStatistics::test_data.find("commonEvent-" + id + "-" + p1 + "-0-0");
    return it == GameStatistics::test_data.end() ? 0 : it->second;
  }
  // A finished weapon with fixed totals. All of them use weapon id "1", so the damage goal "wd"
  // adds them together.
  static std::shared_ptr<EntityWeapon> weapon(double damage) {
    auto wp = std::make_shared<EntityWeapon>();
    wp->weaponId = "1";
    wp->weaponDb = db::get_weapon_db("1");
    wp->isDisposed = true;
    wp->totalTime = 10;
    wp->totalDamage = damage;
    return wp;
  }
  // Map 301's stars: the first always, the second with the core at full health, the third past
  // wave 9.
  static void earnStars(bool fullHp, bool pastWaveNine) {
    // The flags are captured by value, because the hooks are called after this function has
    // returned.
    ProgressionSeams::battle.deadBaseFullHp = [fullHp] { return fullHp; };
    ProgressionSeams::battle.waveIndex = [pastWaveNine] { return pastWaveNine ? 9 : 3; };
  }

  std::vector<ItemInfo> popups;
  int mainMenus = 0;
};

TEST_F(ResultScreen, ANormalMapShowsTheLevelAndSendsNoStatistics) {
  // The map does get a statistics id, so the missing event further down is due to the map's mode
  // and not to an empty setting.
  startOn("1", [](Json& p) { p["map_db"]["1"]["gameStatis"] = 77; });
  GameManager::gameTime = 75.9f;
  GameManager::totalCoin = 12;
  GameManager::curExpLevel = 4;
  GameManager::killCount = 33;
  GameManager::totalTuPoShi = 2;
  auto screen = openResult(false);
  // 75.9 s is shown as 75 whole seconds. The third line depends on the mode: the level here, the
  // wave in the climbing tower, the day in tower defence.
  const std::vector<std::string> expected{line("2", Tools::formatTime(75)), line("3", 12), line("5", 4), line("6", 33),
                                          line("51", 2)};
  EXPECT_EQ(rows(screen->listInfo), expected);
  // The static function gives the same lines as the list, from the battle's state alone.
  EXPECT_EQ(Panel_jieguo::summaryLines(), expected);
  EXPECT_EQ(commonEvents("77", "0"), 0);
  EXPECT_EQ(commonEvents("77", "1"), 0);
  EXPECT_FALSE(screen->buttonRetry->visible());
  EXPECT_EQ(screen->textTitle->text(), "");
  auto role = db::get_role_db(GameManager::heroId);
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(screen->spriteRole->url(), role->icon);
  EXPECT_EQ(screen->textRoleName->text(), ObjExtentions::Lang(role->name));
  EXPECT_EQ(screen->textMapName->text(), ObjExtentions::Lang("map_name_1"));
}

TEST_F(ResultScreen, AClimbingTowerMapShowsTheWaveItsTitleAndSendsItsEvent) {
  startOn("1", [](Json& p) {
    p["map_db"]["1"]["mode"] = 2;
    p["map_db"]["1"]["gameStatis"] = 77;
  });
  ASSERT_TRUE(GameManager::isPaTaMode);
  // Without a monster creator the index is -1, and the line then shows 0.
  const int wave = GameManager::Inst->monCreater ? GameManager::Inst->monCreater->curWaveIdx : -1;
  auto won = openResult(true);
  EXPECT_EQ(rows(won->listInfo)[2], line("1005", wave + 1));
  EXPECT_EQ(won->textTitle->text(), Panel_jieguo::kWinTitle);
  // Checked before the second screen opens, so the count belongs to the won one alone.
  EXPECT_EQ(commonEvents("77", std::to_string(wave + 1)), 1);
  EXPECT_FALSE(won->buttonRetry->visible());
  // The first screen has to be gone before the lost one opens with its own outcome.
  won->close(true);
  runFrames(2);
  auto lost = openResult(false);
  EXPECT_EQ(lost->textTitle->text(), Panel_jieguo::kLoseTitle);
}

TEST_F(ResultScreen, TowerDefenceShowsTheDayAndTheDeadModeOffersRetry) {
  startOn("301");
  const int day = GameManager::Inst->monCreaterDayNight ? GameManager::Inst->monCreaterDayNight->curWaveIdx : -1;
  auto screen = openResult(false);
  EXPECT_EQ(rows(screen->listInfo)[2], line("4", day + 1));
  EXPECT_TRUE(screen->buttonRetry->visible());
}

TEST_F(ResultScreen, WeaponsAreListedHighestDamageFirstEachRowFilledOnce) {
  startOn("1");
  auto low = weapon(100), high = weapon(900), mid = weapon(400);
  // Neither rising nor falling, so the expected order can only come from sorting by damage.
  GameManager::allWeapon = {low, high, mid};
  auto screen = openResult(true);
  ASSERT_EQ(screen->listSkill->numItems(), 3);
  EXPECT_EQ(screen->weapons, (std::vector<std::shared_ptr<EntityWeapon>>{high, mid, low}));
  auto* first = dynamic_cast<CustomWeaponInfoItem*>(screen->listSkill->getChildAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->textDamage->text(), Tools::getBigNumberStr(900, true));
  // Each number of the row is labelled in the game's language.
  for (const auto& [label, textId] : {std::pair{"labelTime", "result_label_time"},
                                      std::pair{"labelDamage", "result_label_damage"},
                                      std::pair{"labelDamagePerSec", "result_label_dps"}}) {
    platform::ui::GObject* shown = first->getChild(label);
    ASSERT_TRUE(shown) << label;
    EXPECT_EQ(shown->text(), ObjExtentions::Lang(textId)) << label;
    // Needed beside the check above: if a missing row made Lang give back the id itself, both
    // sides would be equal and the label would still be wrong.
    EXPECT_NE(shown->text(), textId) << label << " has no language row";
  }
  // The list renders every row again when it is refreshed; the goals are not committed again.
  EXPECT_EQ(mGoal::getCurValue("wd"), 1400);
  screen->listSkill->refreshVirtualList();
  EXPECT_EQ(mGoal::getCurValue("wd"), 1400);
}

TEST_F(ResultScreen, ABattleWithoutWeaponsShowsAnEmptyList) {
  startOn("1");
  // Drops whatever weapons the battle's start gave the hero.
  GameManager::allWeapon.clear();
  auto screen = openResult(false);
  EXPECT_EQ(screen->listSkill->numItems(), 0);
  EXPECT_TRUE(screen->weapons.empty());
}

TEST_F(ResultScreen, OkDestroysTheBattleClosesTheLevelUpScreensThenTheHudAndOpensTheMainMenu) {
  startOn("1");
  std::vector<std::string> order;
  CommonLisener probe;
  for (auto id : {MSG::CLOSE_LVUP_PANEL, MSG::GAME_FINISH})
    QFEventDispatcher::RegisterEvent(id, &probe, [&order, id](const std::any&) {
      // Notes whether a battle still exists when each message arrives. The plain names expected
      // below therefore prove two things: the order of the messages, and that the battle was
      // destroyed before the first of them.
      order.push_back(std::string(id) + (GameManager::Inst ? " with a battle" : ""));
    });
  auto screen = openResult(true);
  click(screen->buttonOk);
  // The callback refers to a local list, so it is removed before the test ends.
  QFEventDispatcher::RemoveEvent(&probe);
  EXPECT_EQ(order, (std::vector<std::string>{"CLOSE_LVUP_PANEL", "GAME_FINISH"}));
  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_EQ(mainMenus, 1);
  EXPECT_EQ(find<Panel_jieguo>(), nullptr);
  EXPECT_EQ(find<PanelGame>(), nullptr);
}

TEST_F(ResultScreen, ADeadModeWinGrantsTheRewardWithItsNewStarsAtOnceAndLaterOnlyTheReward) {
  startOn("301");
  // Stars one and three are earned, and the second is missed because the core is not at full
  // health.
  earnStars(false, true);
  // Amounts are compared with this one, since the account may already hold some of the item.
  const int held = mItem::Inst->getItemAmount("30");
  auto first = openResult(true);
  // rewardItem 50, star 1 10, star 3 30.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].itemId, "30");
  // 50 + 10 + 30.
  EXPECT_EQ(popups[0].count, 90);
  EXPECT_EQ(popups[0].reason, showItemType::ONLY_SHOW);
  // The popup hook merely records here, so the rise of 90 is the screen's own grant, made once and
  // without waiting for the popup.
  EXPECT_EQ(mItem::Inst->getItemAmount("30"), held + 90);
  EXPECT_EQ(mgrMap::getBiXuSiStar(0), (mgrMap::Stars{1, 0, 1}));
  first->close(true);
  runFrames(2);

  // The same stars are earned again but are no longer new, so only the 50 is paid: 90 + 50 = 140
  // over both wins.
  auto again = openResult(true);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[1].count, 50);
  EXPECT_EQ(mItem::Inst->getItemAmount("30"), held + 140);
}

TEST_F(ResultScreen, ALostDeadModeBattleGrantsNothingButCommitsTheChosenTowers) {
  startOn("301");
  // Every star condition is met, so it is the lost battle alone that keeps the rewards back.
  earnStars(true, true);
  // 3101 is chosen twice and 3102 once. Repeats count, which gives the goals 2 and 1 below.
  mgrMap::selectTowerIds = {"3101", "3102", "3101"};
  const int held = mItem::Inst->getItemAmount("30");
  auto screen = openResult(false);
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(mItem::Inst->getItemAmount("30"), held);
  EXPECT_EQ(mGoal::getCurValue("t1"), 2);
  EXPECT_EQ(mGoal::getCurValue("t2"), 1);
  EXPECT_TRUE(screen->buttonRetry->visible());
}

TEST_F(ResultScreen, RetryStartsTheSameMapAgainWithTheDeadModesHero) {
  startOn("301");
  // A handle, not an address: the allocator may hand the freed battle's memory to the new one.
  auto before = platform::Ptr<GameManager>::from(GameManager::Inst);
  // Retry is offered in the dead mode whether or not any star was earned.
  auto screen = openResult(false);
  click(screen->buttonRetry);
  EXPECT_EQ(find<Panel_jieguo>(), nullptr);
  // The hero is a fixed one and not taken from the battle before, while the map stays the same.
  EXPECT_EQ(GameManager::heroId, Panel_jieguo::kRetryHeroId);
  EXPECT_EQ(GameManager::mapId(), "301");
  ASSERT_NE(GameManager::Inst, nullptr);
  EXPECT_FALSE(platform::Ptr<GameManager>::from(GameManager::Inst).sameAs(before)) << "a new battle runs";
}

TEST_F(ResultScreen, ItStopsTheRecordingAndOffersAShareableOneWithTheBattlesSnapshot) {
  startOn("1");
  db::vex_db::isSupportRecordShare = true;
  platform::GameObject::create("Recorder")->addComponent<mgrVideoRecorder>();  // the player's switch: on
  mgrVideoRecorder::startRecordGameVideo();
  ASSERT_TRUE(mgrVideoRecorder::isStartRecording);
  // Sets the length directly to just above the minimum, as the few frames run here would not reach
  // it.
  mgrVideoRecorder::lastRecordVideoTime = mgrVideoRecorder::minRecordTime + 1;
  openResult(true);
  EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
  EXPECT_NE(find<PanelShare>(), nullptr);
}

// The same steps as the test above without the length being set, so the missing share screen comes
// from the short recording and not from a switch that is off.
TEST_F(ResultScreen, AShortRecordingIsStoppedAndNotOffered) {
  startOn("1");
  db::vex_db::isSupportRecordShare = true;
  platform::GameObject::create("Recorder")->addComponent<mgrVideoRecorder>();
  mgrVideoRecorder::startRecordGameVideo();
  openResult(true);
  EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
  EXPECT_EQ(find<PanelShare>(), nullptr);
}

TEST_F(ResultScreen, ClosingTheScreenClearsTheMapManagersBattleCaches) {
  startOn("1");
  // An entry planted by hand, so the empty cache at the end proves a clearing and not a cache that
  // was never filled.
  mgrMap::bdIdCache[1] = {"3101"};
  auto screen = openResult(true);
  screen->close(true);
  runFrames(2);
  EXPECT_TRUE(mgrMap::bdIdCache.empty());
}

}  // namespace
