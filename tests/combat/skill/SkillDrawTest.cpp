// The random offers: the twelve filters, the caps on weapons and item groups, weights, supers and
// their group mates, the choice between upgrades of owned groups and new groups, and the level-up
// offer that opens the level-up screen.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/BattleSeams.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityDropItem.h"
#include "progression/maps/mgrMap.h"
#include "tests/combat/skill/SkillFixture.h"

namespace {

using SkillDraw = skill_test::SkillTest;

// Group 1 is a weapon line of two levels (a1, a1up); a2 a one-level line; g7 an item; i1 to i6
// items of their own groups; each other skill shows one filter.
const char* kFilterDoc = R"([
  {"id": "a1", "group": 1},
  {"id": "a1up", "group": 1, "includeSkill": ["a1"]},
  {"id": "a2", "group": 2},
  {"id": "g7", "group": 7, "type": 1},
  {"id": "i1", "group": 51, "type": 1}, {"id": "i2", "group": 52, "type": 1}, {"id": "i3", "group": 53, "type": 1},
  {"id": "i4", "group": 54, "type": 1}, {"id": "i5", "group": 55, "type": 1},
  {"id": "np", "group": 30, "type": 2},
  {"id": "lk", "group": 31, "type": 1},
  {"id": "inc", "group": 32, "type": 1, "includeSkill": ["a1", "a2"]},
  {"id": "incAll", "group": 33, "type": 1, "includeSkill": ["a1", "a2"], "isIncludeAllSkill": true},
  {"id": "exc", "group": 34, "type": 1, "excludeSkill": ["a1"]},
  {"id": "incW", "group": 35, "type": 1, "includeWeapon": ["w1"]},
  {"id": "excW", "group": 36, "type": 1, "excludeWeapon": ["w1"]},
  {"id": "incG", "group": 37, "type": 1, "includeGroup": 7},
  {"id": "rep", "group": 38, "type": 1, "bRepeat": true},
  {"id": "tw", "group": 39, "type": 1, "includeTower": ["t1"]},
  {"id": "wpn", "group": 40},
  {"id": "itm", "group": 41, "type": 1}
])";

// Each case draws from one shared catalogue and checks just the ids it lists. An id that is not
// listed may go either way, so a new filter needs its own entry here to be covered.
TEST_F(SkillDraw, TheTwelveFilters) {
  struct Case {
    const char* name;
    std::string map;
    std::function<void(SkillDraw&)> prepare;
    std::map<std::string, bool> offered;
  };
  // The returned closure copies ids, because the parameter is gone by the time the case runs.
  auto owning = [](std::vector<std::string> ids) { return [ids](SkillDraw& t) { t.own(ids); }; };
  // The second member is the map id, and a null prepare means a bare hero. Filter 10 counts
  // levels: owning a2 fills group 2 (1 of 1), so rep is offered, while a1 leaves group 1 at 1 of 2
  // and holds rep back, except on map 3. Under filter 11, g7 and i1 to i5 make six item groups,
  // which shuts out itm and lk but not the repeatable rep.
  const std::vector<Case> cases = {
      {"1 never drawn: type 2", "1", nullptr, {{"np", false}, {"a1", true}}},
      {"2 locked", "1", [](SkillDraw&) { mgrSkill::skillLockState = {{"lk", true}, {"g7", false}}; },
       {{"lk", false}, {"g7", true}}},
      {"3 includeSkill: none owned", "1", nullptr, {{"inc", false}, {"incAll", false}, {"a1up", false}}},
      {"3 includeSkill: one of them", "1", owning({"a2"}), {{"inc", true}, {"incAll", false}}},
      {"3 includeSkill: all of them", "1", owning({"a1", "a2"}), {{"inc", true}, {"incAll", true}, {"a1up", true}}},
      {"4 excludeSkill", "1", owning({"a1"}), {{"exc", false}}},
      {"4 excludeSkill: not owned", "1", nullptr, {{"exc", true}}},
      {"5, 6 weapons: none carried", "1", nullptr, {{"incW", false}, {"excW", true}}},
      {"5, 6 weapons: w1 carried", "1", [](SkillDraw& t) { t.carry({"w1"}); }, {{"incW", true}, {"excW", false}}},
      {"7 includeGroup", "1", nullptr, {{"incG", false}}},
      {"7 includeGroup: owned", "1", owning({"g7"}), {{"incG", true}}},
      {"8 owned ids", "1", owning({"a1", "g7"}), {{"a1", false}, {"g7", false}, {"a1up", true}}},
      {"9 six weapons: no new weapon line, upgrades stay", "1",
       [](SkillDraw& t) {
         // Owning a1 makes group 1 an owned line, so a1up passes the weapon cap. The lines of a2
         // and wpn would be new and are refused, and itm is an item, which this cap does not
         // touch.
         t.own({"a1"});
         t.carry({"x1", "x2", "x3", "x4", "x5", "x6"});
       },
       {{"wpn", false}, {"a2", false}, {"a1up", true}, {"itm", true}}},
      {"10 repeatable: every owned group full", "1", owning({"a2"}), {{"rep", true}}},
      {"10 repeatable: a group below its maximum", "1", owning({"a1"}), {{"rep", false}}},
      {"10 repeatable: climbing tower", "3", owning({"a1"}), {{"rep", true}}},
      {"11 six item groups: no new item group", "1", owning({"g7", "i1", "i2", "i3", "i4", "i5"}),
       {{"itm", false}, {"lk", false}, {"rep", true}, {"wpn", true}}},
      {"11 five item groups", "1", owning({"i1", "i2", "i3", "i4", "i5"}), {{"itm", true}}},
      {"12 tower skill outside the dead variant", "4", [](SkillDraw&) { mgrMap::selectTowerIds = {"t1"}; },
       {{"tw", false}}},
      {"12 tower skill, its tower not selected", "5", [](SkillDraw&) { mgrMap::selectTowerIds = {"t2"}; },
       {{"tw", false}}},
      {"12 tower skill, its tower selected", "5", [](SkillDraw&) { mgrMap::selectTowerIds = {"t2", "t1"}; },
       {{"tw", true}}},
  };
  start(kFilterDoc);
  for (const auto& c : cases) {
    // The hero and the static state carry over from case to case, so everything a prepare can
    // change is emptied first.
    hero->skillList.clear();
    hero->weaponList.clear();
    mgrSkill::skillLockState.clear();
    mgrMap::selectTowerIds.clear();
    // The map must be set before the reset, which picks the battle's skills for the current map.
    // The prepare comes last and so acts on a clean battle.
    GameManager::setMapId(c.map);
    mgrSkill::resetGameState();
    // Calling an empty std::function would throw, hence the test for it.
    if (c.prepare) c.prepare(*this);
    // The draw asks for far more skills than exist, so it returns all that pass the filters and
    // the outcome does not depend on chance.
    const auto got = offerable();
    for (const auto& [id, expected] : c.offered) EXPECT_EQ(got.count(id) == 1, expected) << c.name << ": " << id;
  }
}

TEST_F(SkillDraw, WeightsAtOrBelowZeroAreNeverDrawnAndSupersAreUniform) {
  start(R"([
    {"id": "w0", "group": 1, "weight": 0}, {"id": "wm", "group": 2, "weight": 5}, {"id": "wk", "group": 3, "weight": 5},
    {"id": "sp1", "group": 60, "bSuper": true, "weight": 1}, {"id": "sp2", "group": 61, "bSuper": true, "weight": 100},
    {"id": "sp3", "group": 62, "bSuper": true, "weight": 0}
  ])");
  // Changes to one skill add up: wm ends at 5 - 3 - 2 = 0 and drops out, while wk keeps 5 - 4 = 1
  // and is still drawn.
  mgrSkill::addModify("wm", -3);
  mgrSkill::addModify("wm", -2);
  mgrSkill::addModify("wk", -4);
  EXPECT_EQ(offerable(), (std::set<std::string>{"wk"}));

  // One super slot and no ordinary skills: each super has a group of its own, so a draw yields one
  // id. Equal chances give about 1000 of 3000 each, whatever the weights 1, 100 and 0 say.
  std::map<std::string, int> counts;
  for (int i = 0; i < 3000; ++i)
    for (const auto& id : ids(mgrSkill::randomSkills(0, 1, false))) ++counts[id];
  // The loop below sees only ids that were drawn, so this count is what proves that sp3, of weight
  // 0, turns up too.
  EXPECT_EQ(counts.size(), 3u);
  for (const auto& [id, n] : counts) EXPECT_NEAR(n, 1000, 100) << id;
}

TEST_F(SkillDraw, ASuperBringsItsGroupMatesFirst) {
  start(R"([
    {"id": "a1", "group": 1}, {"id": "a2", "group": 2}, {"id": "a3", "group": 3},
    {"id": "sA", "group": 70, "bSuper": true}, {"id": "sB", "group": 70, "bSuper": true},
    {"id": "sC", "group": 70, "bSuper": true}
  ])");
  // Which super is drawn first is random. Repeating the draw shows that any of the three brings
  // the other two along.
  for (int i = 0; i < 20; ++i) {
    auto one = ids(mgrSkill::randomSkills(1, 1, true));
    // The mates are not cut to the requested count: asking for 1 returns all 3.
    ASSERT_EQ(one.size(), 3u) << "count 1 adds nothing after the supers";
    EXPECT_EQ(std::set<std::string>(one.begin(), one.end()), (std::set<std::string>{"sA", "sB", "sC"}));
    auto five = ids(mgrSkill::randomSkills(5, 1, true));
    // Five is made of the three supers and two of the three ordinary skills.
    ASSERT_EQ(five.size(), 5u);
    // Sets are compared because the order among the supers is not fixed, only that they fill the
    // first three places.
    EXPECT_EQ(std::set<std::string>(five.begin(), five.begin() + 3), (std::set<std::string>{"sA", "sB", "sC"}));
  }
  // Supers come only through their slots; six weapons do not keep them out.
  carry({"x1", "x2", "x3", "x4", "x5", "x6"});
  // The six carried weapons rule out a1, a2 and a3, which would be new weapon lines. With no super
  // slot nothing is left, and with one slot the whole group 70 still comes.
  EXPECT_EQ(ids(mgrSkill::randomSkills(5, 0, false)).size(), 0u);
  EXPECT_EQ(ids(mgrSkill::randomSkills(5, 1, false)).size(), 3u);
}

TEST_F(SkillDraw, UpgradesOfOwnedGroupsByChanceAtLevelUpAndAlwaysInAChest) {
  start(R"([{"id": "a1", "group": 1}, {"id": "a1up", "group": 1}, {"id": "n1", "group": 2}])");
  own({"a1"});
  // Counts how often a1up, the upgrade of the owned group, wins over n1. Drawing does not give the
  // hero anything, so every round starts from the same two candidates. Indexing [0] relies on the
  // draw never being empty here.
  auto upgrades = [](bool isBox) {
    int old = 0;
    for (int i = 0; i < 10000; ++i) old += mgrSkill::randomSkills(1, 0, isBox)[0]->id == "a1up";
    return old;
  };
  // Luck 1: rate - 1 with rate 1.2 after an odd level, 1.5 after an even one.
  GameManager::lastExpLevel = 1;
  // The chance is 1.2 - 1 = 0.2, or 2000 of 10000. The standard deviation is 40, so the margin of
  // 150 seldom fails by bad luck.
  EXPECT_NEAR(upgrades(false), 2000, 150);
  GameManager::lastExpLevel = 2;
  // Here 1.5 - 1 = 0.5 gives 5000, with a deviation of 50.
  EXPECT_NEAR(upgrades(false), 5000, 200);
  EXPECT_EQ(upgrades(true), 10000);
  // The luck stays 0 for the last draw as well. That draw still returns a1up after n1, so the
  // chance only decides which list is tried, and an exhausted new list falls back on the old one.
  hero->luckValue = 0;
  EXPECT_EQ(upgrades(false), 0) << "no luck never takes the old list";
  // Both lists are emptied before the draw stops.
  EXPECT_EQ(ids(mgrSkill::randomSkills(9, 0, false)).size(), 2u);
}

TEST_F(SkillDraw, TheLevelUpOfferAsksForThreeOrByLuckFour) {
  start(R"([{"id": "a", "group": 1}, {"id": "b", "group": 2}, {"id": "c", "group": 3}, {"id": "d", "group": 4},
            {"id": "e", "group": 5}])");
  std::vector<std::vector<std::string>> opened;
  // The hook refers to a local vector, so it may be called only while this test runs.
  mgrSkill::screens.openLevelUp = [&](const std::vector<std::string>& skillIds) { opened.push_back(skillIds); };
  // The argument -1 leaves the number of skills to the manager, and with the hero's starting luck
  // that is 3 each time.
  for (int i = 0; i < 50; ++i) mgrSkill::alertSkillPanel(-1);
  ASSERT_EQ(opened.size(), 50u);
  for (const auto& o : opened) EXPECT_EQ(o.size(), 3u);
  opened.clear();
  hero->luckValue = 2;  // 4 with chance 1 - 1/2
  // About 500 of 1000 offers should have four skills. The deviation is near 16, so 80 is a wide
  // margin.
  int fours = 0;
  for (int i = 0; i < 1000; ++i) mgrSkill::alertSkillPanel(-1);
  for (const auto& o : opened) fours += o.size() == 4;
  EXPECT_NEAR(fours, 500, 80);
  opened.clear();
  // An explicit count is taken as it is: luck is still 2, yet no extra skill is added.
  mgrSkill::alertSkillPanel(2);
  EXPECT_EQ(opened.at(0).size(), 2u);
}

TEST_F(SkillDraw, NothingToOfferOpensNothing) {
  start(R"([{"id": "a", "group": 1}])");
  // The only skill is already owned, so the filters leave nothing to draw.
  own({"a"});
  int opened = 0;
  mgrSkill::screens.openLevelUp = [&](const std::vector<std::string>&) { ++opened; };
  mgrSkill::alertSkillPanel(-1);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "----- 没有技能可随"));
}

TEST_F(SkillDraw, DiagnosticLinesTellWhyAndWhatWasOffered) {
  // Weight 3 and the name key on a1up make its entry in the log differ from that of n1, which has
  // no name and the default weight 1.
  start(R"([{"id": "a1", "group": 1}, {"id": "a1up", "group": 1, "name": "n_s1", "weight": 3}, {"id": "n1", "group": 2}])");
  own({"a1"});
  mgrSkill::randomSkills(1, 0, false);
  // The same draw runs twice, so the flag alone accounts for the lines that appear afterwards.
  EXPECT_FALSE(logs.contains("old:"));
  mgrSkill::debug_random_skill_info = true;
  mgrSkill::randomSkills(1, 0, false);
  for (const char* line : {"导致不满级的技能[a1] 组[1] 当前等级[1] 最大等级[2]", "可获取武器True", "是否满级False",
                           "可获取物品True", "超武:0/0", "old:1一号, 3, ", "new:1, 1, "})
    EXPECT_TRUE(logs.contains(line)) << line;
}

TEST_F(SkillDraw, TheShopOfferAndTheDeveloperList) {
  // The document puts b before a, so the developer list below can show that it sorts by id.
  start(R"([{"id": "b", "group": 2, "name": "n_s1"}, {"id": "a", "group": 1}, {"id": "c", "group": 3},
            {"id": "d", "group": 4}, {"id": "e", "group": 5}, {"id": "f", "group": 6}, {"id": "g", "group": 7},
            {"id": "h", "group": 8}, {"id": "i", "group": 9}, {"id": "j", "group": 10}])");
  int shops = 0;
  mgrSkill::screens.openShop = [&] { ++shops; };
  mgrSkill::alertSkillShopPanel();
  EXPECT_EQ(shops, 1);
  // Both lists are dereferenced below, so the test stops here if either is unset.
  ASSERT_TRUE(mgrSkill::shopSkillList && mgrSkill::shopWaterList);
  EXPECT_EQ(mgrSkill::shopSkillList->size(), 7u) << "shop_item_count without a shop tower";
  std::vector<std::string> waters;
  for (const auto& w : *mgrSkill::shopWaterList) waters.push_back(w->id);
  EXPECT_EQ(waters, (std::vector<std::string>{"w1", "w2", "w3"}));
  // This is a copy, since a reference would follow the list through a redraw and the comparison
  // would always hold.
  auto offer = *mgrSkill::shopSkillList;
  mgrSkill::alertSkillShopPanel();
  EXPECT_EQ(*mgrSkill::shopSkillList, offer) << "the offer stays until drawn again";
  // The extra count takes effect at the next draw: 7 + 2 = 9, which the ten skills can fill.
  mgrSkill::screens.shopTowerSkillCount = [] { return 2; };
  mgrSkill::randomShopSkills();
  EXPECT_EQ(mgrSkill::shopSkillList->size(), 9u);

  std::vector<std::string> texts;
  std::function<void(int)> select;
  // The selection callback is moved out so that the test can play the player's choice after the
  // panel call has returned.
  mgrSkill::screens.openDeveloperList = [&](const std::vector<std::string>& t, int width, std::function<void(int)> onSelect,
                                            std::function<void()>) {
    texts = t;
    EXPECT_EQ(width, 250);
    select = std::move(onSelect);
  };
  mgrSkill::alertAllSkillPanel();
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], "a-");
  EXPECT_EQ(texts[1], "b-一号");
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::debug);
  // The index refers to the sorted texts, so 1 means b although b is first in the document.
  // Choosing also lifts the debug pause.
  select(1);
  EXPECT_TRUE(hero->containsSkill("b"));
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::debug);
}

// The composition fills the battle's skill hooks with the offers.
TEST_F(SkillDraw, TheBattleReachesTheOffersThroughItsSeams) {
  start(R"([{"id": "a", "group": 1}, {"id": "b", "group": 2}, {"id": "c", "group": 3}])");
  int levelUps = 0, chests = 0, shops = 0;
  mgrSkill::screens.openLevelUp = [&](const std::vector<std::string>&) { ++levelUps; };
  mgrSkill::screens.openChest = [&](const mgrSkill::SkillList&) { ++chests; };
  mgrSkill::screens.openShop = [&] { ++shops; };
  // The calls go through the seams only, while the counters hang on the manager's screens, so a
  // count shows that the two are joined.
  BattleSeams::alertSkillPanel(-1);
  BattleSeams::alertBox(static_cast<int>(EntityDropType::Box2));
  BattleSeams::randomShopSkills();
  BattleSeams::alertSkillShopPanel();
  const int box = BattleSeams::dropBox();
  // One opening of each kind also shows that drawing the shop offer and choosing a box open no
  // screen themselves.
  EXPECT_EQ(std::make_tuple(levelUps, chests, shops), std::make_tuple(1, 1, 1));
  EXPECT_TRUE(mgrSkill::shopSkillList.has_value());
  EXPECT_GE(box, static_cast<int>(EntityDropType::Box1));
  EXPECT_TRUE(logs.contains("幸运值:1.00 "));
  using Call = BattleSeams::Call;
  // These are the five seams called above. A count of zero means that each call reached its hook.
  for (Call c : {Call::SkillAlertSkillPanel, Call::SkillAlertBox, Call::SkillDropBox, Call::SkillRandomShopSkills,
                 Call::SkillAlertSkillShopPanel})
    EXPECT_EQ(BattleSeams::calls(c), 0) << "no hook left unfilled";
}

}  // namespace
