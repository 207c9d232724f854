// The boss family in a started battle: the base rules, the splitting acid boss and the circling
// boss, driven by the battle's frames.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/MoveNone.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/world/GameMap.h"
#include "platform/core/Time.h"
#include "platform/assets/Asset.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/combat/boss/BossFixture.h"

namespace {

using boss_test::BossTest;
using MoveType = SkillStruct::MonsterMoveType;
using Type = Boss_Acid_Type;

// ---- the base ----------------------------------------------------------------------------------

using BossBase = BossTest;

// The orders carry moving rules and targets as for a common monster; the boss must still end up
// with MoveNone, and its moveType must read None rather than the rule it was given.
TEST_F(BossBase, AMoveRuleOfTheWaveNeverMovesABoss) {
  for (const char* id : {"b_101", "b_102"})
    for (MoveType type : {MoveType::Line, MoveType::Fixed, MoveType::Follow, MoveType::Path}) {
      auto item = order(type, {2, 2}, {-5, -5});
      item.monsterId = id;
      auto m = spawn(item);
      ASSERT_TRUE(std::dynamic_pointer_cast<Boss>(m)) << id;
      EXPECT_NE(dynamic_cast<MoveNone*>(m->mover.get()), nullptr) << id << " " << static_cast<int>(type);
      EXPECT_EQ(m->moveType, MoveType::None) << id;
    }
}

// Both orders name the same point. The acid boss stands on it, while the circling boss replaces it
// with its own starting place, 4 above the hero.
TEST_F(BossBase, OnlyTheAcidBossKeepsANamedPoint) {
  const platform::Vector2 left = gm->map->findGroupPoint("left");
  auto acid = order(MoveType::Origin, {}, {}, "left");
  acid.monsterId = "b_101";
  EXPECT_EQ(spawn(acid)->position(), left);
  auto circle = order(MoveType::Origin, {}, {}, "left");
  circle.monsterId = "b_102";
  auto m = spawn(circle);
  EXPECT_NE(m->position(), left);
  EXPECT_NEAR(platform::Vector2::distance(m->position(), hero->position() + platform::Vector2{0, 4}), 0, 1e-4f);
}

TEST_F(BossBase, PlacingShowsTheBarAgainOnAHurtBoss) {
  // Listens before the boss exists, so the placing done inside boss() is counted too: one message
  // from there and one from the second placing make 2.
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP, MSG::UPDATE_BOSS_HP};
  auto m = boss<Boss_02>("b_102");
  m->hurt(5, 1, 0);
  m->setBornPosition({});
  ASSERT_EQ(bus.count(MSG::SHOW_BOSS_HP), 2);
  EXPECT_TRUE(std::any_cast<bool>(bus.entries.back().data));
  // Placing again shows the bar but does not heal: the 5 damage is still missing.
  EXPECT_LT(m->leftHpPercent(), 1);
}

TEST_F(BossBase, IgnoreLetsTheBulletFlyOnAndFailSpendsAHit) {
  // The acid boss mid-hop ignores; the circling boss seen from the front fails.
  auto acid = boss<Boss_01>("b_101", {6, 0});
  // Ends the opening absorption at once, so that only the hop decides what happens to the bullet.
  acid->wudiTime = 0;
  ASSERT_GE(framesUntil([&] { return acid->bossAnim->updateMove; }), 0);
  auto b = bullet(acid->position(), 2);
  const float hp = acid->curHp();
  b->attackRole(acid.get());
  EXPECT_EQ(b->curLifeCount, 2);
  EXPECT_FLOAT_EQ(acid->curHp(), hp);
  // A second contact must be as free as the first: an ignored bullet keeps both hits however often
  // it meets the boss.
  b->attackRole(acid.get());
  EXPECT_EQ(b->curLifeCount, 2);

  auto eye = boss<Boss_02>("b_102");
  // One unit ahead of the face, where hits do not count. Each contact still costs the bullet a
  // hit, 2 to 1 to 0, and the boss loses nothing.
  auto f = bullet(eye->position() + eye->lookFacing, 2);
  const float eyeHp = eye->curHp();
  f->attackRole(eye.get());
  EXPECT_EQ(f->curLifeCount, 1);
  EXPECT_FLOAT_EQ(eye->curHp(), eyeHp);
  f->attackRole(eye.get());
  EXPECT_EQ(f->curLifeCount, 0);
}

// ---- the splitting acid boss -------------------------------------------------------------------

using AcidBoss = BossTest;

TEST_F(AcidBoss, BulletsAreAbsorbedForTwoSecondsAndPassMidHop) {
  auto acid = boss<Boss_01>("b_101", {6, 0});
  auto early = bullet(acid->position());
  const float hp = acid->curHp();
  early->attackRole(acid.get());
  // Absorbed, not ignored: one of the 3 default hits is spent although no damage is done.
  EXPECT_EQ(early->curLifeCount, 2);
  EXPECT_FLOAT_EQ(acid->curHp(), hp);
  // Taken off so that it cannot meet the boss again during the frames waited next.
  early->dead();
  // Past the two seconds, on the ground: the hit goes through.
  ASSERT_GE(framesUntil([&] { return platform::Time::time() >= acid->wudiTime && !acid->bossAnim->updateMove; }), 0);
  auto late = bullet(acid->position());
  late->attackRole(acid.get());
  EXPECT_LT(acid->curHp(), hp);
  late->dead();
  // In the air it flies on.
  ASSERT_GE(framesUntil([&] { return acid->bossAnim->updateMove; }), 0);
  auto air = bullet(acid->position());
  const float before = acid->curHp();
  air->attackRole(acid.get());
  EXPECT_EQ(air->curLifeCount, 3);
  EXPECT_FLOAT_EQ(acid->curHp(), before);
}

TEST_F(AcidBoss, TheSecondParentSplitsIntoAHeartAndAnEmpty) {
  auto acid = boss<Boss_01>("b_101");
  // Jumps over the earlier splits. A piece at 2 is the one whose split yields the Heart, and its
  // pieces carry 3.
  acid->fenLieCount = 2;
  acid->hurt(1000, 1, 0);
  auto pieces = acidPieces();
  ASSERT_EQ(pieces.size(), 2u);
  // The order matters: the Heart is added to the monster list before the Empty, and acidPieces
  // keeps the list's order.
  EXPECT_EQ(pieces[0]->bossType(), Type::Heart);
  EXPECT_EQ(pieces[1]->bossType(), Type::Empty);
  for (auto& p : pieces) {
    EXPECT_EQ(p->fenLieCount, 3);
    EXPECT_EQ(p->position(), acid->position());
  }
  // The two kinds share one prefab and differ by the view they hide: view1 for the Heart, view2
  // for the Empty.
  EXPECT_FALSE(pieces[0]->bossAnim->view1->activeSelf());
  EXPECT_FALSE(pieces[1]->bossAnim->view2->activeSelf());
  // A further hit on the dead piece makes no more.
  acid->hurt(1000, 1, 0);
  EXPECT_EQ(acidPieces().size(), 2u);
}

TEST_F(AcidBoss, TheHeartEndsTheWaveAndHidesTheBarWithEmptyPiecesAlive) {
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP, MSG::UPDATE_BOSS_HP};
  auto empty = boss<Boss_01>("b_101", {-3, 0});
  empty->setBossType(Type::Empty);
  // Made without boss(), so that the type and the split count are in place before setBornPosition
  // runs.
  auto heart = std::dynamic_pointer_cast<Boss_01>(gm->createBoss("b_101"));
  heart->setBossType(Type::Heart);
  heart->fenLieCount = 3;
  heart->setBornPosition({3, 0});
  // Far from 0, so the 0 read after the kill can only come from the Heart's death.
  gm->monCreater->waveFinishCount = 1000;
  const int wave = gm->waveIndex();
  heart->hurt(1, 1, 0);
  ASSERT_EQ(bus.count(MSG::UPDATE_BOSS_HP), 1);
  EXPECT_FLOAT_EQ(std::any_cast<float>(bus.entries.back().data), heart->leftHpPercent());
  heart->hurt(1000, 1, 0);
  // The one piece left is the Empty placed at the start; the Heart itself leaves none behind.
  EXPECT_EQ(acidPieces().size(), 1u);
  // Looks for the last message about showing the bar instead of taking the last entry, since the
  // killing hit may log an update of the bar as well. The pointer reaches into the log's entries,
  // so it is read before more frames can add to them.
  const testing_support::MessageLog::Entry* shown = nullptr;
  for (const auto& e : bus.entries)
    if (e.id == MSG::SHOW_BOSS_HP) shown = &e;
  ASSERT_TRUE(shown);
  EXPECT_FALSE(std::any_cast<bool>(shown->data));
  EXPECT_EQ(gm->monCreater->waveFinishCount, 0);
  EXPECT_FALSE(empty->isDead);
  runFrames(2);
  EXPECT_EQ(gm->waveIndex(), wave + 1);
  // The wave's end takes the Empty piece off without a hit: it makes no piece.
  EXPECT_TRUE(acidPieces().empty());
}

// Splitting belongs to the hit that kills, not to dead(). This is what lets a wave's end clear the
// pieces without making new ones.
TEST_F(AcidBoss, ADeathWithoutAHitMakesNoPiece) {
  auto acid = boss<Boss_01>("b_101");
  acid->dead();
  EXPECT_TRUE(acidPieces().empty());
  EXPECT_TRUE(acid->autoRemove());
}

TEST_F(AcidBoss, PiecesShrinkBySevenTenthsDownToTheFloor) {
  auto piece = boss<Boss_01>("b_101");
  EXPECT_FLOAT_EQ(piece->bornScale(), 1.5f);
  // Each split multiplies by 0.7: 1.5 gives 1.05, then 0.735, 0.5145 and 0.36015. A further step
  // would give about 0.252, but the floor holds the scale at 0.36015.
  for (float want : {1.05f, 0.735f, 0.5145f, 0.36015f, 0.36015f}) {
    piece->hurt(1000, 1, 0);
    auto pieces = acidPieces();
    ASSERT_FALSE(pieces.empty());
    // Follows the newest piece. Where a split gives a Heart and an Empty this is the Empty, which
    // can split again; following the Heart would end the chain.
    piece = pieces.back();
    EXPECT_NEAR(piece->bornScale(), want, 1e-5f);
  }
}

TEST_F(AcidBoss, APauseMidHopFreezesTheSteeringWhileTheLandingPlays) {
  auto acid = boss<Boss_01>("b_101", {5, 0});
  // Waits until the hop is well under way, so the pause catches the boss in the air with part of
  // its move still to go.
  ASSERT_GE(framesUntil([&] { return acid->bossAnim->moveTime > 0.4f; }), 0);
  const platform::Vector2 at = acid->position();
  const float moveTime = acid->bossAnim->moveTime;
  GameManager::Inst->pause(PauseFlag::zan_ting);
  // One and a half seconds at 60 frames a second, long enough for the landing to play out although
  // the position and moveTime stand still.
  runFrames(90);
  EXPECT_EQ(acid->position(), at);
  EXPECT_FLOAT_EQ(acid->bossAnim->moveTime, moveTime);
  // The landing played; the recovery waits.
  EXPECT_EQ(acid->bossAnim->state, 4);
  EXPECT_TRUE(acid->bossAnim->autoNext);
  GameManager::Inst->resume(PauseFlag::zan_ting);
  // After the pause the waiting step follows at once: the state goes from 4 round to 0, and the
  // steering takes up moveTime where it was held.
  runFrames(2);
  EXPECT_EQ(acid->bossAnim->state, 0);
  EXPECT_GT(acid->bossAnim->moveTime, moveTime);
  EXPECT_TRUE(acid->bossAnim->updateMove);
  ASSERT_GE(framesUntil([&] { return !acid->bossAnim->updateMove; }), 0);
  EXPECT_NE(acid->position(), at);
}

TEST_F(AcidBoss, TheFirstHopRisesAtAThirdOfASecondAndCrouchesUntil2_7) {
  auto acid = boss<Boss_01>("b_101", {5, 0});
  const int rise = framesUntil([&] { return acid->bossAnim->updateMove; });
  // 18 frames at 60 a second are 0.3 s, give or take a frame.
  EXPECT_NEAR(rise, 18, 1);
  // The next launch (the crouch's end) moves the step counter on to the move again.
  const int next = framesUntil([&] { return acid->bossAnim->state == 2; }, 400);
  // Both counts together run from the placing: 162 frames at 60 a second are 2.7 s.
  EXPECT_NEAR(rise + next, 162, 2);
}

// ---- the circling boss -------------------------------------------------------------------------

using CirclingBoss = BossTest;

TEST_F(CirclingBoss, PlacedAnywhereItStandsAboveTheHeroAndHeadsForThe45DegreePoint) {
  auto eye = boss<Boss_02>("b_102", {-20, 7});
  const platform::Vector2 h = hero->position();
  EXPECT_NEAR(platform::Vector2::distance(eye->position(), h + platform::Vector2{0, 4}), 0, 1e-4f);
  // The point lies on the circle of radius 4 round the hero, up and to the left: for a hero at the
  // origin about (-2.83, 2.83).
  EXPECT_NEAR(eye->targetPos.x, h.x - 4 * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(eye->targetPos.y, h.y + 4 * std::sqrt(0.5f), 1e-4f);
  // The state already names the point after the current target: 0 is the place above the hero, 1
  // the 45 degree point it now heads for, so 2 comes next.
  EXPECT_EQ(eye->dirState, 2);
  EXPECT_NEAR(eye->lookFacing.y, -1, 1e-5f);
}

TEST_F(CirclingBoss, AfterTheStopAtTheLastPointTheNextTargetIsAboveTheHero) {
  auto eye = boss<Boss_02>("b_102");
  // 8 closes the circle: it gives the same place above the hero as 0 does, and asking for it sets
  // the state back to 0.
  eye->dirState = 8;
  const platform::Vector3 full = eye->getNextPos();
  EXPECT_EQ(eye->dirState, 0);
  const platform::Vector2 h = hero->position();
  EXPECT_NEAR(full.x, h.x, 1e-4f);
  EXPECT_NEAR(full.y, h.y + 4, 1e-4f);
  eye->moveState = 1;
  // Less than one frame of about 0.0167 s, so the next frame ends the stop and picks the new
  // target.
  eye->leftTime = 0.01f;
  runFrames(1);
  EXPECT_EQ(eye->moveState, 0);
  EXPECT_NEAR(eye->targetPos.y, h.y + 4, 1e-4f);
  EXPECT_EQ(eye->dirState, 1);
}

TEST_F(CirclingBoss, ABlockedBossFiresAfterFiveSeconds) {
  auto eye = boss<Boss_02>("b_102");
  // Without speed the boss cannot reach its target, so only the time limit can end the move.
  eye->moveSpeed.setBaseValue(0);
  const size_t bullets = gm->bulletList->getList().size();
  // 290 frames are about 4.83 s, just short of the limit; the 20 frames allowed below carry it
  // past 5 s.
  runFrames(290);
  EXPECT_EQ(eye->moveState, 0);
  EXPECT_EQ(gm->bulletList->getList().size(), bullets);
  ASSERT_GE(framesUntil([&] { return eye->moveState == 1; }, 20), 0);
  EXPECT_GT(gm->bulletList->getList().size(), bullets);
}

TEST_F(CirclingBoss, OnlyBulletsFromBehindAndFromAfarHurt) {
  testing_support::MessageLog bus{MSG::UPDATE_BOSS_HP};
  auto eye = boss<Boss_02>("b_102");
  const platform::Vector2 at = eye->position();
  const platform::Vector2 face = eye->lookFacing;
  // The face turned by 90 degrees. The flank bullet starts there, moved back by only 0.05:
  // slightly behind the boss's side line, yet still not counted as from behind.
  const platform::Vector2 side{-face.y, face.x};
  const float hp = eye->curHp();
  struct Case {
    const char* name;
    platform::Vector2 from;
    bool hurts;
  };
  const std::vector<Case> cases = {
      {"front", at + face, false},
      {"flank", at + side + face * -0.05f, false},
      {"behind", at - face, true},
  };
  for (const Case& c : cases) {
    auto b = bullet(c.from);
    const float before = eye->curHp();
    b->attackRole(eye.get());
    EXPECT_EQ(eye->curHp() < before, c.hurts) << c.name;
    // Hurt or not, the contact costs one of the 3 hits.
    EXPECT_EQ(b->curLifeCount, 2) << c.name;
  }
  EXPECT_LT(eye->curHp(), hp);
  // Only the bullet from behind changed the health, so the bar was told once for the three
  // bullets.
  ASSERT_EQ(bus.count(MSG::UPDATE_BOSS_HP), 1);
  EXPECT_FLOAT_EQ(std::any_cast<float>(bus.entries.back().data), eye->leftHpPercent());
  // The hero next to it: even from behind nothing gets through.
  hero->setPosition(at + face * 1.2f);
  auto close = bullet(at - face);
  const float before = eye->curHp();
  close->attackRole(eye.get());
  EXPECT_FLOAT_EQ(eye->curHp(), before);
  EXPECT_EQ(close->curLifeCount, 2);
}

TEST_F(CirclingBoss, TheHitFlashFadesInFifteenHundredths) {
  GameManager::setBEffect(true);
  auto eye = boss<Boss_02>("b_102");
  ASSERT_TRUE(eye->bodyMat);
  auto tint = [&] { return eye->bodyMat->getColor(platform::render::SpriteRenderer::kTintColor); };
  EXPECT_FLOAT_EQ(tint().r, 0);
  eye->hurt(1, 1, 0);
  EXPECT_FLOAT_EQ(tint().r, 1);
  runFrames(4);
  // 4 of the 9 frames of the fade have run, which leaves about 1 - 4/9 = 0.56 of the tint.
  EXPECT_GT(tint().r, 0.3f);
  EXPECT_LT(tint().r, 0.7f);
  // 10 frames in all, past the 0.15 s, so the tint is back at 0.
  runFrames(6);
  EXPECT_NEAR(tint().r, 0, 1e-4f);
}

TEST_F(CirclingBoss, ItGoesBackToItsPoolAndIsSetUpAgainOnReuse) {
  auto eye = boss<Boss_02>("b_102");
  // Copied now, because the pool may hand the same object out again under a new id, and `eye`
  // would then show that one.
  const int first = eye->objectId;
  eye->moveSpeed.setBaseValue(0);
  runFrames(10);
  eye->hurt(1000, 1, 0);
  ASSERT_GE(framesUntil([&] { return gm->monsterList->getList().empty(); }, 120), 0);
  EXPECT_FALSE(eye->destoryWhenRemove);
  EXPECT_TRUE(eye->gameObject);  // pooled with its view, not disposed
  auto again = boss<Boss_02>("b_102", {9, 9});
  ASSERT_TRUE(again);
  EXPECT_NE(again->objectId, first);
  // A new placing has run: the states, the move time and the health are those of a fresh boss,
  // with nothing left of the killing hit.
  EXPECT_EQ(again->dirState, 2);
  EXPECT_EQ(again->moveState, 0);
  EXPECT_FLOAT_EQ(again->leftTime, Boss_02::move_time);
  EXPECT_FLOAT_EQ(again->leftHpPercent(), 1);
  EXPECT_NEAR(platform::Vector2::distance(again->position(), hero->position() + platform::Vector2{0, 4}), 0, 1e-4f);
}

}  // namespace
