// The developer panel's rows on a running battle: levels without the level-up screen,
// experience, waves and the wave skip's experience, hit points, the win, the boss list, and the
// floating button that opens the panel.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "devtools/dialogs/EditorList.h"
#include "devtools/panels/DebugBattle.h"
#include "devtools/panels/DebugGoldFinger.h"
#include "tests/devtools/DevFixture.h"

namespace {

using testing_support::UiDriver;

// Three plain skills of their own groups, none repeatable.
const char* kThreeSkills = R"([
  {"id": "s1", "name": "s1", "weight": 1, "group": 31, "type": 1},
  {"id": "s2", "name": "s2", "weight": 1, "group": 32, "type": 1},
  {"id": "s3", "name": "s3", "weight": 1, "group": 33, "type": 1}
])";

// Presses rows of the developer panel during a battle built from a prepared configuration and
// compares the GameManager statics, the hero and the wave spawner before and after. config()
// supplies ten waves and two monster rows that differ only in expRate, and order() makes spawn
// orders for them. Screens the battle would open, such as level-up and game over, are replaced by
// hooks that only record the call. The last test needs no battle and drags the floating button in
// the lobby.
class DevBattleRows : public DevTest {
 protected:
  // Map 1 with ten waves, the developer rows' content and the experience rows "e2" (exp 2,
  // expRate 1) and "e0" (exp 2, expRate 0).
  static std::string config() {
    return battleConfig([](platform::Json& d) {
      holdWaves(d);
      addDeveloperRows(d);
      auto& waves = d["level_db"]["1"];
      // A copy, not a reference: the array it comes from is replaced on the next line.
      const auto first = waves[0];
      waves = platform::Json::array();
      for (int i = 0; i < 10; ++i) {
        auto row = first;
        // Each copy needs its own idx, 0 to 9, or the ten waves would all carry the number of the
        // first.
        row["idx"] = i;
        waves.push_back(row);
      }
      for (auto [id, rate] : {std::pair{"e2", 1.0}, std::pair{"e0", 0.0}}) {
        // Cloned from the row "1001", so that apart from the id only exp and expRate are set for
        // the test.
        d["role_db"][id] = d["role_db"]["1001"];
        d["role_db"][id]["id"] = id;
        d["role_db"][id]["exp"] = 2;
        d["role_db"][id]["expRate"] = rate;
      }
    });
  }
  // A spawn order for count monsters of one id. The movement type matters to the wave skip, which
  // pays experience for followers only.
  static std::shared_ptr<MonsterCreaterBase::CreateItem> order(const std::string& id, int count,
                                                               SkillStruct::MonsterMoveType type) {
    auto item = std::make_shared<MonsterCreaterBase::CreateItem>();
    item->monsterId = id;
    item->count = count;
    item->monsterType = type;
    return item;
  }
};

// Ten levels are asked for, but the content offers three skills and none can be taken twice, so
// the level stops after 3. Experience and requirement stay as they were, and the skills are
// learned without the screen that would let the player choose.
TEST_F(DevBattleRows, TenLevelsRiseOnlyByTheSkillsOnOfferWithoutTheLevelUpScreen) {
  inBattleWith(config(), kThreeSkills);
  int levelUpScreens = 0;
  mgrSkill::screens.openLevelUp = [&](const std::vector<std::string>&) { ++levelUpScreens; };
  const int level = GameManager::curExpLevel, last = GameManager::lastExpLevel;
  const float exp = GameManager::curExp, maxExp = GameManager::maxExp;
  ASSERT_TRUE(clickPanelRow("升10级"));
  EXPECT_EQ(GameManager::curExpLevel, level + 3);
  EXPECT_EQ(GameManager::lastExpLevel, last + 3);
  EXPECT_EQ(GameManager::curExp, exp);
  EXPECT_EQ(GameManager::maxExp, maxExp);
  EXPECT_EQ(levelUpScreens, 0);
  auto& hero = *GameManager::Inst->hero;
  for (const char* id : {"s1", "s2", "s3"}) EXPECT_TRUE(hero.containsSkill(id)) << id;
}

TEST_F(DevBattleRows, ExperienceRowsAndTheRequirementAfterAHundredThousand) {
  inBattleWith(config(), "");
  ASSERT_TRUE(clickPanelRow("+10W经验"));
  EXPECT_EQ(GameManager::maxExp, 1000);
  const float before = GameManager::curExp;
  // Lifts the requirement far out of reach, so the next 100 points cannot complete a level and the
  // difference stays exactly 100.
  GameManager::maxExp = 1e9f;
  ASSERT_TRUE(clickPanelRow("+100经验"));
  EXPECT_EQ(GameManager::curExp, before + 100);
}

TEST_F(DevBattleRows, FourWavesOnFromTheFirstOfTen) {
  inBattleWith(config(), "");
  auto* spawner = GameManager::Inst->monCreater.get();
  ASSERT_TRUE(spawner);
  ASSERT_EQ(spawner->waveInfoList.size(), 10u);
  ASSERT_EQ(spawner->curWaveIdx, 0);
  ASSERT_TRUE(clickPanelRow("下4波"));
  EXPECT_EQ(spawner->curWaveIdx, 4);
  // From index 4, nine waves on would be index 13, while the last of the ten is 9. The spawner
  // then stops instead of taking up a wave.
  ASSERT_TRUE(clickPanelRow("下9波"));
  EXPECT_TRUE(spawner->isStop);  // past the last wave
}

// The expected sums follow count * exp * (hero's expValue + shop term). Three "e2" at 2 points
// with 1.5 give 3 * 2 * 1.5 = 9, and a shop term of 0.5 makes it 3 * 2 * 2 = 12. Other movement
// types and an expRate of 0 pay nothing.
TEST_F(DevBattleRows, WaveSkipPaysTheFollowersExperience) {
  inBattleWith(config(), "");
  auto* gm = GameManager::Inst;
  gm->hero->expValue.setBaseValue(1.5f);
  // With a requirement this high no case can trigger a level-up, which would disturb the
  // differences taken from curExp.
  GameManager::maxExp = 1e9f;
  using MT = SkillStruct::MonsterMoveType;
  struct Case {
    const char* what;
    std::shared_ptr<MonsterCreaterBase::CreateItem> item;
    std::optional<float> shopExp;
    float added;
  } cases[] = {
      {"follower", order("e2", 3, MT::Follow), std::nullopt, 9},
      {"with a shop", order("e2", 3, MT::Follow), 0.5f, 12},
      {"not a follower", order("e2", 3, MT::Line), std::nullopt, 0},
      {"expRate 0", order("e0", 3, MT::Follow), std::nullopt, 0},
  };
  for (auto& c : cases) {
    BattleSeams::combat.towerShopExp = [s = c.shopExp] { return s; };
    // The skip works on the pending orders, so those of the battle or of the previous case have to
    // go first.
    gm->monCreater->createList.clear();
    gm->monCreater->createList.push_back(c.item);
    const float before = GameManager::curExp;
    DebugBattle::waveSkipWithExp(*gm, *gm->monCreater);
    EXPECT_FLOAT_EQ(GameManager::curExp - before, c.added) << c.what;
  }
  // The climbing tower's skip leaves the shop out.
  const float before = GameManager::curExp;
  DebugBattle::waveSkipWithExp(*gm, *gm->monCreater, false);
  // The last order put into the list was the "e0" one, whose expRate of 0 pays nothing.
  EXPECT_FLOAT_EQ(GameManager::curExp - before, 0);
  gm->monCreater->createList.clear();
  gm->monCreater->createList.push_back(order("e2", 1, MT::Follow));
  const float before2 = GameManager::curExp;
  DebugBattle::waveSkipWithExp(*gm, *gm->monCreater, false);
  // One "e2" is worth 1 * 2 * 1.5 = 3, the hero's factor alone.
  EXPECT_FLOAT_EQ(GameManager::curExp - before2, 3);
}

TEST_F(DevBattleRows, InfiniteHpAndTheWin) {
  inBattleWith(config(), "");
  bool won = false;
  // Stands in for the game-over screen and keeps the result it is given, so the win can be checked
  // without opening a panel.
  BattleSeams::screens.openGameOver = [&](bool success) { won = success; };
  ASSERT_TRUE(clickPanelRow("无限血量"));
  auto& hero = *GameManager::Inst->hero;
  // The value is 2 to the power of 31, which a float holds exactly, so plain equality works for
  // health and oxygen fields alike.
  EXPECT_EQ(hero.roleData->maxHp, 2147483648.0f);
  EXPECT_EQ(hero.curHp(), 2147483648.0f);
  EXPECT_EQ(hero.o2ValueMax, 2147483648.0f);
  EXPECT_EQ(hero.o2Value, 2147483648.0f);
  ASSERT_TRUE(clickPanelRow("胜利"));
  EXPECT_TRUE(won);
  EXPECT_TRUE(GameManager::Inst->isSuccess);
}

TEST_F(DevBattleRows, BossListSpawnsARowedBossAndOnlyLogsOneWithoutARow) {
  // The runner's content holds every listed boss: one loses its row here.
  auto doc = platform::codec::parseJson(config());
  doc["role_db"].erase("b_104");
  inBattleWith(platform::codec::dumpJson(doc), "");
  ASSERT_TRUE(clickPanelRow("创建boss"));
  runFrames(3);
  auto list = Director::findPanel<EditorList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(*list->allItems, (std::vector<std::string>{"1026", "b_101", "b_102", "b_103", "b_104"}));
  EXPECT_EQ(list->itemWidth, 580);
  const int before = GameManager::totalMonsterCount;
  ASSERT_TRUE(clickRow(list->scrollList, 0));
  // The boss is not expected at once: some frames pass between the choice and the count.
  runFrames(10);
  EXPECT_EQ(GameManager::totalMonsterCount, before + 1);

  ASSERT_TRUE(clickPanelRow("创建boss"));
  runFrames(3);
  // Choosing a row closes the list, so the pointer from the first round is stale and the new list
  // has to be looked up.
  list = Director::findPanel<EditorList>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(clickRow(list->scrollList, 4));
  runFrames(10);
  EXPECT_TRUE(logs.contains("can't find data in role_db by id [b_104]"));
  // Still only one more than at the start: the boss without a row in role_db is logged and adds
  // nothing to the count.
  EXPECT_EQ(GameManager::totalMonsterCount, before + 1);
}

TEST_F(DevBattleRows, FloatingButtonOpensThePanelOnATapAndOnlyMovesOnADrag) {
  inLobby();
  auto finger = Director::openPanel<DebugGoldFinger>();
  runFrames(3);
  ASSERT_TRUE(finger->isLoaded());
  EXPECT_EQ(finger->panelLayer, PANEL_LAYER::TOP);
  EXPECT_FALSE(finger->bShowMask);
  const platform::Vector2 c = UiDriver::centerOf(finger->buttonOpen);
  UiDriver::touchBegin(c.x, c.y);
  runSeconds(0.1f);
  UiDriver::touchEnd(c.x, c.y);
  runFrames(3);
  EXPECT_TRUE(Director::findPanel<DebugMain>());
  // Closed again, so that finding no panel after the drag proves the drag did not open one.
  Director::findPanel<DebugMain>()->close(true);
  runFrames(2);

  const platform::Vector2 p0 = finger->localToRoot({0, 0});
  UiDriver::touchBegin(c.x, c.y);
  // Moves in 18 steps of (3, 2), one frame each, which adds up to the (54, 36) used for the
  // release and for the expected shift.
  for (int i = 1; i <= 18; ++i) {
    UiDriver::touchMove(c.x + 3.0f * i, c.y + 2.0f * i);
    runFrames(1);
  }
  UiDriver::touchEnd(c.x + 54, c.y + 36);
  runFrames(3);
  EXPECT_FALSE(Director::findPanel<DebugMain>());
  // It followed the finger (in root points).
  const platform::Vector2 p1 = finger->localToRoot({0, 0});
  EXPECT_NEAR(p1.x - p0.x, 54, 0.01);
  EXPECT_NEAR(p1.y - p0.y, 36, 0.01);
}

}  // namespace
