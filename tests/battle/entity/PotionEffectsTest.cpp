// The shop's potions on the hero of a started battle: their slots, restarts, the heal and the
// reveal, ticked by the battle's frames.
#include <gtest/gtest.h>

#include "battle/entity/EntityWater.h"
#include "framework/core/MSG.h"
#include "tests/battle/actors/MonsterFixture.h"
#include "tests/support/MessageLog.h"

namespace {

class PotionEffects : public monster_test::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    // The rows are changed before the battle starts. Potions 1 to 5 last 2 s with a param of 3,
    // while 6 has no duration and a param of 50. The ghost is a copy of role 1001 that differs in
    // its id and in being invisible.
    start([](platform::Json& d) {
      for (int id = 1; id <= 6; ++id) {
        const std::string s = std::to_string(id);
        d["water_db"][s] = {{"id", s},   {"name", ""}, {"desc", ""},
                            {"icon", ""}, {"price", 0}, {"time", id == 6 ? 0 : 2}, {"param", id == 6 ? 50 : 3}};
      }
      platform::Json row = d["role_db"]["1001"];
      row["id"] = "ghost";
      row["bInvisible"] = true;
      d["role_db"]["ghost"] = row;
    });
  }
  // The battle's frames until no potion runs (at most 10 s).
  void runOut() {
    platform::Frame::runUntil([&] { return gm->waterList.empty(); }, 600);
  }
};

// Each of these potions writes param into its own slot of one of the hero's value chains, and the
// slot returns to 0 when the potion ends. The getters return references, so the same chain is read
// before and after.
TEST_F(PotionEffects, EachValuePotionSetsItsSlotToParamUntilItEnds) {
  struct Case {
    const char* id;
    std::function<ValueIterators&(Hero&)> value;
    std::function<int()> slot;
  };
  const std::vector<Case> cases = {
      {"2", [](Hero& h) -> ValueIterators& { return h.powerValue; }, [] { return PowerValueId::Water; }},
      {"3", [](Hero& h) -> ValueIterators& { return h.moveSpeed; }, [] { return SpeedValueId::Water; }},
      {"4", [](Hero& h) -> ValueIterators& { return h.expValue; }, [] { return ExpValueId::Water; }},
      {"5", [](Hero& h) -> ValueIterators& { return h.roleData->jianShangValue; }, [] { return JianShangValueId::Water; }},
  };
  for (const Case& c : cases) {
    ValueIterators& v = c.value(*hero);
    const auto slot = static_cast<size_t>(c.slot());
    gm->addWater(c.id);
    ASSERT_EQ(gm->waterList.size(), 1u) << c.id;
    EXPECT_FLOAT_EQ(v.operations()[slot].value, 3) << c.id;
    runOut();
    EXPECT_TRUE(gm->waterList.empty()) << c.id;
    EXPECT_FLOAT_EQ(v.operations()[slot].value, 0) << c.id;
  }
}

// Adding a running potion again keeps the same object in the list and resets its time, so percent
// goes from about 0.5 after 60 frames back to 1.
TEST_F(PotionEffects, TheSamePotionAgainRestartsItsTimeOnly) {
  testing_support::MessageLog bus{MSG::WATER_CHANGED};
  gm->addWater("3");
  runFrames(60);
  ASSERT_EQ(gm->waterList.size(), 1u);
  auto first = gm->waterList[0];
  EXPECT_NEAR(first->percent(), 0.5f, 0.02f);
  gm->addWater("3");
  ASSERT_EQ(gm->waterList.size(), 1u);
  EXPECT_EQ(gm->waterList[0], first);
  EXPECT_FLOAT_EQ(first->percent(), 1);
  // Messages wait in the dispatcher until its Update, so it is called before counting. The count
  // is 1 for the first start; the restart adds none, and the end brings it to 2.
  QFEventDispatcher::Update();
  EXPECT_EQ(bus.count(MSG::WATER_CHANGED), 1);
  // Its full 2 s from the restart, not the 1 s left before it.
  runFrames(90);
  EXPECT_EQ(gm->waterList.size(), 1u);
  runOut();
  QFEventDispatcher::Update();
  EXPECT_EQ(bus.count(MSG::WATER_CHANGED), 2);
}

// HP goes from 10 to 60 inside addWater, before any frame runs.
TEST_F(PotionEffects, TheHealPotionHealsAtOnceAndJoinsNoList) {
  hero->setCurHp(10);
  gm->addWater("6");
  EXPECT_FLOAT_EQ(hero->curHp(), 60);
  EXPECT_TRUE(gm->waterList.empty());
}

TEST_F(PotionEffects, TheRevealPotionShowsAnInvisibleMonsterNearbyUntilItEnds) {
  auto ghost = standing(hero->position() + platform::Vector2{4, 0}, "ghost");
  ASSERT_FALSE(ghost->isFindable());
  gm->addWater("1");
  // The reveal may need some frames to take effect, so it is awaited for up to 30 of them instead
  // of being checked at once.
  platform::Frame::runUntil([&] { return ghost->isFindable(); }, 30);
  EXPECT_TRUE(ghost->isFindable());
  runOut();
  EXPECT_FALSE(ghost->isFindable());
}

// The potion is held here because the battle's list drops it when it ends. The loop leaves before
// comparing on the finishing frame, so last keeps the final running value; at 60 frames a second
// one frame is 1/120 of the 2 s, which puts it well under 0.02.
TEST_F(PotionEffects, PercentFallsFromOneToZeroOverThePotionsTime) {
  gm->addWater("2");
  auto w = gm->waterList.at(0);
  EXPECT_FLOAT_EQ(w->percent(), 1);
  float last = 1;
  for (int frame = 0; frame < 600; ++frame) {
    runFrames(1);
    if (w->isFinish()) break;
    EXPECT_LE(w->percent(), last);
    last = w->percent();
  }
  EXPECT_TRUE(w->isFinish());
  EXPECT_LT(last, 0.02f);
  EXPECT_FLOAT_EQ(w->totalTime(), 2);
}

}  // namespace
