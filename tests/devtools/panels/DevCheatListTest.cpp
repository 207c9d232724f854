// The in-battle cheat list: the pause while it is open, the rows of each map mode, and what the
// cheats do to the battle and the inventory.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "devtools/dialogs/EditorList.h"
#include "devtools/panels/DebugCheatList.h"
#include "framework/data/GConst.h"
#include "framework/ui/mgrAlert.h"
#include "progression/inventory/mItem.h"
#include "tests/devtools/DevFixture.h"

namespace {

// Opens the in-battle cheat list through mgrAlert and checks its pause flag, its rows per map mode
// and the effect of single cheats. choose() takes the full way over the dialog, including the
// pause and its release, while run() calls a row's action straight from the table. The table
// depends on the mode flags in GameManager, so tests set those before asking for it. Most checks
// compare GameManager statics before and after.
class DevCheatList : public DevTest {
 protected:
  std::shared_ptr<EditorList> openList() {
    mgrAlert::alertGameDebug();
    runFrames(3);
    auto list = Director::findPanel<EditorList>();
    EXPECT_TRUE(list && list->isLoaded());
    return list;
  }
  // Opens the list and chooses the row with this label.
  void choose(const std::string& label) {
    auto list = openList();
    ASSERT_TRUE(list);
    auto it = std::find(list->allItems->begin(), list->allItems->end(), label);
    ASSERT_NE(it, list->allItems->end()) << label;
    // No filter is typed, so the place in allItems is also the row on screen.
    ASSERT_TRUE(clickRow(list->scrollList, static_cast<int>(it - list->allItems->begin())));
    runFrames(3);
  }
  // Skips the dialog, so neither the pause nor its release takes part. A label missing in the
  // current mode is reported as a failure, since otherwise the test would go on without having
  // done anything.
  static void run(const std::string& label) {
    for (auto& [l, action] : DebugCheatList::table())
      if (l == label) return action();
    ADD_FAILURE() << "no row " << label;
  }
  // pauseFlag combines several reasons as bits, so only the debug bit is tested and pauses set by
  // others do not count.
  static bool debugPaused() { return (GameManager::pauseFlag & PauseFlag::debug) != 0; }
  static std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (auto& [l, action] : DebugCheatList::table()) out.push_back(l);
    return out;
  }
};

// Both ways out must clear the debug bit, or the battle would stay paused after the list is gone.
TEST_F(DevCheatList, PausesWhileOpenAndResumesAfterAChoiceOrACancel) {
  inBattle();
  auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_TRUE(debugPaused());
  // 116 is a fifth of the usable 580, so the list shows five columns.
  EXPECT_FLOAT_EQ(list->itemWidth, 116);
  ASSERT_TRUE(clickRow(list->scrollList, 0));  // "1倍速"
  runFrames(2);
  EXPECT_FALSE(debugPaused());
  list = openList();
  ASSERT_TRUE(testing_support::UiDriver::click(list->btnClose));
  runFrames(2);
  EXPECT_FALSE(debugPaused());
  EXPECT_FALSE(Director::findPanel<EditorList>());
}

TEST_F(DevCheatList, TheRowsOfEachMapMode) {
  const std::vector<std::string> common = {"1倍速", "2倍速", "5倍速", "自动拾取", "无限复活", "完成所有成就", "增加强化石", "增加镰刀币"};
  struct Case {
    bool taFang, paTa;
    // The first eight rows are shared; the modes add 5, 4 or 3 of their own, which gives 13, 12
    // and 11.
    size_t rows;
    const char* last;
  } cases[] = {{false, false, 13, "加快10分钟"}, {true, false, 12, "增加塔资源"}, {false, true, 11, "下一波"}};
  for (const auto& c : cases) {
    GameManager::isTaFangMode = c.taFang;
    GameManager::isPaTaMode = c.paTa;
    auto l = labels();
    ASSERT_EQ(l.size(), c.rows);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 8), common);
    EXPECT_EQ(l.back(), c.last);
  }
}

TEST_F(DevCheatList, InventoryRevivesAndTimeSkip) {
  inBattle();
  // The amounts are taken beforehand, so the checks hold whatever the record starts with.
  const int stones = mItem::Inst->getItemAmount("13"), coins = mItem::Inst->getItemAmount("30");
  choose("增加强化石");
  choose("增加镰刀币");
  EXPECT_EQ(mItem::Inst->getItemAmount("13"), stones + 100000);
  EXPECT_EQ(mItem::Inst->getItemAmount("30"), coins + 10000);
  choose("无限复活");
  EXPECT_EQ(GameManager::maxRevieveCount, 10000);
  // The limit and the hero's own value are separate fields, and the cheat has to raise both.
  EXPECT_EQ(GameManager::Inst->hero->reviveValue, 10000);
  EXPECT_FALSE(debugPaused());
  run("加快30秒");
  EXPECT_EQ(GameManager::debugMoreTime, 60);
}

TEST_F(DevCheatList, LevelUpKeepsItsOwnPauseAndTheSkillListLeavesNone) {
  inBattle();
  ASSERT_TRUE(GameManager::isStart);
  choose("升级");
  EXPECT_FALSE(debugPaused());
  // Closing the list lifts only the debug bit. The level-up's own bit has to survive that, because
  // its screen is still open.
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::sheng_ji) << GameManager::pauseFlag;
  // Removes the level-up screen and its pause by hand, so the second half starts from a running
  // battle.
  Director::closeLayer(PANEL_LAYER::UI);
  GameManager::pauseFlag = 0;
  runFrames(3);
  choose("所有升级");
  EXPECT_TRUE(Director::findPanel<EditorList>());  // the skill list
  // The skill list is an EditorList as well, but opened by the chosen action, so it leaves no
  // pause bit behind.
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

TEST_F(DevCheatList, WaveSkipsPayTheShopTermOnlyOutsideTheClimbingTower) {
  inBattleWith(battleConfig([](platform::Json& d) {
                 holdWaves(d);
                 d["role_db"]["e2"] = d["role_db"]["1001"];
                 d["role_db"]["e2"]["id"] = "e2";
                 d["role_db"]["e2"]["exp"] = 2;
                 d["role_db"]["e2"]["expRate"] = 1;
                 for (auto& wave : d["level_db"]["1"]) wave["exp"] = 0;  // the next wave's own experience
               }),
               "");
  auto* gm = GameManager::Inst;
  GameManager::maxExp = 1e9f;
  BattleSeams::combat.towerShopExp = [] { return std::optional<float>(1.0f); };
  // Makes a fresh order on each call, so the two skips do not share one object.
  auto follower = [] {
    auto item = std::make_shared<MonsterCreaterBase::CreateItem>();
    item->monsterId = "e2";
    item->count = 1;
    item->monsterType = SkillStruct::MonsterMoveType::Follow;
    return item;
  };
  GameManager::isTaFangMode = true;
  gm->monCreater->createList.clear();  // the held wave's own orders
  gm->monCreater->createList.push_back(follower());
  float before = GameManager::curExp;
  run("白天下一波");
  // One follower with 2 points and a shop term of 1 pays 1 * 2 * (1 + 1) = 4. In the climbing
  // tower below the shop term drops out and 1 * 2 * 1 = 2 is left.
  EXPECT_FLOAT_EQ(GameManager::curExp - before, 4);
  // The mode is switched before the next run(), as the table then holds a different label for the
  // wave skip.
  GameManager::isTaFangMode = false;
  GameManager::isPaTaMode = true;
  gm->monCreater->createList.clear();
  gm->monCreater->createList.push_back(follower());
  before = GameManager::curExp;
  run("下一波");
  EXPECT_FLOAT_EQ(GameManager::curExp - before, 2);
}

TEST_F(DevCheatList, DeveloperModeRowSetsTheFlagAndOpensTheList) {
  inBattle();
  ASSERT_FALSE(GConst::daren_mode);
  ASSERT_TRUE(clickPanelRow("达人功能"));
  runFrames(3);
  EXPECT_TRUE(GConst::daren_mode);
  auto list = Director::findPanel<EditorList>();
  ASSERT_TRUE(list);
  // Neither mode flag is set in this battle, so the full 13 rows appear, and the list pauses as it
  // does when opened through mgrAlert.
  EXPECT_EQ(list->allItems->size(), 13u);
  EXPECT_TRUE(debugPaused());
}

TEST_F(DevCheatList, InTheLobbyABattleRowWarnsAndTheFlagIsLiftedAndTheModeRowsStand) {
  inLobby();
  GameManager::isTaFangMode = true;  // as a mode-3 battle leaves it
  auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->allItems->back(), "增加塔资源");
  // Drops earlier lines, so the count of 1 belongs to this choice alone.
  logs.clear();
  ASSERT_TRUE(clickRow(list->scrollList, 3));  // "自动拾取"
  runFrames(2);
  EXPECT_EQ(logs.count("自动拾取"), 1);
  // The action cannot do its work without a battle, yet the debug bit must be cleared all the
  // same.
  EXPECT_FALSE(debugPaused());
}

}  // namespace
