// The map list and its cards: the bars and lines by mode, the bonus lines and the super toggle,
// the clear rewards, the start (tower defence at once with hero "300", the others through the role
// selection), the locked map's tip, and the native ad cell on top.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/mgrAdv.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/maplist/CustomMapItem.h"
#include "lobby/maplist/CustomMapItemUnlockItem.h"
#include "lobby/maplist/Panel_guanqia.h"
#include "lobby/roleselect/Panel_juesexuanze.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/lobby/RoadScreensFixture.h"

namespace {

using lobby_test::RoadScreensTest;

// The tests write saved data first, start the lobby with a patch of the map table, and then open
// the list for one mode. That order matters, because the list is checked against what was stored
// and patched before it opened.
class MapList : public RoadScreensTest {
 protected:
  // The mode travels as a std::any that holds an int, and std::any keeps the exact type, so a
  // caller that passed another integer type here would change what the panel receives. The load
  // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  std::shared_ptr<Panel_guanqia> openList(int mode) {
    auto list = open<Panel_guanqia>(std::any(mode));
    EXPECT_TRUE(list->isLoaded());
    return list;
  }
  // The index counts cells, not maps. With the ad cell present, cell 0 is the ad and map "1" sits
  // in cell 1.
  static CustomMapItem* card(Panel_guanqia& list, int i) { return row<CustomMapItem>(list.listMap, i); }
  // Plays left today as the save record holds them, refreshed today.
  void storePlaysLeft(const std::string& mapId, int left) {
    // The count is what remains, not what was used: 2 stored for a map with a playCount of 3 is
    // shown as "2/3". The current time marks the record as today's.
    platform::Json record{{"lastTime", Tools::nowSecond()}, {"playCount", {{mapId, left}}}};
    store({{mgrMap::kPlayCountKey, platform::codec::dumpJson(record)}});
  }
  // Map 1 as the only tower-defence map (the shipped ones, 201 and 202, removed).
  static platform::Json towerDefenceMap1() {
    // A null value removes a row from the shipped table, while an object changes just the fields
    // it names. Map 1 therefore keeps its other fields and becomes the single entry of mode 1.
    return {{"map_db", {{"1", {{"mode", 1}, {"playCount", 3}}}, {"201", nullptr}, {"202", nullptr}}}};
  }
};

TEST_F(MapList, TowerDefenceShowsSapphiresAndPlaysLeftAndStartsWithHero300) {
  storePlaysLeft("1", 2);
  startRoad(towerDefenceMap1());
  auto list = openList(1);
  EXPECT_FALSE(list->barCoin->visible());
  EXPECT_TRUE(list->barTuPoShi->visible());
  EXPECT_EQ(list->barTuPoShi->itemId(), "15");
  // This has to be fatal, because the card read next exists only if the list holds the map.
  ASSERT_EQ(list->mapList, (std::vector<std::string>{"1"}));
  auto* c = card(*list, 0);
  EXPECT_EQ(c->textMapSuperInfo1->text(), lang("53"));
  // 2 comes from the stored record and 3 from the patched playCount.
  EXPECT_EQ(c->textMapSuperInfo2->text(), "2/3");
  EXPECT_FALSE(c->textMapSuperInfo3->visible());
  EXPECT_FALSE(c->buttonSuperMode->visible());

  // Another hero is set first, so that finding "300" after the press proves the start itself
  // replaced the choice.
  GameManager::heroId = "1";
  press(c->buttonStart);
  EXPECT_EQ(battlesStarted(), 1);
  EXPECT_EQ(GameManager::mapId(), "1");
  EXPECT_EQ(GameManager::heroId, "300");
  EXPECT_TRUE(GameManager::isTaFangMode);
  // No role selection may be open, since this mode goes from the card straight into the battle.
  EXPECT_EQ(Director::findPanel<Panel_juesexuanze>(), nullptr);
}

// With 0 of 3 plays left the card is still listed and its button can still be pressed, so the
// refusal has to come from the start handler.
TEST_F(MapList, AMapWithNoPlayLeftTodayDoesNotStart) {
  storePlaysLeft("1", 0);
  startRoad(towerDefenceMap1());
  auto list = openList(1);
  EXPECT_EQ(card(*list, 0)->textMapSuperInfo2->text(), "0/3");
  press(card(*list, 0)->buttonStart);
  EXPECT_EQ(battlesStarted(), 0);
  // Beyond the missing battle, no GameManager may exist either: the refusal comes before anything
  // of the battle is created.
  EXPECT_EQ(GameManager::Inst, nullptr);
}

TEST_F(MapList, BonusLinesAndMultipliersFollowTheSuperToggle) {
  struct Case {
    // Entry 0 is the bonus of the normal mode and entry 1 that of the super mode. Either may be
    // missing.
    std::vector<float> coinAdd;
    bool super;
    std::string percent;  // empty: the line reads "-"
    float multiplier;
  };
  // With {0.2, 0.5} the toggle picks 0.5, giving "50%" and 1 + 0.5 = 1.5; without it 0.2 gives
  // "20%" and 1.2. A missing entry shows "-" and leaves the multiplier at 1, as for {0.2} in super
  // mode. 0.125 is 12.5%, shown rounded as "13%", while the multiplier keeps the exact 1.125.
  const std::vector<Case> cases = {
      {{0.2f}, true, "", 1.0f},
      {{0.2f, 0.5f}, true, "50%", 1.5f},
      {{0.2f, 0.5f}, false, "20%", 1.2f},
      {{0.125f}, false, "13%", 1.125f},
      {{}, false, "", 1.0f},
  };
  startRoad();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.coinAdd) + (c.super ? " super" : " normal"));
    // The loaded row is changed in place, so the list must be opened after this line for its card
    // to be drawn from the new values.
    db::get_map_db_map().get("301")->coinAdd = c.coinAdd;
    auto list = openList(3);
    auto* map = card(*list, 0);
    ASSERT_EQ(map->mapId, "301");
    EXPECT_TRUE(map->buttonSuperMode->visible());
    // A newly opened card starts with the toggle off, so one press is enough for the super cases
    // and the normal cases leave it alone.
    if (c.super) press(map->buttonSuperMode);
    EXPECT_EQ(map->buttonSuperMode->selected(), c.super);
    EXPECT_EQ(map->textMapSuperInfo1->text(),
              c.percent.empty() ? "-" : platform::codec::formatText(lang("541"), c.percent));
    press(map->buttonStart);
    // The multiplier is 1 plus the chosen entry, taken before the rounding that the text goes
    // through.
    EXPECT_EQ(GameManager::coinAdd, c.multiplier);
    EXPECT_EQ(GameManager::isSuper, c.super);
    EXPECT_EQ(GameManager::heroId, "300");
    // The battle state and the list of this case are removed before the next one, so that the next
    // card starts with its toggle off and the next values are not left over from this start.
    GameManager::destroy();
    list->close(true);
    runFrames(2);
  }
}

TEST_F(MapList, TheToggleOnAMapWhoseQuestIsNotDoneTurnsOffWithTheQuestTip) {
  // Map 301 is made to wait for quest "3", which nothing in this test completes.
  startRoad({{"map_db", {{"301", {{"unlockQuestId", "3"}}}}}});
  auto list = openList(3);
  auto* map = card(*list, 0);
  press(map->buttonSuperMode);
  // The press selects the button and the handler takes the selection back, so the final state is
  // off although it was pressed once.
  EXPECT_FALSE(map->buttonSuperMode->selected());
  // Comparing the whole vector also proves that the tip appeared exactly once.
  EXPECT_EQ(tips, (std::vector<std::string>{platform::codec::formatText("完成{0}后解锁", lang("quest_name_3"))}));
  // Redrawn with the normal values.
  EXPECT_EQ(map->textMapSuperInfo1->text(), "-");
}

TEST_F(MapList, NormalMapsShowTheirClearRewardsAndGoThroughTheRoleSelection) {
  startRoad();
  auto list = openList(0);
  // The order matters below: card 0 is the open map "1" and card 1 the locked map "2".
  ASSERT_EQ(list->mapList, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(list->barCoin->visible());
  EXPECT_FALSE(list->barTuPoShi->visible());
  auto* first = card(*list, 0);
  EXPECT_FALSE(first->buttonSuperMode->visible());
  EXPECT_FALSE(first->textMapSuperInfo1->visible());
  EXPECT_TRUE(first->nodePassRewardTip->visible());
  EXPECT_EQ(first->textMapName->text(), lang("map_name_1"));
  // Map 1 has one clear reward, the hero "2", so its row shows a role name and not an item name.
  ASSERT_EQ(first->listUnlock->numItems(), 1);
  auto* reward = row<CustomMapItemUnlockItem>(first->listUnlock, 0);
  EXPECT_EQ(page(reward, 0), 0);
  EXPECT_EQ(reward->textItemName->text(), lang("role_name_2"));
  EXPECT_TRUE(first->buttonStart->visible());
  EXPECT_FALSE(first->textMapUnlockInfo->visible());

  // The second map waits for a quest: no start, the unlock text instead.
  auto* locked = card(*list, 1);
  EXPECT_FALSE(locked->buttonStart->visible());
  EXPECT_TRUE(locked->textMapUnlockInfo->visible());
  EXPECT_EQ(locked->textMapUnlockInfo->text(), CustomMapItem::kUnlockText);
  // The button is hidden and cannot be pressed, so the handler is called directly. It has to check
  // the lock itself and answer with the tip instead of going on.
  locked->on_click_buttonStart();
  EXPECT_EQ(tips, (std::vector<std::string>{platform::codec::formatText(lang("546"), lang("quest_desc_3"))}));
  EXPECT_EQ(Director::findPanel<Panel_juesexuanze>(), nullptr);

  // Unlike in tower defence, the press leads to the role selection, where the hero is still to be
  // chosen.
  GameManager::heroId = "1";
  press(first->buttonStart);
  EXPECT_NE(Director::findPanel<Panel_juesexuanze>(), nullptr);
  // The map, the multiplier and the super flag are already set when the selection opens, while the
  // battle count stays at 0. A multiplier of 1 means no bonus.
  EXPECT_EQ(GameManager::mapId(), "1");
  EXPECT_EQ(GameManager::coinAdd, 1);
  EXPECT_FALSE(GameManager::isSuper);
  EXPECT_EQ(battlesStarted(), 0);
}

// The ad cell shifts the maps by one: with it, cell i shows map i - 1 of the list, and once it is
// closed cell i shows map i.
TEST_F(MapList, AnActiveMapItemTakesCellZeroAndItsCloseMovesEveryMapUp) {
  startRoad(platform::Json::object(), true);
  auto list = openList(0);
  ASSERT_TRUE(list->bAdv);
  // Three maps and one ad cell.
  ASSERT_EQ(list->listMap->numItems(), 4);
  EXPECT_NE(card(*list, 0)->ad.comAd, nullptr);
  // The ad cell is built from the same card class as the maps, so its map part has to be hidden.
  EXPECT_FALSE(card(*list, 0)->groupMap->visible());
  EXPECT_EQ(card(*list, 1)->mapId, "1");
  EXPECT_EQ(card(*list, 2)->mapId, "2");
  EXPECT_EQ(card(*list, 3)->mapId, "3");

  // The close event names its ad point. It is wrapped as a std::string because an event argument
  // held in a std::any keeps its exact type, and a bare literal would arrive as a const char*.
  QFEventDispatcher::DispatchEventImm(MSG::ADV_CLOSE_NATIVE, std::string("map_item"));
  EXPECT_FALSE(list->bAdv);
  ASSERT_EQ(list->listMap->numItems(), 3);
  EXPECT_EQ(card(*list, 0)->mapId, "1");
  // Cell 0 had its map part hidden for the ad. It must be shown again now that the cell belongs to
  // map "1".
  EXPECT_TRUE(card(*list, 0)->groupMap->visible());
  EXPECT_EQ(card(*list, 1)->mapId, "2");
  EXPECT_EQ(card(*list, 2)->mapId, "3");
}

// Failure events go out to every listener whatever point they concern, so the list has to compare
// the point's name before it gives up its own cell.
TEST_F(MapList, AnotherPointsFailureKeepsTheAdCell) {
  startRoad(platform::Json::object(), true);
  auto list = openList(0);
  ASSERT_TRUE(list->bAdv);
  AdvUserData other;
  other.advName = "role_item";
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_FAIL, other);
  // The failure of "role_item" leaves the three maps and the ad cell in place.
  EXPECT_EQ(list->listMap->numItems(), 4);
  AdvUserData own;
  own.advName = "map_item";
  // The same event under the list's own name removes the cell, which shows that the first one was
  // ignored for its name and not for its kind.
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_FAIL, own);
  EXPECT_EQ(list->listMap->numItems(), 3);
}

TEST_F(MapList, GameStartAndBackCloseTheList) {
  startRoad();
  auto list = openList(0);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_START, std::any());
  // Closing is not finished within the event itself, so frames are run before the disposal is
  // checked.
  runFrames(60);
  EXPECT_TRUE(list->isDisposed());
  auto again = openList(0);
  press(again->buttonBack);
  runFrames(60);
  EXPECT_TRUE(again->isDisposed());
}

// Here the ad cell exists from the start but is invisible, and an invisible cell must not leave a
// gap in front of the maps. The two card pointers are kept through the whole test, so the same
// cells are seen moving.
TEST_F(MapList, AnAdCellWithoutContentTakesNoPlaceUntilItsContentArrives) {
  startRoad(platform::Json::object(), true);
  auto list = openList(0);
  ASSERT_TRUE(list->bAdv);
  auto* ad = card(*list, 0);
  auto* first = card(*list, 1);
  EXPECT_FALSE(ad->visible());
  EXPECT_FLOAT_EQ(first->x(), 0) << "the first map's card starts the list";

  // The content and the point's name travel together, since the list has to know which ad cell the
  // content is for.
  NativeAdvLoadedData loaded{mgrAdv::NativeData{"", "desc", "title", ""}, AdvUserData{"map_item", std::nullopt, false}};
  QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, loaded);
  EXPECT_TRUE(ad->visible());
  EXPECT_TRUE(ad->ad.comNativeAd->visible());
  EXPECT_EQ(ad->ad.advTitle->text(), "title");
  EXPECT_FLOAT_EQ(ad->x(), 0);
  // The first map now starts after the ad cell and one column gap, where it stood at 0 before.
  EXPECT_FLOAT_EQ(first->x(), ad->width() + list->listMap->columnGap);

  // Content that turns out empty hides the cell again, and the maps move back.
  NativeAdvLoadedData empty{std::nullopt, AdvUserData{"map_item", std::nullopt, false}};
  QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, empty);
  EXPECT_FALSE(ad->visible());
  EXPECT_FLOAT_EQ(first->x(), 0);
}

}  // namespace
