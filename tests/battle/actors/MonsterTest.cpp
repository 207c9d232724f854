// The monster's life (life time, contact attack, the off-screen check, the ends of life and what
// each reports, the health bar) and its knock-back, float and fall states.
#include <gtest/gtest.h>

#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/entity/StateTag.h"
#include "battle/world/GameMap.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/QFMath.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace {

using monster_test::MoveType;
using MonsterLife = monster_test::MonsterTest;
using MonsterStates = monster_test::MonsterTest;
using State = Monster::MonsterState;

// Takes monsters through their lives and states on a running battle and checks what each leaves
// behind: hit points, kill count, velocity, picture height and the list of live monsters. A test
// calls start(), makes a monster by hand or through a spawn order, puts it into a state and lets
// battle time pass. The waits are chosen to stop just short of a limit or just beyond it, such as
// 1.9 s and then 2.1 s for a life of 2 s, so changing a duration means changing the waits too.
TEST_F(MonsterLife, LifeTimeZeroLivesAMillionSecondsAndALifeTimeEndsInRemove) {
  start();
  auto endless = standing({0, 3});
  EXPECT_FLOAT_EQ(endless->leftLifeTime, 1000000);
  auto brief = standing({0, -3}, "brief");
  brief->setMoveType(static_cast<int>(MoveType::Fixed), {0, -3, 0});
  runSeconds(1.9f);
  EXPECT_EQ(brief->getState(), State::Alive);
  runSeconds(0.2f);
  EXPECT_EQ(brief->getState(), State::Remove);
  EXPECT_EQ(GameManager::killCount, 0);
}

TEST_F(MonsterLife, TouchingTheHeroStrikesAtOnceThenEveryAtkDeltaAndAtOnceAfterANewTouch) {
  start();
  auto m = standing({0, 4});
  const float full = hero->curHp();
  // What the hero's contact relay does.
  auto touch = [&](bool close) {
    // The flag says that the bodies touch, and a shot time of zero makes the strike due on the
    // next frame.
    m->closeToHero = close;
    m->leftShotTime = 0;
  };
  touch(true);
  runFrames(1);
  EXPECT_FLOAT_EQ(hero->curHp(), full - 5);
  // 0.9 s stops short of the attack interval and the next 0.15 s passes it, so exactly one more
  // strike of 5 falls in between.
  runSeconds(0.9f);
  EXPECT_FLOAT_EQ(hero->curHp(), full - 5);
  runSeconds(0.15f);
  EXPECT_FLOAT_EQ(hero->curHp(), full - 10);
  touch(false);
  runSeconds(0.5f);
  // At most about 0.65 s have passed since the last strike, less than the interval, so this strike
  // comes from the new touch resetting the timer.
  touch(true);
  runFrames(1);
  EXPECT_FLOAT_EQ(hero->curHp(), full - 15);
}

TEST_F(MonsterLife, AFollowerWalksIntoTheHeroStrikesItAndDiesIntoItsEffect) {
  start();
  hero->setPosition({0, 0});
  const float full = hero->curHp();
  auto m = spawn(order(MoveType::Follow, {2, 0}));
  runSeconds(2.5f);
  EXPECT_TRUE(m->closeToHero) << "the body touches the hero's";
  EXPECT_LT(hero->curHp(), full);
  m->dead();
  // The effect is looked up in the scene by name, as an object of its own that stays after the
  // monster has died.
  EXPECT_NE(platform::GameObject::find("mon_dead"), nullptr) << "the death effect";
  runSeconds(5.1f);
  EXPECT_EQ(platform::GameObject::find("mon_dead"), nullptr) << "shown for 5 s";
}

TEST_F(MonsterLife, OffScreenLineMonsterIsRemovedAtTheTenSecondCheckAndAFollowerComesBack) {
  start();
  // This one walks from x = 30 towards 90, away from the screen, so it is still outside when the
  // check comes; the follower starts at 40 and is outside too, but is treated differently for its
  // way of moving.
  auto line = spawn(order(MoveType::Line, {30, 0}, {90, 0}));
  auto follower = spawn(order(MoveType::Follow, {40, 0}));
  runSeconds(9.9f);
  EXPECT_EQ(line->getState(), State::Alive);
  EXPECT_FALSE(GameMap::screenMonsterOutSide.contains(follower->position()));
  // The check at 10 s: the line monster is taken off (and back in its pool a frame later).
  runSeconds(0.2f);
  // The line monster leaves the list and the total without counting as a kill, while the follower
  // stays listed and is now inside the bounds.
  EXPECT_EQ(gm->monsterList->getList(), (std::vector<std::shared_ptr<Monster>>{follower}));
  EXPECT_EQ(GameManager::totalMonsterCount, 1);
  EXPECT_EQ(GameManager::killCount, 0);
  EXPECT_TRUE(GameMap::screenMonsterOutSide.contains(follower->position()));
}

TEST_F(MonsterLife, OnlyDeadAndTheEndOfABurnReportTheKill) {
  start();
  struct Case {
    // The kill counts are read 0.4 s and 0.6 s after this call. The burn of 0.5 s ends between the
    // two and so reports late, whereas the removal after 0.3 s is over by the first reading and
    // still reports nothing.
    const char* name;
    std::function<void(Monster&)> end;
    int killsAtOnce;
    int killsLater;
    const char* state;
  };
  const std::vector<Case> cases = {
      {"dead, twice", [](Monster& m) { m.dead(); m.dead(); }, 1, 1, State::Dead},
      {"remove", [](Monster& m) { m.remove(0.3f); }, 0, 0, State::Remove},
      {"boom", [](Monster& m) { m.boom(); }, 0, 0, State::Boom},
      {"burn after 0.5 s", [](Monster& m) { m.burn(0.5f); }, 0, 1, State::Burn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is shared by the whole battle, so each case starts it from zero.
    GameManager::killCount = 0;
    auto m = standing({0, 3});
    c.end(*m);
    EXPECT_EQ(m->getState(), c.state);
    runSeconds(0.4f);
    EXPECT_EQ(GameManager::killCount, c.killsAtOnce);
    runSeconds(0.2f);
    EXPECT_EQ(GameManager::killCount, c.killsLater);
    // Long enough for each kind of end to reach the pool, which must not add a further kill.
    runSeconds(1);
    EXPECT_EQ(gm->monsterList->Count(), 0) << "back in the pool";
    EXPECT_EQ(GameManager::killCount, c.killsLater);
  }
  // "remove" keeps the monster a target until the pool takes it.
  auto removed = standing({0, 3});
  removed->remove(1);
  EXPECT_FALSE(removed->isDead);
}

TEST_F(MonsterLife, TheHealthBarIsSixTenthsWideTimesTheHpFractionAndKeepsItsRightEnd) {
  start();
  auto m = standing({0, 3});
  auto* bar = m->hpSprite.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->size().x, 0.6f, 1e-5);
  m->hurt(4, 1, 0);  // 10 HP
  EXPECT_EQ(mgrSound::soundPlayTime.count(Monster::kHitSound), 1u) << "the hit sound, at most every 0.1 s";
  // 6 of 10 hit points are left, so the width is 0.6 x 0.6 = 0.36. The bar is drawn about its
  // centre, so moving it by half the lost width, 0.24 / 2 = 0.12, keeps the right end at 0.3.
  EXPECT_NEAR(bar->size().x, 0.36f, 1e-5);
  EXPECT_NEAR(bar->transform()->localPosition().x, 0.12f, 1e-5);
  m->fullHp(1);
  EXPECT_NEAR(bar->size().x, 0.6f, 1e-5);
  EXPECT_NEAR(bar->transform()->localPosition().x, 0, 1e-5);
}

TEST_F(MonsterLife, AMonsterBackFromThePoolStartsAliveWithItsFlagsCleared) {
  start();
  auto m = standing({0, 3}, "brief");
  // These fields get values that differ from those of a new monster, so that a reset left out
  // would show below.
  m->showInvisibleFlag = ShowInvisibleFlag::Tower | ShowInvisibleFlag::Potion;
  m->closeToHero = true;
  m->createFrom = MonsterCreateFrom::MonsterWave;
  m->stateTag = StateTag::Float;
  m->hurt(4, 1, 0);
  m->dead();
  runSeconds(0.6f);
  ASSERT_EQ(gm->monsterList->Count(), 0);
  EXPECT_EQ(m->objectId, -1) << "in the pool";
  auto again = gm->newMonster("brief");
  // The very same object has to come back, or the checks below would pass on a newly made monster
  // without testing the reset.
  ASSERT_EQ(again, m);
  EXPECT_EQ(again->getState(), State::Alive);
  EXPECT_FALSE(again->isDead);
  EXPECT_EQ(again->showInvisibleFlag, 0);
  EXPECT_FALSE(again->closeToHero);
  EXPECT_EQ(again->createFrom, MonsterCreateFrom::Wave);
  EXPECT_EQ(again->stateTag, 0);
  EXPECT_FLOAT_EQ(again->leftUpdateMapBoundTime, 10);
  EXPECT_FLOAT_EQ(again->leftLifeTime, 2);
  EXPECT_FLOAT_EQ(again->curHp(), again->roleData->maxHp);
}

TEST_F(MonsterStates, RepelVelocityEasesFromSixToZeroOverSixTenths) {
  start();
  auto m = standing({0, 3});
  m->setRepelState({0, 1});
  ASSERT_EQ(m->getState(), State::Repel);
  // Thirty frames are half a second, within the 0.6 s of the knock-back. Halfway, at 0.3 s, the
  // easing gives 0.5 and the speed is 6 - 3 = 3.
  for (int frame = 0; frame < 30; ++frame) {
    runFrames(1);
    if (m->getState() != State::Repel) break;
    const float t = std::clamp(m->repelTime / 0.6f, 0.0f, 1.0f);
    EXPECT_NEAR(velocity(*m).y, 6 - 6 * QFMath::quintInOut(t), 1e-3) << "frame " << frame;
    EXPECT_NEAR(velocity(*m).x, 0, 1e-4);
  }
  // Brings the total to about 0.7 s, past the end of the knock-back.
  runSeconds(0.2f);
  EXPECT_EQ(m->getState(), State::Alive);
}

TEST_F(MonsterStates, FloatRisesHalfAUnitWaitsAndComesDownTaggedMeanwhile) {
  start();
  // A float time of 1 s splits into a quarter for rising, a half for waiting and a quarter for
  // coming down.
  BattleSeams::combat.floatTime = [] { return 1.0f; };
  auto m = standing({0, 3});
  auto* node = m->animPlayer->transform();
  // The float lifts the picture's node, so its height is measured against where the node stood
  // before.
  const float y0 = node->localPosition().y;
  m->setFloatState();
  ASSERT_EQ(m->getState(), State::Float);
  EXPECT_EQ(m->stateTag & StateTag::Float, StateTag::Float);
  runSeconds(0.27f);  // risen in 1 x 0.25 s
  EXPECT_NEAR(node->localPosition().y, y0 + 0.5f, 1e-4);
  // 0.27 + 0.45 = 0.72 s, just before the descent begins at 0.75 s; the last wait then leads to
  // 1.04 s, past the end.
  runSeconds(0.45f);  // waiting 1 x 0.5 s
  EXPECT_NEAR(node->localPosition().y, y0 + 0.5f, 1e-4);
  EXPECT_EQ(m->getState(), State::Float);
  runSeconds(0.32f);  // down in 1 x 0.25 s, then alive
  EXPECT_NEAR(node->localPosition().y, y0, 1e-4);
  EXPECT_EQ(m->getState(), State::Alive);
  EXPECT_EQ(m->stateTag & StateTag::Float, 0);
}

TEST_F(MonsterStates, ADeathWhileFloatingStaysDead) {
  start();
  BattleSeams::combat.floatTime = [] { return 1.0f; };
  // This row stays in "Dead" for 3 s, so the state can still be read after the float would have
  // ended; a short death would have sent the monster to the pool by then.
  auto m = standing({0, 3}, "slow_death");
  m->setFloatState();
  runSeconds(0.3f);
  // Death comes during the wait in the air and must drop the float tag at once.
  m->dead();
  EXPECT_EQ(m->getState(), State::Dead);
  EXPECT_EQ(m->stateTag & StateTag::Float, 0);
  // 1.8 s after the float began, its own end at 1 s must not have brought the monster back to
  // life.
  runSeconds(1.5f);  // past the float's own end
  EXPECT_EQ(m->getState(), State::Dead);
  EXPECT_EQ(GameManager::killCount, 1);
}

TEST_F(MonsterStates, AFallEndsInDeath) {
  start();
  auto m = standing({0, 3});
  m->setFallState();
  EXPECT_EQ(m->getState(), State::Fall);
  // Nothing here calls dead(): the fall runs out by itself, turns into a death and reports the
  // kill like any other.
  runSeconds(0.6f);
  EXPECT_EQ(m->getState(), State::Dead);
  EXPECT_EQ(GameManager::killCount, 1);
}

TEST_F(MonsterStates, AFrozenMonsterIgnoresKnockBackFloatAndFall) {
  start();
  auto m = standing({0, 3});
  ASSERT_TRUE(m->frozenBuff);
  m->frozenBuff->start();
  // Makes sure that the freeze has really begun, as the three refusals below depend on it.
  ASSERT_TRUE(m->frozenBuff->isStart);
  m->setRepelState({1, 0});
  m->setFloatState();
  m->setFallState();
  // One check serves for all three calls, since an accepted one would have moved the monster out
  // of this state.
  EXPECT_EQ(m->getState(), State::Alive);
}

}  // namespace
