// A role's six status effects in a started battle: ticks, slots of the mover, mass, colour,
// scale and HP.
#include <gtest/gtest.h>

#include "battle/actors/MoveBase.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/buff/EntityBuffKinds.h"
#include "framework/data/game_cnf.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace {

// Fixture with one standing monster whose effects are mostly advanced by hand through updateTick,
// so the tests choose the exact time that passes.
class StatusEffects : public monster_test::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    start([](platform::Json& d) {
      // "stone" is a copy of role 1001 that differs only in its id and its immunity, so its mass
      // can be compared with that of `m`.
      platform::Json row = d["role_db"]["1001"];
      row["id"] = "stone";
      row["bImmunity"] = true;
      d["role_db"]["stone"] = row;
    });
    m = standing({2, 0});
  }
  // The factor one effect puts on the mover's speed: 1 leaves it alone, 0 stops the role. The id
  // is used directly as an index and must be a valid slot.
  static float slot(const Monster& r, int id) { return r.mover->moveScale.operations()[static_cast<size_t>(id)].value; }
  static platform::Color color(const Monster& r) { return r.animPlayer->render->color(); }

  std::shared_ptr<Monster> m;
};

TEST_F(StatusEffects, EveryRoleHasTheKindsOfTheCombatContent) {
  EXPECT_NE(dynamic_cast<EntityBuffFire*>(m->fireBuff.get()), nullptr);
  EXPECT_NE(dynamic_cast<EntityBuffEle*>(m->eleBuff.get()), nullptr);
  EXPECT_NE(dynamic_cast<EntityBuffCold*>(m->coldBuff.get()), nullptr);
  EXPECT_NE(dynamic_cast<EntityBuffFrozen*>(m->frozenBuff.get()), nullptr);
  EXPECT_NE(dynamic_cast<EntityBuffSmall*>(m->smallBuff.get()), nullptr);
  EXPECT_NE(m->oilBuff, nullptr);
  EXPECT_EQ(m->fireBuff->lifeCount, 3);
  // Three ticks of 0.5 s each.
  EXPECT_FLOAT_EQ(m->fireBuff->totalTime(), 1.5f);
}

TEST_F(StatusEffects, FireAgainKeepsTheTickAndBurnsAtTheLatestHit) {
  const float hp = m->curHp();
  m->fireAtk = 2;  // what a fire hit of 4 leaves
  m->fireBuff->start();
  // 0.3 s of a 0.5 s tick: nothing burns yet and 0.2 s are left.
  m->fireBuff->updateTick(0.3f, 0);
  EXPECT_FLOAT_EQ(m->curHp(), hp);
  m->fireAtk = 3;
  m->fireBuff->start();
  // The second start refills the ticks but keeps the 0.2 s already running, so repeated hits
  // cannot hold off the next burn.
  EXPECT_EQ(m->fireBuff->leftLifeCount, 3);
  EXPECT_NEAR(m->fireBuff->leftDeltaTime, 0.2f, 1e-5f);
  m->fireBuff->updateTick(0.2f, 0);
  // The damage is read when the tick ends, so it is the later 3 and not the 2 set at the first
  // start.
  EXPECT_FLOAT_EQ(m->curHp(), hp - 3);
  EXPECT_EQ(m->fireBuff->leftLifeCount, 2);
  // A frame longer than a tick burns once.
  m->fireBuff->updateTick(5, 0);
  EXPECT_FLOAT_EQ(m->curHp(), hp - 6);
  EXPECT_EQ(m->fireBuff->leftLifeCount, 1);
  m->fireBuff->updateTick(5, 0);
  EXPECT_FLOAT_EQ(m->curHp(), hp - 9);
  EXPECT_TRUE(m->fireBuff->isFinish());
}

TEST_F(StatusEffects, ColdRenewedEverySecondFreezesAfterSixTicksAndCountsAgain) {
  auto* cold = static_cast<EntityBuffCold*>(m->coldBuff.get());
  cold->start();
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffCold), db::game_cnf::cold_buff_speed_rate);
  int ticks = 0;
  // The capture copies the old handler before the assignment replaces it, so the effect keeps its
  // own work and the test only counts.
  cold->onTick = [inner = cold->onTick, &ticks](bool last) {
    ++ticks;
    inner(last);
  };
  for (int step = 1; ticks < 5; ++step) {
    cold->updateTick(0.25f, 0);
    // Four steps of 0.25 s make the one second between renewals.
    if (step % 4 == 0) cold->start();
  }
  EXPECT_FALSE(m->frozenBuff->isStart);
  // Each tick adds 0.5 s, and the renewals did not reset the sum: 5 x 0.5 = 2.5. The sixth tick
  // brings it to 3, which starts the freeze and sets the sum back to 0.
  EXPECT_FLOAT_EQ(cold->coldTotalTime, 2.5f);
  while (ticks < 6) cold->updateTick(0.25f, 0);
  EXPECT_TRUE(m->frozenBuff->isStart);
  EXPECT_FLOAT_EQ(cold->coldTotalTime, 0);
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffFrozen), 0);
  cold->stop();
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffCold), 1);
}

TEST_F(StatusEffects, ElectricEndingUnderFrozenGivesTheMoveBack) {
  m->eleBuff->start();
  // Electric has no slot of its own here: it stops the role through the frozen slot, which both
  // effects write.
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffFrozen), 0);
  m->frozenBuff->start();
  for (int i = 0; i < 3; ++i) m->eleBuff->updateTick(0.33f, 0);
  EXPECT_FALSE(m->eleBuff->isStart);
  EXPECT_TRUE(m->frozenBuff->isStart);
  // The slot does not count its users: the end of electric writes 1 although frozen is still
  // running.
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffFrozen), 1);
}

TEST_F(StatusEffects, FrozenMakesHeavyAndBlueExceptOnAnImmuneRole) {
  const float mass = m->rigidBody->mass();
  m->frozenBuff->start();
  EXPECT_FLOAT_EQ(m->rigidBody->mass(), 100000);
  EXPECT_EQ(color(*m), EntityRole::frozenColor);
  // Six steps of 0.33 s, nearly two seconds, use up the effect; its end restores mass, colour and
  // speed.
  for (int i = 0; i < 6; ++i) m->frozenBuff->updateTick(0.33f, 0);
  EXPECT_FALSE(m->frozenBuff->isStart);
  EXPECT_FLOAT_EQ(m->rigidBody->mass(), mass);
  EXPECT_EQ(color(*m), m->originColor);
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffFrozen), 1);

  auto stone = standing({-2, 0}, "stone");
  const platform::Color before = color(*stone);
  stone->frozenBuff->start();
  // Immunity does not keep the effect from starting; it only leaves out the mass and the colour.
  EXPECT_TRUE(stone->frozenBuff->isStart);
  EXPECT_FLOAT_EQ(stone->rigidBody->mass(), mass);
  EXPECT_EQ(color(*stone), before);
  stone->frozenBuff->stop();
  EXPECT_EQ(color(*stone), before);
}

TEST_F(StatusEffects, ShrinkTakesFortyPercentAndReturnsToTheScaleItStartedFrom) {
  // Set after the view loaded, as a boss sets its own.
  m->setBornScale(1.5f);
  m->smallBuff->stop();  // a stop of an effect that never ran keeps the scale
  EXPECT_FLOAT_EQ(m->bornScale(), 1.5f);
  const float hp = m->curHp();
  m->smallBuff->start();
  // Forty percent off leaves 1.5 x 0.6 = 0.9, and the HP below falls by the same factor.
  EXPECT_FLOAT_EQ(m->bornScale(), 0.9f);
  EXPECT_FLOAT_EQ(m->transform()->localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(m->curHp(), hp * 0.6f);
  // Time alone does not end this effect, not even 1000 s; it lasts until stop().
  m->smallBuff->updateTick(1000, 0);
  EXPECT_TRUE(m->smallBuff->isStart);
  m->smallBuff->stop();
  EXPECT_FLOAT_EQ(m->bornScale(), 1.5f);
}

TEST_F(StatusEffects, OilSlowsForFourQuarterTicks) {
  // A static value shared by all oil effects, set here so the slot can be checked against a known
  // number.
  EntityBuffOil::oilSpeedScale = 0.3f;
  m->oilBuff->start();
  EXPECT_EQ(m->oilBuff->lifeCount, 4);
  EXPECT_FLOAT_EQ(m->oilBuff->deltaTime, EntityBuffOil::oilDuration * 0.25f);
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffOil), 0.3f);
  // Three ticks leave the effect running; the fourth, below, ends it and sets the slot back to 1.
  for (int i = 0; i < 3; ++i) m->oilBuff->updateTick(0.25f, 0);
  EXPECT_TRUE(m->oilBuff->isStart);
  m->oilBuff->updateTick(0.25f, 0);
  EXPECT_FALSE(m->oilBuff->isStart);
  EXPECT_FLOAT_EQ(slot(*m, MoveScaleValueId::BuffOil), 1);
}

TEST_F(StatusEffects, PercentIsWhatIsLeftOfTheTick) {
  EntityCycle c;
  c.set(2, 0);
  EXPECT_FLOAT_EQ(c.percent(), 0);
  c.set(2, 2);
  c.start();
  EXPECT_FLOAT_EQ(c.percent(), 1);
  c.updateTick(0.5f);
  // 1.5 s of the 2 s tick are left, so 0.75; the total time stays 2 x 2 = 4 whatever has already
  // passed.
  EXPECT_FLOAT_EQ(c.percent(), 0.75f);
  EXPECT_FLOAT_EQ(c.totalTime(), 4);
}

}  // namespace
