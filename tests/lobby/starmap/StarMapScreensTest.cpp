// The star-map screens: the level list's selection and start, the level cards and their star
// sheet, the tower and trap shop, and a tower's upgrade screen with its evolutions.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "framework/app/TaskManager.h"
#include "framework/ui/PanelLoading.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/seams/LobbySeams.h"
#include "lobby/starmap/CustomEvoItem.h"
#include "lobby/starmap/CustomSiShenMapItem.h"
#include "lobby/starmap/CustomTaUpItem.h"
#include "lobby/starmap/PanelStarRewardInfo.h"
#include "lobby/starmap/Panel_sishen_map.h"
#include "lobby/starmap/Panel_sishen_weaponunlock.h"
#include "lobby/starmap/Panel_sishen_weaponup.h"
#include "platform/codec/Format.h"
#include "platform/files/Files.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "platform/ui/GProgressBar.h"
#include "progression/quest/mGoal.h"
#include "tests/lobby/StoreScreensFixture.h"

namespace {

using lobby_test::StoreScreensTest;
using Strings = std::vector<std::string>;

// Stands in for the battle screen behind the loading screen.
class FakeBattleScreen : public PanelBase {
 public:
  std::string getSourceName() override { return "ui://main/PanelStarRewardInfo"; }
  std::string PANEL_NAME() override { return "FakeBattleScreen"; }
};

// Stored progress goes into records first, then startMap starts the managers on it. Battle starts
// are caught by a replaced opener that keeps the tasks for the tests to count.
class StarMapScreens : public StoreScreensTest {
 protected:
  void SetUp() override {
    StoreScreensTest::SetUp();
    LobbySeams::screens.openBattleWithLoading = [this](std::shared_ptr<TaskManager> task) {
      battleTasks.push_back(task);
      Director::openPanelWithLoading<FakeBattleScreen, PanelLoading>(task, nullptr);
    };
  }
  void TearDown() override {
    // Some tests leave a battle object in the static GameManager::Inst. It must go before the base
    // tears down, or a later test that expects nullptr would see it.
    GameManager::destroy();
    StoreScreensTest::TearDown();
  }
  // The dead-mode record (before startMap) and the managers, with the shipped skills.
  void storeProgress(int index, const std::string& stars = "[]") {
    // index is the order of the last level won, and stars holds one array per level.
    // storeProgress(0, "[[1,0,1]]") gives {"index":0,"stars":[[1,0,1]]}: the first level won with
    // its first and third stars.
    records[mgrMap::kBiXuSiKey] = R"({"index":)" + std::to_string(index) + R"(,"stars":)" + stars + "}";
  }
  void startMap(const platform::Json& patch = platform::Json::object()) {
    // The record has to be stored before the managers start, since they read it then. With no
    // records nothing is stored, which is the state of a new player.
    if (!records.empty()) store(records);
    // The skill document is cached before mgrSkill starts in the next call.
    cacheSkillDocument(platform::files::readFile(testing_support::sourceDir() / "assets/Game/cfg/skill_data.json"));
    startWith<mgrSdk, mItem, mGoal, mQuest, mgrSkill, mgrRole, mgrStore>(patch);
    mgrMap::init();
    mgrTower::init();
    // Several tests compare the tips as a whole list, so anything shown during the start is
    // dropped here.
    tips.clear();
  }
  static void give30(int count) { mItem::Inst->addItem("30", count, -1); }
  static int held30() { return mItem::Inst->getItemAmount("30"); }
  static CustomSiShenMapItem* card(Panel_sishen_map& map, int i) { return row<CustomSiShenMapItem>(map.listMap, i); }
  // Searches the tower list and then the trap list, so tests need not know which one holds an id.
  // Children that are not such cards, or have no role row, are skipped; nullptr means not found.
  static CustomTaUpItem* towerCard(Panel_sishen_weaponunlock& shop, const std::string& id) {
    for (auto* list : {shop.listTa, shop.listXianJIng})
      for (int i = 0; i < list->numChildren(); ++i)
        if (auto* c = row<CustomTaUpItem>(list, i); c && c->roleDb && c->roleDb->id == id) return c;
    return nullptr;
  }
  // Opens the upgrade screen of a tower.
  std::shared_ptr<Panel_sishen_weaponup> openUpgrade(const std::string& towerId) {
    // The id travels as a std::any holding a std::string. std::any_cast needs the exact type, so
    // passing a string literal here instead would not match.
    auto panel = open<Panel_sishen_weaponup>(std::any(towerId));
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }

  platform::Json records = platform::Json::object();
  // One entry per battle start, so its size shows whether a press started none, one or several.
  std::vector<std::shared_ptr<TaskManager>> battleTasks;
};

// ---- level list

TEST_F(StarMapScreens, WithNoWinTheFirstCardIsSelectedAndOnlyOrderZeroStarts) {
  // No progress is stored, so only the level of order 0 is open. The second card is grayed but can
  // still be selected, and the refusal comes from the begin button.
  startMap();
  auto map = open<Panel_sishen_map>();
  ASSERT_EQ(map->mapList, (Strings{"301", "302"}));
  EXPECT_EQ(map->selectMapId, "301");
  EXPECT_EQ(map->textTitle->text(), lang("map_name_301"));
  EXPECT_FALSE(card(*map, 0)->grayed());
  EXPECT_TRUE(card(*map, 1)->grayed());

  // A locked card selects but does not start.
  ASSERT_NO_FATAL_FAILURE(press(card(*map, 1)));
  EXPECT_EQ(map->selectMapId, "302");
  EXPECT_EQ(map->textTitle->text(), lang("map_name_302"));
  ASSERT_NO_FATAL_FAILURE(press(map->buttonBegin));
  EXPECT_EQ(tips, (Strings{Panel_sishen_map::kLockedTip}));
  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_TRUE(battleTasks.empty());

  ASSERT_NO_FATAL_FAILURE(click(card(*map, 0)));
  runFrames(30);
  // Values that a normal battle could leave behind. The start must overwrite them: the hero
  // becomes "300" and the coin factor drops from 2 to 1.
  GameManager::heroId = "1";
  GameManager::coinAdd = 2;
  ASSERT_NO_FATAL_FAILURE(click(map->buttonBegin));
  // The button is disabled by the first click, so a second one cannot start another battle while
  // the loading screen comes up.
  EXPECT_FALSE(map->buttonBegin->touchable());
  EXPECT_EQ(GameManager::mapId(), "301");
  EXPECT_EQ(GameManager::heroId, "300");
  EXPECT_FALSE(GameManager::isSuper);
  EXPECT_EQ(GameManager::coinAdd, 1);
  EXPECT_EQ(GameManager::moveSpeedAdd, 1);
  EXPECT_EQ(GameManager::monHpAdd, 1);
  EXPECT_NE(GameManager::Inst, nullptr);
  ASSERT_EQ(battleTasks.size(), 1u);
  EXPECT_TRUE(map->isClosing());
  runFrames(5);
  EXPECT_TRUE(logs.contains("打开:ui://load/PanelLoading True"));
}

TEST_F(StarMapScreens, WithoutABattleScreenAStartMakesNoBattleObject) {
  // Removes the opener that SetUp installed. The map id is still chosen, but no battle object may
  // be made, as there would be no screen to run it; the skip is logged instead.
  LobbySeams::screens.openBattleWithLoading = nullptr;
  startMap();
  auto map = open<Panel_sishen_map>();
  ASSERT_NO_FATAL_FAILURE(click(map->buttonBegin));
  EXPECT_EQ(GameManager::mapId(), "301");
  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_TRUE(logs.contains("lobby: the battle screen is not installed; skipped"));
}

TEST_F(StarMapScreens, AfterTheLastWinTheLastCardStaysSelected) {
  // Index 1 is the last of the two levels, so the next order, 2, has no card. The selection must
  // stay on "302" rather than run past the end or fall back to the first card.
  storeProgress(1);
  startMap();
  auto map = open<Panel_sishen_map>();
  EXPECT_EQ(map->selectMapId, "302");
  EXPECT_FALSE(card(*map, 1)->grayed());
}

TEST_F(StarMapScreens, WithoutDeadModeMapsTheListIsEmptyAndBeginDoesNothing) {
  // A null in the patch removes the row, so both dead-mode maps are gone and the selection is an
  // empty string.
  startMap(platform::codec::parseJson(R"({"map_db": {"301": null, "302": null}})"));
  auto map = open<Panel_sishen_map>();
  EXPECT_EQ(map->listMap->numItems(), 0);
  EXPECT_EQ(map->selectMapId, "");
  // With nothing selected the press returns silently: no tip, no battle and no closing.
  ASSERT_NO_FATAL_FAILURE(press(map->buttonBegin));
  EXPECT_TRUE(tips.empty());
  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_FALSE(map->isClosing());
}

TEST_F(StarMapScreens, CardsShowTheirMapAndEarnedStarsAndTheSheetStrikesThemThrough) {
  storeProgress(0, "[[1,0,1]]");
  startMap();
  auto map = open<Panel_sishen_map>();
  CustomSiShenMapItem* first = card(*map, 0);
  EXPECT_EQ(first->textMapName->text(), lang("map_name_301"));
  EXPECT_EQ(first->textjiangli->text(), lang("map_desc_301"));
  EXPECT_EQ(first->textNum->text(), "50");
  // The stored stars [1,0,1] add up to 2, so the card lists two; the second level has no entry and
  // lists none.
  EXPECT_EQ(first->listStar->numItems(), 2);
  EXPECT_EQ(card(*map, 1)->listStar->numItems(), 0);

  ASSERT_NO_FATAL_FAILURE(press(testing_support::UiDriver::find("cc_buttonInfo", first)));
  runFrames(30);
  auto sheet = Director::findPanel<PanelStarRewardInfo>();
  ASSERT_NE(sheet, nullptr);
  // The three lines show the thresholds 10, 20 and 30, each between two translated pieces of text.
  EXPECT_EQ(sheet->text1->text(), lang("1366") + "10" + lang("1365"));
  EXPECT_EQ(sheet->text2->text(), lang("1367") + "20" + lang("1365"));
  EXPECT_EQ(sheet->text3->text(), lang("1368") + "30" + lang("1365"));
  EXPECT_TRUE(sheet->text1->strikethrough);
  EXPECT_TRUE(sheet->text1->grayed());
  EXPECT_FALSE(sheet->text2->strikethrough);
  EXPECT_TRUE(sheet->text3->strikethrough);
  ASSERT_NO_FATAL_FAILURE(press(sheet->button_yes));
  EXPECT_TRUE(sheet->isClosing());
}

TEST_F(StarMapScreens, WeaponNodeOpensTheShop) {
  startMap();
  auto map = open<Panel_sishen_map>();
  ASSERT_NO_FATAL_FAILURE(press(testing_support::UiDriver::find("cc_buttonWeaponUp", map.get())));
  runFrames(30);
  EXPECT_NE(Director::findPanel<Panel_sishen_weaponunlock>(), nullptr);
  // No panel may still be waiting to open behind the shop.
  EXPECT_TRUE(Director::waitRouters().empty());
}

// ---- tower and trap shop

TEST_F(StarMapScreens, ShopSplitsTowersAndTrapsAndShowsTheirStates) {
  startMap();
  auto shop = open<Panel_sishen_weaponunlock>();
  EXPECT_EQ(shop->towerList, (Strings{"3101", "3102", "3103", "3104"}));
  EXPECT_EQ(shop->trapList, (Strings{"3201", "3501", "3502", "3503", "3504", "3506"})) << "the hole is no build";
  EXPECT_EQ(shop->comLianDao->itemId(), "30");
  CustomTaUpItem* free = towerCard(*shop, "3101");
  ASSERT_NE(free, nullptr);
  // Controller 0 of a card tells whether the tower is still to be bought (1) or owned (0), and
  // controller 1 whether it is locked (1). Tower "3101" costs nothing and reads 0 and 0; "3102"
  // reads 1 and 1.
  EXPECT_EQ(page(free, 0), 0);  // owned: price 0
  EXPECT_EQ(page(free, 1), 0);
  EXPECT_EQ(free->textPrice->text(), "*0");
  EXPECT_EQ(free->textName->text(), lang("role_name_3101"));
  CustomTaUpItem* locked = towerCard(*shop, "3102");
  EXPECT_EQ(page(locked, 0), 1);
  EXPECT_EQ(page(locked, 1), 1);
  shop->on_click_buttonXianJing();
  // Controller 0 of the screen picks the tab: page 1 shows the traps and page 0 the towers.
  EXPECT_EQ(page(shop->resTransform(), 0), 1);
  shop->on_click_buttonTa();
  EXPECT_EQ(page(shop->resTransform(), 0), 0);
}

TEST_F(StarMapScreens, AFreeTowerIsOwnedAndOpensItsUpgradeScreen) {
  startMap();
  auto shop = open<Panel_sishen_weaponunlock>();
  shop->onClickUpItem(towerCard(*shop, "3101"));
  runFrames(60);
  auto up = Director::findPanel<Panel_sishen_weaponup>();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->towerId, "3101");
}

TEST_F(StarMapScreens, ALockedTowerNamesTheLevelToWin) {
  startMap();
  auto shop = open<Panel_sishen_weaponunlock>();
  // Far more than is needed, so the refusal can only come from the lock and not from a lack of
  // items. All 500 must still be there afterwards.
  give30(500);
  shop->onClickUpItem(towerCard(*shop, "3102"));
  EXPECT_EQ(tips, (Strings{"通关" + lang("map_name_302") + "后解锁"}));
  EXPECT_EQ(held30(), 500);
  EXPECT_EQ(Director::findPanel<Panel_sishen_weaponup>(), nullptr);
}

TEST_F(StarMapScreens, BuyingATrapTakesItsPriceOnceAndTooFewTakesNothing) {
  startMap();
  auto shop = open<Panel_sishen_weaponunlock>();
  // One short of the trap's price of 60: the tip names the missing item, and neither the amount
  // nor the ownership changes.
  give30(59);
  shop->onClickUpItem(towerCard(*shop, "3201"));
  EXPECT_EQ(tips, (Strings{platform::codec::formatText(lang("47"), lang("item_name_30"))}));
  EXPECT_EQ(held30(), 59);
  EXPECT_FALSE(mgrRole::isTowerGetted("3201"));

  // 59 + 41 = 100, and the purchase leaves 100 - 60 = 40. The tips are cleared so that only the
  // purchase's own message is compared.
  give30(41);
  tips.clear();
  shop->onClickUpItem(towerCard(*shop, "3201"));
  EXPECT_EQ(tips, (Strings{"购买" + lang("role_name_3201") + "成功！"}));
  EXPECT_EQ(held30(), 40);
  EXPECT_TRUE(mgrRole::isTowerGetted("3201"));
  EXPECT_EQ(page(towerCard(*shop, "3201"), 0), 0);
  // Owned now: the next click opens its upgrades and takes nothing.
  shop->onClickUpItem(towerCard(*shop, "3201"));
  runFrames(60);
  EXPECT_EQ(held30(), 40);
  EXPECT_NE(Director::findPanel<Panel_sishen_weaponup>(), nullptr);
}

// ---- tower upgrades

TEST_F(StarMapScreens, LevelsReadFromOneAndTheirRowsDescribeTheNextLevel) {
  startMap();
  auto up = openUpgrade("3101");
  EXPECT_EQ(up->textName->text(), lang("role_name_3101"));
  EXPECT_EQ(up->textDesc->text(), lang("role_desc_3101"));
  // The stored level starts at 0 and the label shows it plus one, so a new tower reads as level 1.
  // The description and the cost of 20 belong to the step up from here.
  EXPECT_EQ(up->textLevel->text(), "1级");
  EXPECT_EQ(up->textLevDesc->text(), "减少消耗1点");
  EXPECT_EQ(up->textCoin->text(), "20");

  // Exactly enough for both steps: 60 - 20 = 40 after the first, and the second costs the
  // remaining 40.
  give30(60);
  ASSERT_NO_FATAL_FAILURE(press(up->buttonLeveUp));
  EXPECT_EQ(mgrTower::getCurLevel("3101"), 1);
  EXPECT_EQ(held30(), 40);
  EXPECT_EQ(up->textLevel->text(), "2级");
  // A row with a skill shows its text as written.
  EXPECT_EQ(up->textLevDesc->text(), "箭矢附带减速");
  EXPECT_EQ(up->textCoin->text(), "40");

  ASSERT_NO_FATAL_FAILURE(press(up->buttonLeveUp));
  ASSERT_TRUE(mgrTower::isMaxLevel("3101"));
  EXPECT_EQ(up->textLevel->text(), "3级");
  EXPECT_EQ(up->textLevDesc->text(), "已满级");
  EXPECT_EQ(up->textCoin->text(), "-");
  EXPECT_FALSE(up->buttonLeveUp->touchable());
  // New items are added at the top level, so a further level would be affordable. Neither the
  // click on the disabled button nor the direct call of its handler may spend them.
  give30(100);
  EXPECT_TRUE(testing_support::UiDriver::click(up->buttonLeveUp));
  runFrames(30);
  up->on_click_buttonLeveUp();
  EXPECT_EQ(mgrTower::getCurLevel("3101"), 2);
  EXPECT_EQ(held30(), 100);
}

TEST_F(StarMapScreens, ALevelRowWithoutSkillOrCostReadsAsAFault) {
  // The first row has an empty skillId and a cost of 0, so there is nothing to describe. The
  // screen shows its fault text, and the row's own desc is not used.
  startMap(platform::codec::parseJson(
      R"({"tower_up_db": {"3102": [{"id": "3102", "idx": 0, "desc": "ignored", "price": 5, "cost": 0, "skillId": ""},
                                   {"id": "3102", "idx": 1, "price": 5, "cost": 1}]}})"));
  auto up = openUpgrade("3102");
  EXPECT_EQ(up->textLevDesc->text(), "养成有问题");
  // No evolution row: both choices hidden.
  EXPECT_FALSE(up->evoItem1->visible());
  EXPECT_FALSE(up->evoItem2->visible());
}

TEST_F(StarMapScreens, AnUnfinishedEvolutionQuestGreysBothChoicesAndShowsItsProgress) {
  startMap();
  ASSERT_TRUE(mQuest::Inst->isUpdatable("3101")) << "achievements are accepted at start";
  // Progress is fed in as a kill goal, not written into the quest, so the way from goal to quest
  // to progress bar is covered: 120 of 500.
  mGoal::commit(ACTION_ID::KILL_COUNT, 120, "", GOAL_COMMIT_MODE::ADD);
  ASSERT_EQ(mQuest::Inst->getCurValue("3101", 0), 120);
  auto up = openUpgrade("3101");
  EXPECT_EQ(up->textAch->text(), lang("quest_desc_3101"));
  EXPECT_TRUE(up->textAch->visible());
  EXPECT_TRUE(up->progressBar->visible());
  EXPECT_TRUE(up->textEvoLock->visible());
  EXPECT_EQ(up->progressBar->max(), 500);
  EXPECT_EQ(up->progressBar->value(), 120);
  for (auto* item : {up->evoItem1, up->evoItem2}) {
    EXPECT_TRUE(item->grayed());
    EXPECT_FALSE(item->touchable());
  }
  EXPECT_EQ(up->evoItem1->textEvoDesc->text(), lang("skill_desc_9101"));
  EXPECT_EQ(up->evoItem2->textEvoDesc->text(), lang("skill_desc_9102"));
  // The choices are not touchable, so the handler is called directly to show that it refuses as
  // well. An evolution index of -1 means none has been chosen.
  up->onClickEvo(1);
  EXPECT_EQ(mgrTower::getEvoIndex("3101"), -1);
}

TEST_F(StarMapScreens, AnEvolutionQuestWithoutRecordShowsNoProgress) {
  startMap();
  // No kills are committed here, so the bar must read 0 and the choices stay locked.
  auto up = openUpgrade("3101");
  EXPECT_EQ(up->progressBar->value(), 0);
  EXPECT_TRUE(up->evoItem1->grayed());
  EXPECT_TRUE(up->evoItem2->grayed());
}

TEST_F(StarMapScreens, ACommittableEvolutionQuestOpensTheChoicesAndHidesTheProgress) {
  // The quest state is stored before the managers start, so the quest is already complete when
  // they read it. A completed quest is enough to open the choices; it does not have to be handed
  // in first.
  storeQuests({{"3101", QUEST_STATE::COMMITABLE}});
  startMap();
  auto up = openUpgrade("3101");
  EXPECT_FALSE(up->textAch->visible());
  EXPECT_FALSE(up->progressBar->visible());
  EXPECT_FALSE(up->textEvoLock->visible());
  EXPECT_TRUE(up->evoItem1->touchable());
  EXPECT_FALSE(up->evoItem2->grayed());
  // Page 0 of a choice's controller 1 means not chosen. Open choices start with neither picked.
  EXPECT_EQ(page(up->evoItem1, 1), 0);

  ASSERT_NO_FATAL_FAILURE(press(up->evoItem2));
  // The index counts from 0, so the second item gives 1. Only its page changes; after the later
  // switch the first item holds page 1 and this one goes back to 0, so a single choice is marked
  // at a time.
  EXPECT_EQ(mgrTower::getEvoIndex("3101"), 1);
  EXPECT_EQ(page(up->evoItem1, 1), 0);
  EXPECT_EQ(page(up->evoItem2, 1), 1);
  // The choice can be changed.
  ASSERT_NO_FATAL_FAILURE(press(up->evoItem1));
  EXPECT_EQ(mgrTower::getEvoIndex("3101"), 0);
  EXPECT_EQ(page(up->evoItem1, 1), 1);
  EXPECT_EQ(page(up->evoItem2, 1), 0);
}

}  // namespace
