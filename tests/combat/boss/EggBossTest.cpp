// The egg boss in a started battle: the egg's jump, aim and swing, its cracks and hatching, the
// arrow's warning; the hatchling's charge, daze and the obstacle it remembers; the boss bar.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/boss/Boss_04.h"
#include "combat/fx/EffectComponents.h"
#include "framework/ui/LayerMaskValue.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "tests/combat/boss/BossFixture.h"

namespace {

using boss_test::BossTest;
using platform::Vector2;
using platform::Vector3;

// Fixture around one boss in its egg stage. Most tests force a state with setNextStageState1 or
// setNextStageState2 instead of waiting for it, then step frames and read the boss's fields. Stage
// 1 states by number: 0 jump, 1 aim, 2 wait, 3 swing, 4 hurt, 5 arrow touched. Stage 2: 0
// hatching, 1 stand, 2 charge, 3 dazed.
class EggBoss : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    egg = boss<Boss_04>("b_104");
    ASSERT_TRUE(egg);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use `egg` without
    // a null check.
    ASSERT_EQ(egg->stageState, 1);
  }
  // The hero `d` from the egg, on the side the arrow does not point to.
  void heroBeside(float d) {
    // The egg starts at a random spot, so it is pinned to the origin here; `d` is then the exact
    // distance.
    egg->setPosition({0, 0});
    hero->setPosition({d, 0});
  }
  // A bullet of the hero at the egg; whether it cracked the egg or hurt the hatchling.
  bool shoot() {
    // The counters are read before the shot because attackRole applies the hit directly, with no
    // flight or physics step.
    const int cracks = egg->curHurtCount;
    const float hp = egg->curHp();
    auto b = bullet(egg->position(), 3);
    b->attackRole(egg.get());
    // The last clause covers the final crack: the egg had one left and is now in stage 2, which
    // counts as a hit whatever the count and HP read after hatching.
    const bool hit = egg->curHurtCount != cracks || egg->curHp() != hp || (egg->stageState == 2 && cracks == 1);
    EXPECT_EQ(b->curLifeCount, hit ? 2 : 3) << "an ignored bullet flies on";
    return hit;
  }
  void hatch() {
    // In stage 1 dead() moves the boss on to stage 2 instead of killing it.
    egg->dead();
    ASSERT_EQ(egg->stageState, 2);
  }
  // A child that does not exist reads as hidden, so EXPECT_FALSE on a misspelt name would pass.
  bool childShown(const char* name) const {
    auto* c = ObjExtentions::FindChild(egg->gameObject.get(), name);
    return c && c->activeSelf();
  }
  // A map obstacle of its own object.
  platform::physics::Collider2D* obstacle(const char* name) {
    // The list keeps the object until TearDown; the returned pointer is not owning and must not be
    // used after that.
    auto go = platform::GameObject::create(name);
    go->setLayer(LayerMaskValue::MapObs());
    auto* c = go->addComponent<platform::physics::BoxCollider2D>().get();
    obstacles.push_back(go);
    return c;
  }
  // Calls the boss's contact handler with a hand-made collision in which only `collider` is
  // filled, so the reaction can be checked at once without a physics step.
  void touch(platform::physics::Collider2D* other) {
    platform::physics::Collision2D c;
    c.collider = other;
    egg->onColEnter(c);
  }
  void TearDown() override {
    // The obstacles are created by this class and not by the base fixture, so they are destroyed
    // here before the base teardown; empty entries are skipped.
    for (auto& o : obstacles)
      if (o) platform::GameObject::destroyImmediate(o.get());
    BossTest::TearDown();
  }

  std::shared_ptr<Boss_04> egg;
  std::vector<platform::Ptr<platform::GameObject>> obstacles;
};

// ---- the egg --------------------------------------------------------------------------------------

TEST_F(EggBoss, PlacedRandomlyBesideTheMiddleWithItsCracksAndCircleAndNoBar) {
  // Opened after SetUp made its own egg, so it counts only messages from the twenty eggs below.
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP};
  for (int i = 0; i < 20; ++i) {
    // The requested spot (30, 30) lies far outside the checked ranges, so a position inside them
    // shows that the boss chose its own. Twenty tries sample the randomness, and the absolute
    // values admit all four quadrants.
    auto e = boss<Boss_04>("b_104", {30, 30});
    const Vector2 p = e->position();
    EXPECT_GE(std::fabs(p.x), 2);
    EXPECT_LE(std::fabs(p.x), 7);
    EXPECT_GE(std::fabs(p.y), 2);
    EXPECT_LE(std::fabs(p.y), 4);
    e->remove(0);
  }
  EXPECT_EQ(bus.count(MSG::SHOW_BOSS_HP), 0);
  EXPECT_EQ(egg->curHurtCount, 3);
  EXPECT_FALSE(egg->isShotEnable);
  EXPECT_TRUE(childShown("circle"));
  EXPECT_FALSE(childShown("arrow"));
  for (const char* h : {"h1", "h2", "h3"}) EXPECT_TRUE(childShown(h)) << h;
  EXPECT_FLOAT_EQ(egg->warnArrow->localScale().x, 1.5f);
  EXPECT_TRUE(egg->destoryWhenRemove);
}

TEST_F(EggBoss, AHeroAtTheOriginSendsTheJumpingEggTowardsNegativeXAndY) {
  hero->setPosition({0, 0});
  for (int i = 0; i < 30; ++i) {
    egg->setPosition({0, 0});
    // Each entry into the jump draws a new aim. The widest one, (-7, -2), lies about 29 degrees
    // off the (-1, -1) diagonal; with the 45 degree turn that makes 74, still under 90, so the dot
    // product below must be positive.
    egg->setNextStageState1(0);
    // The aim lies 2 to 7 left and 2 to 4 down, turned by at most 45 degrees.
    EXPECT_GT(Vector2::dot(egg->lookFacing, {-1, -1}), 0) << egg->lookFacing.x << "," << egg->lookFacing.y;
    EXPECT_EQ(egg->animPlayer->currentAnimName, "jump");
  }
  // It runs at its move speed along the facing.
  egg->setPosition({3, 3});
  egg->setNextStageState1(0);
  runFrames(2);
  const Vector2 v = egg->rigidBody->velocity();
  EXPECT_NEAR(v.magnitude(), egg->moveSpeed.value(), 1e-3f);
  EXPECT_NEAR(Vector2::dot(v.normalized(), egg->lookFacing), 1, 1e-3f);
  // Once 9 away it stops and aims the arrow at the hero.
  egg->setPosition({9.5f, 0});
  runFrames(1);
  EXPECT_EQ(egg->stage1State, 1);
  EXPECT_TRUE(childShown("arrow"));
  // The remainder folds the difference into -180 to 180, so equal directions compare equal
  // whatever full turns the angle holds. Unrotated, the arrow points along +y, hence 90 for -x.
  EXPECT_NEAR(std::remainder(egg->warnArrow->localEulerAngles().z - 90, 360.0f), 0, 0.5f);  // points at -x
  EXPECT_EQ(egg->emo->spriteIndex, 0);
}

TEST_F(EggBoss, TheAimGoesStraightToTheSwingAfterOneSecond) {
  egg->setPosition({9.5f, 0});
  hero->setPosition({0, 0});
  egg->setNextStageState1(1);
  // One second is 60 frames here; 58 leaves two frames for rounding.
  ASSERT_GE(framesUntil([&] { return egg->stage1State != 1; }, 120), 58);
  EXPECT_EQ(egg->stage1State, 3);
  // Entering the swing used table entry 0 and already moved the index to the next one.
  EXPECT_EQ(egg->configIdx, 1);
}

TEST_F(EggBoss, BulletsCrackItOnlyBesideTheHeroInTheWaitOrTheSwing) {
  struct Case {
    // The limit lies between 1.0 and 1.3: each of the two states that crack at 1.0 is tried again
    // just outside it.
    int state;
    float distance;
    bool cracks;
  } cases[] = {{0, 1.0f, false}, {1, 1.0f, false}, {2, 1.0f, true}, {3, 1.0f, true}, {4, 1.0f, false},
               {5, 1.0f, false}, {2, 1.3f, false}, {3, 1.3f, false}, {3, 6.0f, false}};
  for (const Case& c : cases) {
    // Without this reset the second cracking case would end at 1 instead of 2, and the cases after
    // a crack would not read 3.
    egg->curHurtCount = 3;
    // The hero is placed before the state is entered, so that entry already sees the distance
    // under test.
    heroBeside(c.distance);
    egg->setNextStageState1(c.state);
    EXPECT_EQ(shoot(), c.cracks) << c.state << " at " << c.distance;
    EXPECT_EQ(egg->curHurtCount, c.cracks ? 2 : 3);
  }
}

TEST_F(EggBoss, ThreeCracksHatchItAtOnceWithTheBarFull) {
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP, MSG::UPDATE_BOSS_HP};
  heroBeside(1);
  // The arrow's scale after the first and the second crack; an uncracked egg has 1.5.
  const float scales[] = {2.0f, 3.0f};
  for (int i = 0; i < 2; ++i) {
    // A crack leaves the egg in state 4, where it cannot be cracked, so the swing is forced again
    // before each hit.
    egg->setNextStageState1(3);
    // Damage of 50 still takes a single crack, and hurt returns that 1 rather than the damage.
    EXPECT_FLOAT_EQ(egg->hurt(50, 1, 0), 1);
    EXPECT_EQ(egg->stage1State, 4);
    EXPECT_FLOAT_EQ(egg->warnArrow->localScale().x, scales[i]);
    EXPECT_EQ(egg->animPlayer->currentAnimName, "hurt");
  }
  // The marks go from the highest number down: with one crack left only h1 is shown.
  EXPECT_FALSE(childShown("h3"));
  EXPECT_FALSE(childShown("h2"));
  EXPECT_TRUE(childShown("h1"));
  egg->setNextStageState1(2);
  EXPECT_TRUE(shoot());
  EXPECT_EQ(egg->stageState, 2);
  // The last crack goes straight to hatching and does not pass through the hurt state.
  EXPECT_NE(egg->stage1State, 4);
  EXPECT_FALSE(childShown("h1"));
  EXPECT_FLOAT_EQ(egg->leftHpPercent(), 1);
  ASSERT_EQ(bus.count(MSG::SHOW_BOSS_HP), 1);
  EXPECT_TRUE(std::any_cast<bool>(bus.entries.back().data));
  // The bar appears already full, so hatching sends no HP update.
  EXPECT_EQ(bus.count(MSG::UPDATE_BOSS_HP), 0);
  EXPECT_FALSE(egg->isDead);
  EXPECT_TRUE(egg->isShotEnable);
  EXPECT_FALSE(childShown("circle"));
  EXPECT_FALSE(childShown("arrow"));
}

TEST_F(EggBoss, AKillOfTheEggOnlyHatchesIt) {
  egg->dead();
  EXPECT_EQ(egg->stageState, 2);
  EXPECT_FALSE(egg->isDead);
  // A few frames give a delayed removal time to happen; the boss must still be in the list
  // afterwards.
  runFrames(5);
  EXPECT_FALSE(gm->monsterList->getList().empty());
}

TEST_F(EggBoss, TouchingTheArrowInTheSwingFlashesItAndTheEggJumpsASecondLaterWithoutACrack) {
  egg->setPosition({0, 0});
  hero->setPosition({-9.5f, 0});
  // The aim is entered first because it turns the arrow to the hero; the swing then starts from
  // that angle.
  egg->setNextStageState1(1);
  egg->setNextStageState1(3);
  ASSERT_TRUE(childShown("arrow"));
  // The arrow points at the hero, along -x: the hero steps onto its middle.
  auto* sprite = egg->warnArrow->getChild(0);
  const Vector3 mid = sprite->position();
  hero->setPosition({mid.x, mid.y});
  ASSERT_GE(framesUntil([&] { return egg->stage1State == 5; }, 10), 0);
  // The hero leaves the arrow at once, so the flash and the later jump are seen to run without
  // further contact.
  hero->setPosition({-9.5f, 0});
  auto* r = sprite->gameObject()->getComponent<platform::render::SpriteRenderer>();
  runFrames(9);  // 0.15 s: red
  EXPECT_LT(r->color().g, 0.3f);
  runFrames(9);  // 0.3 s: on its way back to white
  EXPECT_GT(r->color().g, 0.6f);
  EXPECT_NEAR(r->color().a, 0.44705883f, 1e-4f);
  // The 18 adds the two runs of nine frames above, so the total counts from the touch. The flash
  // takes 6 x 0.15 = 0.9 s, about 54 frames, and is over before the jump near frame 60.
  const int jump = framesUntil([&] { return egg->stage1State == 0; }, 120) + 18;
  EXPECT_NEAR(jump, 60, 3);
  EXPECT_EQ(egg->curHurtCount, 3);
  // Six half-cycles of 0.15 s ended white.
  EXPECT_NEAR(r->color().g, 1, 1e-3f);
}

TEST_F(EggBoss, TheSwingTableFollowsTheCracksLeftAndWraps) {
  struct Case {
    // With 0 cracks left the table for 1 is used.
    int cracks;
    const std::vector<Boss_04::RotStep>* table;
  } cases[] = {{3, &Boss_04::rotConfig1}, {2, &Boss_04::rotConfig2}, {1, &Boss_04::rotConfig3}, {0, &Boss_04::rotConfig3}};
  for (const Case& c : cases) {
    egg->curHurtCount = c.cracks;
    egg->configIdx = 0;
    egg->destRotDeg = 0;
    float turned = 0;
    // Runs one entry past the end to show the wrap: with four entries, i = 3 sets the index to 0
    // and i = 4 takes entry 0 again, leaving 1.
    for (size_t i = 0; i <= c.table->size(); ++i) {
      const auto& step = (*c.table)[i % c.table->size()];
      egg->setNextStageState1(3);
      // The target angle adds up over the swings and is not reset when the table wraps.
      turned += step.degrees;
      EXPECT_FLOAT_EQ(egg->maxTime, step.duration) << c.cracks << " " << i;
      EXPECT_FLOAT_EQ(egg->destRotDeg, turned) << c.cracks << " " << i;
      EXPECT_EQ(egg->configIdx, static_cast<int>((i + 1) % c.table->size())) << c.cracks << " " << i;
    }
  }
  EXPECT_EQ(Boss_04::rotConfig1.size(), 4u);
  EXPECT_EQ(Boss_04::rotConfig2.size(), 5u);
  EXPECT_EQ(Boss_04::rotConfig3.size(), 8u);
}

TEST_F(EggBoss, TheSwingTurnsTheArrowFromEntryToEntry) {
  heroBeside(6);
  egg->curHurtCount = 3;
  egg->configIdx = 0;
  egg->destRotDeg = 10;
  egg->setNextStageState1(3);  // (1 s, 360)
  runFrames(30);
  // Halfway through the second the arrow has turned 180 of its 360 degrees from 10. It moves 6
  // degrees a frame, so 7 allows about one frame of error.
  EXPECT_NEAR(std::remainder(egg->warnArrow->localEulerAngles().z - (10 + 180), 360.0f), 0, 7);
  runFrames(31);
  EXPECT_EQ(egg->configIdx, 2);  // the next entry, (1 s, -360)
  // The next swing starts from the full target, 10 + 360 = 370, and not from the angle folded into
  // one turn.
  EXPECT_FLOAT_EQ(egg->startRotDeg, 370);
}

TEST_F(EggBoss, TheCircleFadesWithTheHerosDistance) {
  struct Case {
    // The alpha falls in a straight line from 1 at 1.7 to 0.1 at 7.5 and is held at those ends.
    // The middle, 4.6, gives (1 + 0.1) / 2 = 0.55.
    float distance, alpha;
  } cases[] = {{1.0f, 1}, {1.7f, 1}, {4.6f, 0.55f}, {7.5f, 0.1f}, {12, 0.1f}};
  for (const Case& c : cases) {
    heroBeside(c.distance);
    egg->setNextStageState1(4);
    runFrames(1);
    EXPECT_NEAR(egg->hurtCircleRender->color().a, c.alpha, 0.01f) << c.distance;
  }
}

TEST_F(EggBoss, ObstaclesAndTheHeroInTheEggsWay) {
  auto* rock = obstacle("rock");
  auto* heroCol = hero->collider2d.get();
  ASSERT_TRUE(heroCol);
  ASSERT_EQ(heroCol->gameObject()->layer(), LayerMaskValue::Hero());
  // A rock sends the jump off again.
  egg->setNextStageState1(3);
  touch(rock);
  EXPECT_EQ(egg->stage1State, 0);
  // The hero in the swing cracks it; in the jump the egg jumps off again; in the aim nothing.
  egg->setNextStageState1(3);
  touch(heroCol);
  EXPECT_EQ(egg->curHurtCount, 2);
  EXPECT_EQ(egg->stage1State, 4);
  egg->setNextStageState1(1);
  touch(heroCol);
  EXPECT_EQ(egg->stage1State, 1);
  egg->setNextStageState1(0);
  const Vector2 before = egg->lookFacing;
  // The new direction is random and could repeat the old one, so up to five contacts are tried,
  // stopping at the first change.
  for (int i = 0; i < 5 && egg->lookFacing == before; ++i) touch(heroCol);
  EXPECT_EQ(egg->stage1State, 0);
  EXPECT_NE(egg->lookFacing, before);
  // Still 2: of the hero's contacts only the one in the swing took a crack.
  EXPECT_EQ(egg->curHurtCount, 2);
}

TEST_F(EggBoss, TheFaceChangesWithAPop) {
  egg->setNextStageState1(4);
  ASSERT_EQ(egg->emo->spriteIndex, 2);
  EXPECT_FLOAT_EQ(egg->emo->transform()->localScale().x, 0);
  runFrames(20);
  EXPECT_NEAR(egg->emo->transform()->localScale().x, 1, 1e-3f);
  // The same face again: no pop.
  egg->setEmo(2);
  // Read without stepping a frame: a restarted pop would show scale 0 here.
  EXPECT_NEAR(egg->emo->transform()->localScale().x, 1, 1e-3f);
}

// ---- the hatchling --------------------------------------------------------------------------------

TEST_F(EggBoss, TheHatchingPlaysTheShellBreakingThenTheChange) {
  hatch();
  EXPECT_EQ(egg->stage2State, 0);
  EXPECT_EQ(egg->animPlayer->currentAnimName, "small_idle");
  EXPECT_FALSE(egg->collider2d->enabled());
  EXPECT_TRUE(childShown("fx_egg_broken"));
  // A long stand-by time holds this state until the shell effect is over; the real length of
  // "change" then replaces it, which is why the next line waits for a drop below 100.
  EXPECT_FLOAT_EQ(egg->leftTime, 1000);
  ASSERT_GE(framesUntil([&] { return egg->leftTime < 100; }, 60), 40);
  EXPECT_EQ(egg->animPlayer->currentAnimName, "change");
  EXPECT_NEAR(egg->leftTime, egg->animPlayer->getAnimDuration("change"), 0.05f);
  runFrames(1);
  EXPECT_EQ(ObjExtentions::FindChild(egg->gameObject.get(), "fx_egg_broken"), nullptr);
  ASSERT_GE(framesUntil([&] { return egg->stage2State == 1; }, 60), 0);
  // The collider stays off through the whole hatching and returns only when the hatchling stands.
  EXPECT_TRUE(egg->collider2d->enabled());
  EXPECT_EQ(egg->animPlayer->currentAnimName, "idle2");
  const int stand = framesUntil([&] { return egg->stage2State == 2; }, 200);
  EXPECT_NEAR(stand, 120, 2);
  EXPECT_EQ(egg->animPlayer->currentAnimName, "run");
}

TEST_F(EggBoss, WithoutTheShellEffectTheChangeStartsAtOnce) {
  // Destroyed immediately and before hatching, so the boss finds no effect to wait for and never
  // takes the 1000 s wait.
  platform::GameObject::destroyImmediate(ObjExtentions::FindChild(egg->gameObject.get(), "fx_egg_broken"));
  hatch();
  EXPECT_EQ(egg->animPlayer->currentAnimName, "change");
  EXPECT_LT(egg->leftTime, 5);
  EXPECT_GE(framesUntil([&] { return egg->stage2State == 1; }, 120), 0);
}

TEST_F(EggBoss, TheChargeRunsAtTheHeroAndIsHurtOnlyWhileDazed) {
  testing_support::MessageLog bus{MSG::UPDATE_BOSS_HP};
  hatch();
  // 300 frames leave room for the hatching and the two seconds of standing before the first
  // charge.
  ASSERT_GE(framesUntil([&] { return egg->stage2State == 2; }, 300), 0);
  const Vector2 to = (hero->position() - egg->position()).normalized();
  EXPECT_NEAR(Vector2::dot(egg->lookFacing, to), 1, 1e-3f);
  EXPECT_NEAR(Vector2::dot(egg->rigidBody->velocity().normalized(), to), 1, 1e-2f);
  for (int s : {1, 2}) {
    egg->setNextStageState2(s);
    EXPECT_FALSE(shoot()) << s;
  }
  egg->setNextStageState2(3);
  EXPECT_TRUE(childShown("fx_yun"));
  EXPECT_TRUE(shoot());
  // Three shots were fired but one update was sent: the ignored ones do not touch the bar.
  EXPECT_EQ(bus.count(MSG::UPDATE_BOSS_HP), 1);
  const int daze = framesUntil([&] { return egg->stage2State != 3; }, 200);
  EXPECT_NEAR(daze, 120, 2);
  // After the daze it stands again before it charges.
  EXPECT_EQ(egg->stage2State, 1);
  EXPECT_FALSE(childShown("fx_yun"));
}

TEST_F(EggBoss, TheSameObstacleWithinEightSecondsDazesOnceAndAfterEightAgain) {
  hatch();
  auto* rock = obstacle("rock");
  auto* other = obstacle("other");
  // The charge is forced before each touch, because the boss changes state by itself while frames
  // run and a rock matters only in a charge.
  egg->setNextStageState2(2);
  touch(rock);
  EXPECT_EQ(egg->stage2State, 3);
  // Only a charge is stopped by a rock.
  egg->setNextStageState2(1);
  touch(other);
  EXPECT_EQ(egg->stage2State, 1);
  egg->setNextStageState2(2);
  touch(rock);
  EXPECT_EQ(egg->stage2State, 2);
  // 470 frames are 7.83 s and the 15 more below make 8.08 s, so the touches fall on both sides of
  // the limit. The ignored touches do not renew the memory; otherwise the one at 8.08 s would be
  // ignored too.
  runFrames(470);  // 7.8 s on the engine clock
  egg->setNextStageState2(2);
  touch(rock);
  EXPECT_EQ(egg->stage2State, 2);
  runFrames(15);  // beyond 8 s
  egg->setNextStageState2(2);
  touch(rock);
  EXPECT_EQ(egg->stage2State, 3);
  // Another rock dazes at once.
  egg->setNextStageState2(2);
  touch(other);
  EXPECT_EQ(egg->stage2State, 3);
}

TEST_F(EggBoss, TheHatchlingsDeathHidesTheBar) {
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP};
  hatch();
  // The first dead() only hatched the egg; this second one, in stage 2, is a real death.
  egg->dead();
  EXPECT_TRUE(egg->isDead);
  // One message from hatching with true and one from the death with false.
  ASSERT_EQ(bus.count(MSG::SHOW_BOSS_HP), 2);
  EXPECT_FALSE(std::any_cast<bool>(bus.entries.back().data));
}

}  // namespace
