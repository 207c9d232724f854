// The dead map's tower pick, opened by the HUD: the offer of owned towers, the pick limit that
// springs a row back, the remembered selection, the reroll on its own ad only, OK handing the picks
// to the build buttons, and maps whose counts or towers fall short still letting the battle go on.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "battle_ui/towerdefence/CustomTowerSelectItem.h"
#include "battle_ui/towerdefence/Panel_tower_select.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Strings = std::vector<std::string>;

// These tests open the dead map's battle through its HUD, which brings up the tower pick, and
// follow the picks from the rows to the build buttons. open() patches the map's counts and the
// owned towers, prepares the battle and returns the loaded screen. Clicks on rows change
// selectTowers; OK copies it to mgrMap::selectTowerIds, sends TOWER_SELECT and lets the battle go
// on. A selection to be remembered must be in mgrMap before open() is called.
class TowerSelectScreen : public hud_test::HudTest {
 protected:
  // The confirmed picks are static and outlast the battle; left in place, they would be
  // preselected in the next test.
  void TearDown() override {
    mgrMap::selectTowerIds.clear();
    HudTest::TearDown();
  }
  // Map 301 picking `pick` of `offer` (no towerCount when both are negative), with the shipped
  // towers (3101, 3103 and 3104 free, so owned) plus copies of 3101 named in `extraOwned`.
  std::shared_ptr<Panel_tower_select> open(int pick, int offer, const Strings& extraOwned = {}) {
    auto cfg = platform::codec::parseJson(testing_support::shippedCfgText());
    // With negative counts the array stays empty, which is the faulty map row that the last test
    // needs.
    platform::Json patch = {{"map_db", {{"301", {{"towerCount", platform::Json::array()}}}}}};
    if (pick >= 0) patch["map_db"]["301"]["towerCount"] = {pick, offer};
    int order = 3150;
    for (const auto& id : extraOwned) {
      // Each extra tower is a full copy of 3101, so it is owned for the same reason as the
      // original. It gets its own id and a rising order, 3150 for the first and 3151 for the next.
      auto row = cfg["role_db"]["3101"];
      row["id"] = id;
      row["order"] = order++;
      patch["role_db"][id] = row;
    }
    setUpBattle(patch);
    // The reroll's ad point is available (the dead variant makes no start offer).
    if (!ads) {
      // Created once per test, since open() can run twice in the same test and a second ad manager
      // is not needed.
      ads = platform::GameObject::create("Ads");
      ads->addComponent<mgrAdv>();
      runFrames(1);
    }
    watch(MSG::TOWER_SELECT);
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
    compose::BattleStart s;
    s.mapId = "301";
    s.heroId = "300";
    // The battle is prepared and not started by hand: opening the HUD next has to bring up the
    // tower pick by itself.
    EXPECT_TRUE(compose::prepareBattle(s));
    hud = Director::openPanel<PanelGame>();
    runFrames(60);
    auto screen = Director::findPanel<Panel_tower_select>();
    EXPECT_TRUE(screen && screen->isLoaded());
    return screen;
  }
  static CustomTowerSelectItem* row(Panel_tower_select& s, int i) {
    return dynamic_cast<CustomTowerSelectItem*>(s.listTower->getChildAt(i));
  }
  void press(platform::ui::GObject* node) {
    ASSERT_TRUE(testing_support::UiDriver::click(node)) << node->name();
    runFrames(20);
  }
  // Stricter than not being open: the close must have run to its end. The caller's shared_ptr
  // keeps the object readable after that.
  static bool gone(const std::shared_ptr<Panel_tower_select>& s) { return s->isDisposed(); }

  std::shared_ptr<PanelGame> hud;
  platform::Ptr<platform::GameObject> ads;
  Strings tips;
};

TEST_F(TowerSelectScreen, ExactlyTheOfferedNumberOfOwnedTowersAreAllOfferedByOrderWithoutTheReroll) {
  auto screen = open(2, 3);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::zan_ting);
  // 3102 is neither unlocked nor bought by a new player.
  EXPECT_EQ(screen->towerList, (Strings{"3101", "3103", "3104"}));
  // Three towers are owned and three are offered, so a reroll could bring nothing new.
  EXPECT_FALSE(screen->buttonBuyRetry->visible());
  EXPECT_EQ(screen->listTower->numItems(), 3);
  CustomTowerSelectItem* first = row(*screen, 0);
  EXPECT_EQ(first->towerId, "3101");
  EXPECT_EQ(first->textName->text(), ObjExtentions::Lang("role_name_3101"));
  EXPECT_EQ(first->textPrice->text(), platform::codec::formatText(ObjExtentions::Lang("1360"), 0));
  // Below the limit the line uses text 1359 with 0 of 2; once two are picked, the next test
  // expects text 1358 instead.
  EXPECT_EQ(screen->textSelectInfo->text(), platform::codec::formatText(ObjExtentions::Lang("1359"), 0, 2));
}

TEST_F(TowerSelectScreen, APickOverTheLimitSpringsBackWithTheTipAndOkHandsThePicksOver) {
  auto screen = open(2, 3, {"3105"});
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->towerList.size(), 3u);
  EXPECT_TRUE(screen->buttonBuyRetry->visible()) << "one owned tower is left over";
  ASSERT_NO_FATAL_FAILURE(press(row(*screen, 0)));
  // With one of two picked, OK must refuse, give a tip and leave the screen open.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOk));
  EXPECT_EQ(tips, Strings{"请选择2个塔"});
  EXPECT_FALSE(gone(screen));
  ASSERT_NO_FATAL_FAILURE(press(row(*screen, 1)));
  EXPECT_EQ(screen->textSelectInfo->text(), platform::codec::formatText(ObjExtentions::Lang("1358"), 2, 2));
  // A third pick with a limit of two: the click selects the row first, and the screen has to take
  // that back and leave selectTowers as it was.
  ASSERT_NO_FATAL_FAILURE(press(row(*screen, 2)));
  EXPECT_FALSE(row(*screen, 2)->selected());
  EXPECT_EQ(tips.back(), "选择已达上限");
  // The offer may hold any three of the four owned towers, so the expected picks are read from the
  // screen instead of being written as ids.
  const Strings picks = {screen->towerList[0], screen->towerList[1]};
  EXPECT_EQ(screen->selectTowers, picks);
  // Unpicking frees a place.
  ASSERT_NO_FATAL_FAILURE(press(row(*screen, 1)));
  EXPECT_EQ(screen->selectTowers, Strings{picks[0]});
  ASSERT_NO_FATAL_FAILURE(press(row(*screen, 1)));

  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOk));
  EXPECT_EQ(mgrMap::selectTowerIds, picks);
  EXPECT_EQ(seenCount(std::string(MSG::TOWER_SELECT)), 1);
  runFrames(40);
  EXPECT_TRUE(gone(screen));
  EXPECT_EQ(GameManager::pauseFlag & PauseFlag::zan_ting, 0);
  // The build buttons take the picks in order, and the third stays hidden because two were chosen.
  EXPECT_EQ(hud->btnBuildTowers[0]->towerId, picks[0]);
  EXPECT_TRUE(hud->btnBuildTowers[1]->visible());
  EXPECT_FALSE(hud->btnBuildTowers[2]->visible());
}

TEST_F(TowerSelectScreen, ARememberedSelectionPreselectsOnlyTheTowersStillOwnedAndComesFirst) {
  // 3102 is not owned, so it drops out of the remembered selection. 3104 stays selected and moves
  // to the front, ahead of 3101 and 3103, which keep their order.
  mgrMap::selectTowerIds = {"3102", "3104"};
  auto screen = open(2, 3);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->selectTowers, Strings{"3104"});
  EXPECT_EQ(screen->towerList, (Strings{"3104", "3101", "3103"}));
  EXPECT_TRUE(row(*screen, 0)->selected());
  EXPECT_FALSE(row(*screen, 1)->selected());
}

TEST_F(TowerSelectScreen, OnlyItsOwnAdRerolls) {
  auto screen = open(2, 3, {"3105"});
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(press(row(*screen, 0)));
  ASSERT_EQ(screen->selectTowers.size(), 1u);
  // A success for another ad point must leave the pick alone; the one for "rnd_skill" below is the
  // reroll's own.
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, AdvUserData{std::string("free_box"), std::nullopt, false});
  EXPECT_EQ(screen->selectTowers.size(), 1u);
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, AdvUserData{std::string("rnd_skill"), std::nullopt, false});
  // Nothing has been confirmed in this test, so the last confirmed pick is empty and the selected
  // row is lost with the reroll.
  EXPECT_TRUE(screen->selectTowers.empty()) << "a reroll starts from the last confirmed pick";
  EXPECT_EQ(screen->towerList.size(), 3u);
}

TEST_F(TowerSelectScreen, AMapWithoutCountsOrWithTooFewTowersStillLetsTheBattleGoOn) {
  {
    auto screen = open(-1, -1);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(logs.contains("map 301: towerCount needs the pick and the offer, read both as 0"));
    // A pick of 0 is met with nothing selected, so OK works at once and the battle is not stuck on
    // its pause bit.
    ASSERT_NO_FATAL_FAILURE(press(screen->buttonOk));
    runFrames(40);
    EXPECT_TRUE(gone(screen));
    EXPECT_EQ(GameManager::pauseFlag, 0);
    // Ends the first battle before open() sets up the second one in the same test.
    QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
    runFrames(5);
  }
  // Three owned towers for a pick of four: picking all three is enough.
  auto screen = open(4, 5);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->towerList, (Strings{"3101", "3103", "3104"}));
  tips.clear();
  // With no row selected OK still refuses, and the tip names the map's four, although just three
  // can be picked.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOk));
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back(), "请选择4个塔");
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(press(row(*screen, i)));
  // The number needed is the smaller of the pick count and the towers on offer, here min(4, 3) =
  // 3; asking for four would hold the battle for good.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOk));
  runFrames(40);
  EXPECT_TRUE(gone(screen));
  EXPECT_EQ(mgrMap::selectTowerIds, (Strings{"3101", "3103", "3104"}));
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

}  // namespace
