// The battle's economy: experience and levels, battle-local items and their flush, the drops of
// monsters and of the map's item rings, and the potions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntityWater.h"
#include "framework/data/db.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/support/BattleRunFixture.h"

namespace {

using platform::Json;

// Fixture whose battle begins only when a test calls start(), so each test can shape the config
// first. Until then gm is null, and both monster() and drops() use it.
class BattleItems : public testing_support::BattleRunTest {
 protected:
  // Map "1" without waves, then `edit`.
  void start(const std::function<void(Json&)>& edit = nullptr) {
    startBattle(battleConfig([&](Json& d) {
      holdWaves(d);
      // The default ring items are cleared so that drops() sees only what a test causes. edit runs
      // last and may put a ring back.
      d["map_drop_item_db"] = Json::object();
      if (edit) edit(d);
    }));
    gm = GameManager::Inst;
  }
  // A standing monster of the role made by the factory (origin `from`).
  std::shared_ptr<Monster> monster(const std::string& id, MonsterCreateFrom from = MonsterCreateFrom::Wave) {
    // The new monster is read back as the last entry of monsterList, so nothing may be added
    // between the two calls.
    MonsterCreater::CreateItem item;
    item.monsterId = id;
    item.monsterType = SkillStruct::MonsterMoveType::Origin;
    item.startPos = {1, 1};
    gm->createMonster(item, from);
    return gm->monsterList->getList().back();
  }
  // Items whose autoRemove() is true are skipped even while the list still holds them. The result
  // keeps list order, so a later drop follows an earlier one.
  std::vector<std::shared_ptr<EntityDropItem>> drops(EntityDropType type) {
    std::vector<std::shared_ptr<EntityDropItem>> out;
    for (auto& d : gm->dropItemList->getList())
      if (d->type == type && !d->autoRemove()) out.push_back(d);
    return out;
  }
  GameManager* gm = nullptr;
};

// ---- experience -----------------------------------------------------------------------------------

class BattleExperience : public BattleItems {
 protected:
  // Thresholds 10, 20, 30, ...; the level-up screen opens with each offer and stays open.
  void SetUp() override {
    BattleItems::SetUp();
    start();
    BattleSeams::skills.getExpValue = [](int level) { return 10.0f * static_cast<float>(level); };
    // Making an offer also marks the screen as open, which levelUpOpen reports. A test closes the
    // screen by clearing screenOpen.
    BattleSeams::skills.alertSkillPanel = [this](int) { ++offers, screenOpen = true; };
    BattleSeams::screens.levelUpOpen = [this] { return screenOpen; };
    // Set after start(), so that nothing the start of the battle writes to these statics stays.
    GameManager::curExp = 0;
    GameManager::curExpLevel = 1;
    GameManager::maxExp = 10;
  }
  int offers = 0;
  bool screenOpen = false;
};

TEST_F(BattleExperience, TwoThresholdsAtOnceRaiseOneLevelTheNextGainAfterTheScreenClosedTheNext) {
  // 35 pays the threshold of 10 and leaves 25 at level 2. That is past 20 as well, yet one gain
  // raises one level, so the 25 stays in curExp.
  gm->addExp(35);
  EXPECT_EQ(GameManager::curExpLevel, 2);
  EXPECT_EQ(GameManager::lastExpLevel, 1);
  EXPECT_FLOAT_EQ(GameManager::curExp, 25);
  EXPECT_FLOAT_EQ(GameManager::maxExp, 20);
  EXPECT_EQ(offers, 1);
  // 26 is still past 20, but the open screen holds the level back.
  gm->addExp(1);
  EXPECT_EQ(GameManager::curExpLevel, 2);
  screenOpen = false;
  // With the screen closed, 27 pays 20 for level 3 and keeps 7.
  gm->addExp(1);
  EXPECT_EQ(GameManager::curExpLevel, 3);
  EXPECT_FLOAT_EQ(GameManager::curExp, 7);
  EXPECT_EQ(offers, 2);
}

TEST_F(BattleExperience, MaxExpMinusOneStopsLevelling) {
  // The gain exceeds -1, so a plain comparison would level up here; the value has to be read as a
  // marker for no further level.
  GameManager::maxExp = -1;
  gm->addExp(1000);
  EXPECT_EQ(GameManager::curExpLevel, 1);
  EXPECT_EQ(offers, 0);
}

TEST_F(BattleExperience, TowerDefenceNeverLevelsWithAWallAndOpensTheRoleShopOnEachGainWithoutOne) {
  int shops = 0;
  ProgressionSeams::screens.roleShop = [&] { ++shops; };
  GameManager::isTaFangMode = true;
  gm->wall = std::make_shared<EntityBuilding>();
  // 100 is far past the threshold of 10, yet with the wall standing neither a level nor a shop
  // comes.
  gm->addExp(100);
  EXPECT_EQ(GameManager::curExpLevel, 1);
  EXPECT_EQ(shops, 0);
  gm->wall.reset();
  gm->addExp(1);
  gm->addExp(1);
  EXPECT_EQ(shops, 2);
  EXPECT_EQ(GameManager::curExpLevel, 1);
  // Once the hero changed role it levels like everywhere else.
  gm->hero->changedRole = true;
  // One point is enough because the earlier gains stayed in curExp; from zero it would miss the
  // threshold of 10.
  gm->addExp(1);
  EXPECT_EQ(GameManager::curExpLevel, 2);
  EXPECT_EQ(shops, 2);
  // The mode is static and outlives this battle, so it is switched off for the tests that follow.
  GameManager::isTaFangMode = false;
}

TEST_F(BattleExperience, ItemsCostsAndTheUpgradeCost) {
  // A cost of zero succeeds even for an item not held.
  EXPECT_TRUE(gm->costItem("x", 0));
  EXPECT_FALSE(gm->costItem("x", 1));
  // Adding zero must not leave an entry with count 0 behind.
  gm->addItem("x", 0);
  EXPECT_EQ(gm->item_date.count("x"), 0u);
  gm->addItem("x", 2);
  // A cost that cannot be met takes nothing: both items are still there after asking for three.
  EXPECT_FALSE(gm->costItem("x", 3));
  EXPECT_EQ(gm->getItemCount("x"), 2);
  EXPECT_TRUE(gm->costItem("x", 2));
  EXPECT_EQ(gm->getItemCount("x"), 0);
  // Experience 5 and two of "x": enough only once both are held.
  db_d::building_up_db up;
  up.costExp = 5;
  up.costItem1 = {"x", "2"};
  GameManager::curExp = 6;
  EXPECT_FALSE(gm->enoughLvup(up, false));
  gm->addItem("x", 2);
  // Both parts are paid together: 6 - 5 leaves 1 experience and 2 - 2 leaves no "x". The same
  // upgrade then fails, as does a null row.
  EXPECT_TRUE(gm->costLvup(&up));
  EXPECT_FLOAT_EQ(GameManager::curExp, 1);
  EXPECT_EQ(gm->getItemCount("x"), 0);
  EXPECT_FALSE(gm->costLvup(&up));
  EXPECT_FALSE(gm->costLvup(nullptr));
  EXPECT_FALSE(GameManager::costExp(5));
}

TEST_F(BattleExperience, ChangesAreAnnouncedAtMostFiveTimesASecond) {
  std::vector<float> at;
  BattleSeams::screens.confuseClickTryAlert = [&] { at.push_back(GameManager::gameTime); };
  // 120 frames of 1/60 second make two seconds with a change in each frame. At 0.2 seconds apart
  // that is about ten calls, and 9 leaves room at the edges.
  for (int i = 0; i < 120; ++i) {
    gm->addItem("x", 1);
    runFrames(1);
  }
  // Stops the test when calls are missing, since the loop below would pass on an empty list.
  ASSERT_GE(at.size(), 9u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.2f - 1e-4f) << i;
  // The last change is announced once; then nothing changes and nothing is announced.
  runSeconds(0.25f);
  const size_t before = at.size();
  runSeconds(1);
  EXPECT_EQ(at.size(), before);
}

// ---- drops and potions ----------------------------------------------------------------------------

using DropsAndPotions = BattleItems;

TEST_F(DropsAndPotions, ARingOfFivePutsOneItemInEachOfFiveSectorsAndRefillsAnEmptiedOne) {
  start([](Json& d) {
    // Only range1 holds a pair of radii, 2 and 4. The five items expected in total mean that
    // count2's 4 adds none while range2 has a single number.
    d["map_drop_item_db"]["1"] = Json::array({{{"id", "1"}, {"idx", 0}, {"itemId", "2"}, {"eachCount", 3}, {"range1", {2, 4}},
                                              {"range2", {1}}, {"range3", Json::array()}, {"count1", 5}, {"count2", 4}, {"count3", 0}}});
  });
  auto items = drops(EntityDropType::CustomItem);
  ASSERT_EQ(items.size(), 5u);
  std::set<int> sectors;
  for (auto& it : items) {
    EXPECT_EQ(it->itemId, "2");
    EXPECT_FLOAT_EQ(it->count, 3);
    EXPECT_EQ(it->customIntValue1, 0);
    EXPECT_EQ(it->customIntValue2, 0);
    sectors.insert(it->customIntValue3);
    const platform::Vector2 p = it->position();
    EXPECT_GE(p.magnitude(), 2 - 1e-4f);
    EXPECT_LE(p.magnitude(), 4 + 1e-4f);
    // atan2 gives -pi to pi, so negative angles are shifted into 0 to 2 pi. A sector spans
    // 0.7853982, an eighth of a turn: (-3, -1) lies at about 3.46, and 3.46 / 0.785 gives sector
    // 4.
    float angle = std::atan2(p.y, p.x);
    if (angle < 0) angle += 2 * 3.14159265f;
    EXPECT_EQ(static_cast<int>(angle / 0.7853982f), it->customIntValue3);
  }
  EXPECT_EQ(sectors.size(), 5u);
  // One picked up: the next refresh puts one new item in a sector holding none.
  items[0]->dead();
  runFrames(1);
  gm->refreshMapDropItem();
  auto after = drops(EntityDropType::CustomItem);
  ASSERT_EQ(after.size(), 5u);
  std::set<int> now;
  for (auto& it : after) now.insert(it->customIntValue3);
  EXPECT_EQ(now.size(), 5u);
  // Three of the eight sectors are still empty, but the ring already holds its count1 of five, so
  // this refresh adds nothing.
  gm->refreshMapDropItem();
  EXPECT_EQ(drops(EntityDropType::CustomItem).size(), 5u);
}

TEST_F(DropsAndPotions, WithMoreThan600DropsExpWaitsAndComesBackAsOneRedGemNearTheHero) {
  start();
  // The counter is set by hand in place of making 601 items.
  GameManager::totalDropItemCount = 601;
  monster("1001")->dead();
  EXPECT_FLOAT_EQ(GameManager::savedExp, 1);
  EXPECT_TRUE(drops(EntityDropType::Exp).empty());
  GameManager::totalDropItemCount = 0;
  // The monster starts at (1, 1), about 2.24 from this hero position, so a gem left at the monster
  // would fail the lower bound of 2.5.
  gm->hero->setPosition({2, -1});
  monster("1001")->dead();
  auto gems = drops(EntityDropType::Exp);
  ASSERT_EQ(gems.size(), 1u);
  // The saved 1 and this kill's own 1 come out together.
  EXPECT_FLOAT_EQ(gems[0]->count, 2);
  EXPECT_EQ(gems[0]->poolKey, "Assets/Game/res/prefab/ExpRed.prefab");
  const float d = platform::Vector2::distance(gems[0]->position(), {2, -1});
  EXPECT_GE(d, 2.5f - 1e-4f);
  EXPECT_LE(d, 4 + 1e-4f);
  EXPECT_FLOAT_EQ(GameManager::savedExp, 0);
  // The next gem is an ordinary one at the monster.
  monster("1001")->dead();
  gems = drops(EntityDropType::Exp);
  ASSERT_EQ(gems.size(), 2u);
  EXPECT_EQ(gems[1]->poolKey, "Assets/Game/res/prefab/Exp1.prefab");
}

TEST_F(DropsAndPotions, LootWeightsAllZeroDropNothingAndCoinsFollowTheWeights) {
  start([](Json& d) {
    // Both crates share one row without experience and differ only in id and coinWeight. Assigning
    // the row into the config copies it, so the later edits leave the first crate unchanged.
    Json row = d["role_db"]["1001"];
    row["type"] = 1;
    row["expRate"] = 0;
    row["coin"] = 4;
    for (const char* w : {"coinWeight", "hpWeight", "pickupWeight", "fireWeaponWeight"}) row[w] = 0;
    row["id"] = "empty_crate";
    d["role_db"]["empty_crate"] = row;
    row["id"] = "coin_crate";
    row["coinWeight"] = 10;
    d["role_db"]["coin_crate"] = row;
  });
  // Killed twenty times, since a drop picked by weight could be missing from a single kill by
  // chance.
  for (int i = 0; i < 20; ++i) monster("empty_crate")->dead();
  EXPECT_EQ(gm->dropItemList->Count(), 0);
  // coinWeight is the only one of the four weights above zero, so a coin is certain; its count is
  // 4 * 1.5 = 6.
  GameManager::coinAdd = 1.5f;
  monster("coin_crate")->dead();
  auto coins = drops(EntityDropType::Coin);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_FLOAT_EQ(coins[0]->count, 6);
  GameManager::coinAdd = 1;
}

TEST_F(DropsAndPotions, OwnerWaveMonstersDropOnlyWithBDropExp) {
  start([](Json& d) {
    // The two rows differ only in id and bDropExp, so the flag alone explains the gem.
    Json row = d["role_db"]["1001"];
    row["id"] = "generous";
    row["bDropExp"] = true;
    d["role_db"]["generous"] = row;
  });
  monster("1001", MonsterCreateFrom::MonsterWave)->dead();
  EXPECT_EQ(gm->dropItemList->Count(), 0);
  monster("generous", MonsterCreateFrom::MonsterWave)->dead();
  EXPECT_EQ(drops(EntityDropType::Exp).size(), 1u);
}

TEST_F(DropsAndPotions, PotionsRestartHealOrAreUnknown) {
  start([](Json& d) {
    d["water_db"]["3"] = {{"id", "3"}, {"name", ""}, {"desc", ""}, {"icon", ""}, {"price", 0}, {"time", 10}, {"param", 2}};
    d["water_db"]["6"] = {{"id", "6"}, {"name", ""}, {"desc", ""}, {"icon", ""}, {"price", 0}, {"time", 0}, {"param", 30}};
  });
  const float speed = gm->hero->moveSpeed.value();
  gm->addWater("3");
  EXPECT_FLOAT_EQ(gm->hero->moveSpeed.value(), speed + 2);
  // 10 - 6 leaves 4 seconds. The second potion sets the same entry back to 10 instead of adding
  // another or reaching 14.
  gm->updateWater(6);
  gm->addWater("3");
  ASSERT_EQ(gm->waterList.size(), 1u);
  EXPECT_FLOAT_EQ(gm->waterList[0]->leftDeltaTime, 10);
  gm->updateWater(9);
  EXPECT_EQ(gm->waterList.size(), 1u);
  // The potion goes when exactly zero is left. The speed is back at its base, so the second dose
  // left no bonus behind.
  gm->updateWater(1);
  EXPECT_TRUE(gm->waterList.empty());
  EXPECT_FLOAT_EQ(gm->hero->moveSpeed.value(), speed);
  // "6" heals at once and leaves no potion.
  gm->hero->setCurHp(20);
  // The param of 30 takes 20 to 50.
  gm->addWater("6");
  EXPECT_FLOAT_EQ(gm->hero->curHp(), 50);
  EXPECT_TRUE(gm->waterList.empty());
  gm->addWater("9");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "尚未实现药水:9"));
  EXPECT_TRUE(gm->waterList.empty());
}

TEST_F(DropsAndPotions, ATypePastNineIsRefusedWithItsName) {
  start();
  // The cast gives a value outside the handled types: the caller gets null and the log carries the
  // number.
  EXPECT_EQ(gm->createItem(static_cast<EntityDropType>(10), 0), nullptr);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "createItem: unkown type:10"));
}

}  // namespace
