// The dead variant's custom towers (bought levels and evolution, the attack look, removal after
// destruction) and its core (monsters that reach it, the lost battle, the one core).
#include <gtest/gtest.h>

#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntitySkill.h"
#include "combat/tower/TowerKinds.h"
#include "framework/core/MSG.h"
#include "progression/maps/mgrTower.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/battle/entity/BuildingFixture.h"
#include "tests/support/MessageLog.h"

namespace {

using building_test::BuildingTest;

// startCore() has to run before anything is built, because the ids and hp values the cases use
// come from the data it edits. After that a case works on the tower or core that build returns and
// moves time on with runFrames, where 60 frames make one second.
class CustomTowersAndCore : public BuildingTest {
 protected:
  // Plus: a custom tower "cp" on the plain view (no "atk"), the core "core" at hp 5, and tower
  // levels and evolutions of "c1".
  void startCore() {
    // Rows are copied by value before the id is changed, so "cp" gets the data of "c1" apart from
    // its id and view, and "c1" itself stays as it was.
    startBuildings([](platform::Json& d) {
      platform::Json row = d["role_db"]["c1"];
      row["id"] = "cp";
      row["prefab"] = building_test::kPlainView;
      d["role_db"]["cp"] = row;
      platform::Json up = d["building_up_db"]["c1"];
      up[0]["id"] = "cp";
      d["building_up_db"]["cp"] = up;
      d["building_up_db"]["core"][0]["hp"] = 5;
      // A different skill for each level lets the skill list show which levels were counted and in
      // what order.
      d["tower_up_db"]["c1"] = platform::Json::array(
          {{{"id", "c1"}, {"idx", 0}, {"desc", ""}, {"price", 1}, {"cost", 1}, {"skillId", "2001"}},
           {{"id", "c1"}, {"idx", 1}, {"desc", ""}, {"price", 1}, {"cost", 1}, {"skillId", "2002"}},
           {{"id", "c1"}, {"idx", 2}, {"desc", ""}, {"price", 1}, {"cost", 1}, {"skillId", "2004"}}});
      d["tower_evo_db"]["c1"] = {{"id", "c1"}, {"questId", ""}, {"evolutions", {"9001", "2003"}}};
    });
  }
  std::shared_ptr<TowerDeadBase> core(const std::string& id = "core", platform::Vector2 at = {0, -4}) {
    return build<TowerDeadBase>(id, at);
  }
  // Compares addresses, so it can also be asked about a disposed building that the test still
  // holds.
  bool listed(const EntityBuilding* b) const {
    return std::any_of(gm->buildingList.begin(), gm->buildingList.end(), [&](auto& x) { return x.get() == b; });
  }
};

TEST_F(CustomTowersAndCore, EveryMonsterThatReachesTheCoreCostsOneHpAndDies) {
  startCore();
  auto c = core();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(TowerDeadBase::Inst, c.get());
  EXPECT_FLOAT_EQ(c->roleData->maxHp, 5);
  std::vector<std::shared_ptr<Monster>> ms;
  for (int i = 0; i < 3; ++i) {
    ms.push_back(enemy({0.1f * static_cast<float>(i), -3}));
    touch(*c, *ms.back());
  }
  // One frame settles all three contacts: 5 - 3 = 2. The second frame below shows that the dead
  // monsters have left the collision map and cost no more hp.
  runFrames(1);
  EXPECT_FLOAT_EQ(c->curHp(), 2) << "1 each, whatever their attack";
  for (auto& m : ms) EXPECT_TRUE(m->isDead);
  runFrames(1);
  EXPECT_TRUE(c->collisionMap.empty());
  EXPECT_FLOAT_EQ(c->curHp(), 2);
}

TEST_F(CustomTowersAndCore, TheCoreIsFullAtExactlyItsMaximum) {
  startCore();
  auto c = core();
  EXPECT_TRUE(c->isFullHp());
  EXPECT_TRUE(ProgressionSeams::deadBaseFullHp());
  // Only a thousandth below 5, so a check with a looser tolerance would fail here.
  c->setCurHp(4.999f);
  EXPECT_FALSE(c->isFullHp());
  EXPECT_FALSE(ProgressionSeams::deadBaseFullHp());
  EXPECT_EQ(BattleSeams::towerDeadBase(), c.get());
}

TEST_F(CustomTowersAndCore, TheCoresFallLosesTheBattleOnceHalfASecondLater) {
  startCore();
  int ends = 0;
  // A win would add 100 and a revive offer 1, so a total of exactly 1 rules out a win as well as a
  // second screen.
  BattleSeams::screens.openGameOver = [&](bool success) { ends += success ? 100 : 1; };
  BattleSeams::screens.openRevive = [&] { ++ends; };
  auto c = core();
  c->hurt(100, 1, 0);
  ASSERT_EQ(c->fsm.getState(), EntityBuilding::BuildingState::Dead);
  // 29 frames are about 0.483 s, just short of the half second, and two more make about 0.517 s.
  // The further 60 show that the ending isn't repeated while the core stays dead.
  runFrames(29);
  EXPECT_EQ(ends, 0);
  runFrames(2);
  EXPECT_EQ(ends, 1);
  runFrames(60);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(listed(c.get())) << "the core is never removed by itself";
}

TEST_F(CustomTowersAndCore, AHurtCoreShakesAndWarnsOncePerHurtTime) {
  startCore();
  auto c = core();
  testing_support::MessageLog warn({MSG::ARROW_WARNING});
  // Both hits fall within one hurt time, so they give a single warning. Messages wait in a queue
  // until Update, which is why it runs before each count.
  c->hurt(1, 1, 0);
  c->hurt(1, 1, 0);
  QFEventDispatcher::Update();
  EXPECT_EQ(warn.count(MSG::ARROW_WARNING), 1);
  runFrames(18);  // past 0.3 s
  c->hurt(1, 1, 0);
  QFEventDispatcher::Update();
  EXPECT_EQ(warn.count(MSG::ARROW_WARNING), 2);
}

TEST_F(CustomTowersAndCore, ASecondCoreReplacesTheFirstAndOutlivesItsDisposal) {
  startCore();
  testing_support::MessageLog arrows({MSG::ADD_ARROW_ITEM});
  auto first = core();
  // Drops what the first core logged, so the error found below must come from the second.
  logs.clear();
  auto second = core("core2", {3, -4});
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, TowerDeadBase::kDuplicateCore));
  EXPECT_EQ(TowerDeadBase::Inst, second.get());
  EXPECT_TRUE(second->alwaysShowArrowInUi);
  QFEventDispatcher::Update();
  EXPECT_EQ(arrows.count(MSG::ADD_ARROW_ITEM), 2);
  // Mended: removing the replaced core leaves the newer one as the battle's core.
  gm->removeTower(*first);
  EXPECT_EQ(TowerDeadBase::Inst, second.get());
  gm->removeTower(*second);
  EXPECT_EQ(TowerDeadBase::Inst, nullptr);
  // 1 x 2 from (x - 0.5, y - 0.5).
  EXPECT_FLOAT_EQ(second->outBound.x, 2.5f);
  // The test's own pointer keeps the removed core readable: 3 - 0.5 = 2.5 and -4 - 0.5 = -4.5.
  EXPECT_FLOAT_EQ(second->outBound.y, -4.5f);
  EXPECT_FLOAT_EQ(second->outBound.height, 2);
}

TEST_F(CustomTowersAndCore, ADestroyedCustomTowerGoesHalfASecondLaterEvenWhenHitAgain) {
  startCore();
  auto t = build<TowerCustom>("c1", {2, 2});
  ASSERT_NE(t, nullptr);
  t->hurt(100, 1, 0);
  EXPECT_FLOAT_EQ(t->deadTime, 0.5f);
  // 0.25 s pass and 0.25 s are left; a restart by the second hit would put deadTime back to 0.5.
  // After 28 frames in all (0.467 s) the tower is still listed, after 31 (0.517 s) it isn't.
  runFrames(15);
  t->hurt(100, 1, 0);
  EXPECT_LT(t->deadTime, 0.3f) << "not restarted";
  runFrames(13);
  EXPECT_TRUE(listed(t.get()));
  runFrames(3);
  EXPECT_FALSE(listed(t.get()));
  EXPECT_EQ(t->gameObject.get(), nullptr) << "disposed";
}

TEST_F(CustomTowersAndCore, FiringPlaysTheAttackLookOnlyWhereThereIsOne) {
  startCore();
  auto plain = build<TowerCustom>("cp");
  const std::string before = anim(*plain);
  plain->onShot(nullptr, nullptr);
  EXPECT_EQ(anim(*plain), before);
  auto t = build<TowerCustom>("c1");
  // Gives the shot a looping look to go back to: the attack look plays at once while "normal"
  // waits in the queue and keeps its loop.
  t->animPlayer->play("normal", true);
  t->onShot(nullptr, nullptr);
  EXPECT_EQ(anim(*t), TowerCustom::kAtkAnim);
  EXPECT_EQ(t->animPlayer->playAnimList, (std::vector<std::string>{"normal"}));
  EXPECT_TRUE(t->animPlayer->loopLastAnim) << "looping as before";
  // Drawn by its place once: round(-100 y).
  t->setBornPosition({0, 1.234f});
  // -100 x 1.234 = -123.4, which rounds to -123.
  EXPECT_EQ(t->animPlayer->render->sortingOrder(), -123);
}

TEST_F(CustomTowersAndCore, BoughtLevelsThenTheEvolutionGiveTheirSkillsInOrder) {
  startCore();
  // Set before the tower is built, because its skills are read straight after. The 2 takes the
  // first two level rows, "2001" and "2002"; the 1 picks "2003", at index 1 of the evolutions; the
  // third level's "2004" stays out.
  mgrTower::tower_level_data["c1"] = {2, 1};
  auto t = build<TowerCustom>("c1");
  std::vector<std::string> ids;
  for (auto& s : t->skillList) ids.push_back(s->skillId);
  EXPECT_EQ(ids, (std::vector<std::string>{"2001", "2002", "2003"}));
}

}  // namespace
