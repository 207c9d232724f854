// The door boss in a started battle: its hands' turns and slams, the lights and the door, the
// bullets' verdict, its death; and its ray's cycle of aim, sweep and sweep back.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityBullet.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tests/combat/boss/BossFixture.h"
#include "battle/entity/SpriteSheetPlayer.h"

namespace {

using boss_test::BossTest;
using platform::Vector2;
using platform::Vector3;

// Puts the door boss into the battle and borrows pointers to its hands and ray. They belong to the
// boss's view and are good only while that view lives.
class DoorBossTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    door = boss<Boss_03>("b_103");
    ASSERT_TRUE(door);
    anim = door->bossAnim.get();
    ASSERT_TRUE(anim);
    left = anim->left_hand.get();
    right = anim->right_hand.get();
    ray = anim->rayAnim.get();
    ASSERT_TRUE(left && right && ray);
  }
  // The pad's place without its depth, so the hero can be set on it and the hand's landing
  // measured from it.
  Vector2 pad(bool leftSide) const {
    const Vector3 p = (leftSide ? anim->left_touch_player : anim->right_touch_player)->transform()->position();
    return {p.x, p.y};
  }
  // Turns a count of frames into seconds at the 60 frames a second the battle runs on.
  float seconds(int frames) const { return static_cast<float>(frames) / 60.0f; }

  std::shared_ptr<Boss_03> door;
  Boss_03_Anim* anim = nullptr;
  Boss_03_Hand_Anim *left = nullptr, *right = nullptr;
  Boss_03_Ray_Anim* ray = nullptr;
};

// ---- hands, lights and door -----------------------------------------------------------------------

using DoorBossHands = DoorBossTest;

TEST_F(DoorBossHands, StandsAtTheTopWhateverItIsGivenAndShowsTheBar) {
  // Starts after SetUp has placed the first boss, so the one message counted is that of the
  // second.
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP};
  auto other = boss<Boss_03>("b_103", {-5, -5});
  EXPECT_EQ(other->position(), (Vector2{0, 12}));
  ASSERT_EQ(bus.count(MSG::SHOW_BOSS_HP), 1);
  EXPECT_TRUE(std::any_cast<bool>(bus.entries.back().data));
  // Unlike the circling boss, this one is destroyed on removal and not kept for reuse.
  EXPECT_TRUE(other->destoryWhenRemove);
}

TEST_F(DoorBossHands, AtXZeroTheLeftHandSlamsAndTheRightNeverStartsMeanwhile) {
  // The middle belongs to the left hand: at x = 0 it is the left that slams.
  hero->setPosition({0, 6});
  ASSERT_GE(framesUntil([&] { return left->isMoving; }, 10), 0);
  EXPECT_FALSE(right->isMoving);
  // The hero crossing to the right mid-slam does not start the other hand.
  hero->setPosition({2, 6});
  // The condition is tested before each frame, so the expectation inside it watches the right hand
  // through the whole slam.
  ASSERT_GE(framesUntil([&] {
              EXPECT_FALSE(right->isMoving);
              return !left->isMoving;
            }, 120), 0);
  EXPECT_GE(framesUntil([&] { return right->isMoving; }, 10), 0);
}

TEST_F(DoorBossHands, ASlamLandsAfter1_15SecondsAndTheHandStartsAgainAfter3_15AtTheEarliest) {
  hero->setPosition({-2, 6});
  ASSERT_GE(framesUntil([&] { return left->isMoving; }, 10), 0);
  const float start = platform::Time::time();
  // The earliest next start is fixed when the slam begins: 1.15 s of slam and 2 s of rest.
  EXPECT_NEAR(left->nextMoveTime - start, 3.15f, 1e-4f);
  const int landing = framesUntil([&] { return !left->isMoving; }, 200);
  // 1.15 s are 69 frames; the margin of 2.5 frames takes in the rounding of the steps to whole
  // frames.
  EXPECT_NEAR(seconds(landing), 1.15f, 2.5f / 60);
  // It rests 2 s, but never starts before 3.15 s from the last start.
  EXPECT_NEAR(left->nextMoveTime - platform::Time::time(), 2, 1.5f / 60);
  EXPECT_NEAR(left->nextMoveTime - start, 3.15f, 1e-4f);
  // The slam followed the hero: it landed where the hero stood.
  EXPECT_LT(Vector3::distance(left->transform()->position(), {-2, 6, 0}), 0.05f);
  const int again = framesUntil([&] { return left->isMoving; }, 400);
  ASSERT_GT(again, 0);
  // The lower bound leaves room only for float rounding, since starting early breaks the rule; the
  // upper one allows the two frames a start may need to be noticed.
  EXPECT_GE(platform::Time::time() - start, 3.15f - 1e-3f);
  EXPECT_LE(platform::Time::time() - start, 3.15f + 2.0f / 60);
}

TEST_F(DoorBossHands, AHandFollowsOnly0_85SecondsSoTheHeroCanStepAway) {
  hero->setPosition({-2, 6});
  ASSERT_GE(framesUntil([&] { return left->isMoving; }, 10), 0);
  // The follow ends after 51 frames and the landing comes at about 69, so at 54 the hand is still
  // up but no longer steering.
  runFrames(54);  // 0.9 s: the follow is over
  hero->setPosition({-2, 3});
  ASSERT_GE(framesUntil([&] { return !left->isMoving; }, 60), 0);
  // The hand comes down where the hero stood before stepping 3 away.
  EXPECT_LT(Vector3::distance(left->transform()->position(), {-2, 6, 0}), 0.05f);
}

TEST_F(DoorBossHands, BothLightsLitOpenTheDoorAndTheNextLiftClosesIt) {
  auto* leftCol = anim->left_hand_col.get();
  // A slam follows the hero, so standing on the pad brings the hand down on it.
  hero->setPosition(pad(true));
  ASSERT_GE(framesUntil([&] { return left->isMoving; }, 10), 0);
  // The hand's collider is off while the hand is up and comes back with the landing.
  EXPECT_FALSE(leftCol->enabled());
  ASSERT_GE(framesUntil([&] { return !left->isMoving; }, 120), 0);
  EXPECT_TRUE(leftCol->enabled());
  EXPECT_TRUE(anim->leftLightState);
  EXPECT_FALSE(anim->isDoorOpen);
  // Leaves the light time to fade to its new colour; the right one must still be dark.
  runFrames(20);
  EXPECT_EQ(anim->left_light_body->color(), (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(anim->right_light_body->color(), anim->darkColor);

  // On the right side the hero draws the right hand only, so the left one stays down and its light
  // stays lit.
  hero->setPosition(pad(false));
  ASSERT_GE(framesUntil([&] { return right->isMoving; }, 10), 0);
  ASSERT_GE(framesUntil([&] { return !right->isMoving; }, 120), 0);
  EXPECT_TRUE(anim->rightLightState);
  EXPECT_TRUE(anim->isDoorOpen);
  runFrames(15);
  // The two halves slide apart, from 0.035 either side of the middle when closed to 0.12 when
  // open.
  EXPECT_NEAR(anim->left_door->localPosition().x, -0.12f, 1e-4f);
  EXPECT_NEAR(anim->right_door->localPosition().x, 0.12f, 1e-4f);

  // The right hand rises again: its side goes dark and the door closes at that moment.
  ASSERT_GE(framesUntil([&] { return right->isMoving; }, 200), 0);
  EXPECT_FALSE(anim->rightLightState);
  // Only the side of the rising hand goes dark, and one dark side is enough to close the door.
  EXPECT_TRUE(anim->leftLightState);
  EXPECT_FALSE(anim->isDoorOpen);
  runFrames(15);
  EXPECT_NEAR(anim->left_door->localPosition().x, -0.035f, 1e-4f);
  EXPECT_NEAR(anim->right_door->localPosition().x, 0.035f, 1e-4f);
}

TEST_F(DoorBossHands, ALandingWithin1_4OfThePadLightsItAndFartherDoesNot) {
  // The landing itself, with the hand set down at an exact distance from its pad.
  struct Case {
    float offset;
    bool lit;
  } cases[] = {{1.4f, true}, {1.41f, false}, {0, true}};
  for (const Case& c : cases) {
    // Lifts the hand first, which puts the light out, so a case cannot pass on the light of the
    // one before it.
    left->onTouched(false);
    ASSERT_FALSE(anim->leftLightState);
    const Vector2 p = pad(true);
    // Shifted along x only, so the offset is the exact distance: 1.4 still lights the pad and 1.41
    // does not.
    left->transform()->setPosition({p.x + c.offset, p.y, 0});
    left->onTouched(true);
    EXPECT_EQ(anim->leftLightState, c.lit) << c.offset;
  }
}

TEST_F(DoorBossHands, AHeroFarAboveOrBelowDrawsNoSlamWhileTheRayCyclesOn) {
  // The boss stands at y = 12, so these heroes are 9.5 above and 12 below it, both beyond the
  // reach of 9.
  for (Vector2 at : {Vector2{0, 21.5f}, Vector2{0, 0}}) {
    hero->setPosition(at);
    int steps = 0;
    int last = ray->state;
    // Ten seconds. A sweep of about 2.9 s and its rest of 2 s make a step of about 4.9 s, so the
    // ray changes state at least twice.
    for (int i = 0; i < 600; ++i) {
      runFrames(1);
      ASSERT_FALSE(left->isMoving || right->isMoving) << at.y;
      if (ray->state != last) ++steps, last = ray->state;
    }
    EXPECT_GE(steps, 2) << at.y;
  }
  // Within 9 the hands reach.
  hero->setPosition({0, 3.5f});
  EXPECT_GE(framesUntil([&] { return left->isMoving; }, 200), 0);
}

TEST_F(DoorBossHands, ABulletAtTheClosedDoorFliesOnAndHurtsOnceTheDoorOpens) {
  testing_support::MessageLog bus{MSG::UPDATE_BOSS_HP};
  auto b = bullet(door->position() + Vector2{0, -1}, 2);
  const float hp = door->curHp();
  b->attackRole(door.get());
  // The closed door neither costs the bullet a hit nor marks the boss as met, so the same bullet
  // can still hurt it once the door is open.
  EXPECT_EQ(b->curLifeCount, 2);
  EXPECT_FLOAT_EQ(door->curHp(), hp);
  // Opened directly, so the verdict is tested without the hands and lights.
  anim->openDoor();
  b->attackRole(door.get());
  EXPECT_EQ(b->curLifeCount, 1);
  EXPECT_LT(door->curHp(), hp);
  EXPECT_EQ(bus.count(MSG::UPDATE_BOSS_HP), 1);
  // Far from the door (a hand, the ray's end) a bullet flies on even with the door open.
  auto far = bullet(door->position() + Vector2{2.5f, -2}, 2);
  const float now = door->curHp();
  // About 3.2 from the boss's position, against 1 for the bullet that hurt it.
  far->attackRole(door.get());
  EXPECT_EQ(far->curLifeCount, 2);
  EXPECT_FLOAT_EQ(door->curHp(), now);
}

TEST_F(DoorBossHands, DeathStopsTheHandsAndTheRayHidesTheBarAndRemovesItFiveSecondsLater) {
  testing_support::MessageLog bus{MSG::SHOW_BOSS_HP};
  hero->setPosition(pad(true));
  ASSERT_GE(framesUntil([&] { return left->isMoving; }, 10), 0);
  // A third of a second into the slam, so death finds the left hand in the air.
  runFrames(20);
  door->dead();
  // Noted at once, as the five seconds count from the death and not from the landing.
  const int64_t deathFrame = platform::Time::frameCount();
  ASSERT_EQ(bus.count(MSG::SHOW_BOSS_HP), 1);
  EXPECT_FALSE(std::any_cast<bool>(bus.entries.back().data));
  // The boss drops its target by the next frame, and with it go the colliders of the ray's end and
  // of the resting hand.
  runFrames(1);
  EXPECT_FALSE(anim->target);
  EXPECT_FALSE(ray->end_col->enabled());
  EXPECT_FALSE(anim->right_hand_col->enabled());
  // The slam under way lands, lights nothing and leaves its collider off.
  ASSERT_GE(framesUntil([&] { return !left->isMoving; }, 120), 0);
  // The hand came down on the pad the hero stands on, which would light it if the boss were alive.
  EXPECT_FALSE(anim->leftLightState);
  EXPECT_FALSE(anim->left_hand_col->enabled());
  // No slam starts, and the boss stays its 5 s.
  for (int i = 0; i < 200; ++i) {
    runFrames(1);
    ASSERT_FALSE(left->isMoving || right->isMoving);
  }
  EXPECT_FALSE(gm->monsterList->getList().empty());
  ASSERT_GE(framesUntil([&] { return gm->monsterList->getList().empty(); }, 200), 0);
  // 5 s are 300 frames; the margin is 3 frames.
  EXPECT_NEAR(static_cast<double>(platform::Time::frameCount() - deathFrame), 300, 3);
}

// ---- the ray --------------------------------------------------------------------------------------

using DoorBossRay = DoorBossTest;

TEST_F(DoorBossRay, AimsRestsSweepsRestsSweepsBackRestsAndAimsAgain) {
  // The boss's view was loaded with the hero as target: the aim began with it.
  ASSERT_EQ(ray->state, 0);
  ASSERT_TRUE(ray->isShooting);
  EXPECT_TRUE(ray->end_col->enabled());
  const Vector3 start = ray->endNode->localPosition();
  EXPECT_NEAR(start.x, 0, 1e-4f);
  EXPECT_NEAR(start.y, -1.36f, 1e-4f);  // towards the hero below
  runFrames(29);
  EXPECT_NEAR(ray->endNode->localPosition().y, -1.36f, 1e-4f);  // the 0.5 s wait
  // The 29 frames already run belong to the aim and are added back.
  const int aimEnd = framesUntil([&] { return !ray->isShooting; }, 200) + 29;
  // After the 0.5 s wait the end moves from 1.36 to 3 below, 1.64 at a speed of 1.5, or about 1.09
  // s: nearly 1.6 s in all.
  EXPECT_NEAR(seconds(aimEnd), 0.5f + 1.64f / 1.5f, 2.5f / 60);
  EXPECT_NEAR(ray->endNode->localPosition().y, -3, 1e-3f);
  EXPECT_FALSE(ray->end_col->enabled());

  // The two sweeps are mirror images: state 1 turns from -36 to 36 degrees and state 2 back again.
  struct Step {
    int state;
    float from, to;
  } steps[] = {{1, -36, 36}, {2, 36, -36}};
  for (const Step& s : steps) {
    const int rest = framesUntil([&] { return ray->isShooting; }, 200);
    EXPECT_NEAR(seconds(rest), 2, 1.5f / 60) << s.state;
    EXPECT_EQ(ray->state, s.state);
    EXPECT_TRUE(ray->end_col->enabled());
    const float a0 = ray->transform()->localEulerAngles().z;
    // Angles are compared modulo a full turn, since -36 may be read back as 324.
    EXPECT_NEAR(std::remainder(a0 - s.from, 360.0f), 0, 1e-3f) << s.state;
    runFrames(60);
    // The end point runs on the arc below the ray.
    const Vector3 e = ray->endNode->localPosition();
    EXPECT_NEAR(std::sqrt(e.x * e.x + e.y * e.y), 2.375f, 1e-3f);
    // At the widest angle the end is 2.375 * cos(36°), about 1.92, below the ray, so it stays
    // under -1.9 throughout the sweep.
    EXPECT_LT(e.y, -1.9f);
    const int sweep = framesUntil([&] { return !ray->isShooting; }, 300) + 60;
    // The wait of 0.5 s and the turn together take about 172 frames, of which the 60 run above are
    // added back.
    EXPECT_NEAR(seconds(sweep), 0.5f + 2.3627396f, 2.5f / 60) << s.state;
    EXPECT_NEAR(std::remainder(ray->transform()->localEulerAngles().z - s.to, 360.0f), 0, 1e-2f) << s.state;
  }
  const int rest = framesUntil([&] { return ray->isShooting; }, 200);
  EXPECT_NEAR(seconds(rest), 2, 1.5f / 60);
  EXPECT_EQ(ray->state, 0);
  EXPECT_NEAR(ray->endNode->localPosition().y, -1.36f, 1e-3f);
}

TEST_F(DoorBossRay, ClearingTheTargetSwitchesTheEndOffAndStartsNoFurtherStep) {
  // Past the 30 frames of waiting and before the aim ends at about 96, so the end point is moving.
  runFrames(40);
  ASSERT_TRUE(ray->isShooting);
  anim->setTarget(nullptr);
  EXPECT_FALSE(ray->end_col->enabled());
  // The running aim finishes its move.
  ASSERT_GE(framesUntil([&] { return !ray->isShooting; }, 120), 0);
  EXPECT_NEAR(ray->endNode->localPosition().y, -3, 1e-3f);
  // 400 frames are about 6.7 s, far more than the 2 s rest after which a live ray would start its
  // next step.
  for (int i = 0; i < 400; ++i) {
    runFrames(1);
    ASSERT_FALSE(ray->isShooting);
  }
  EXPECT_FALSE(ray->end_col->enabled());
}

TEST_F(DoorBossRay, PausedTheRestStandsAndTheEndLeavesTheArcWhileTheBeamsFlicker) {
  auto* beam = ray->leftLine.get();
  ASSERT_TRUE(beam);
  ASSERT_GE(framesUntil([&] { return !ray->isShooting; }, 200), 0);
  runFrames(30);
  const float rest = ray->leftTime;
  gm->pause(PauseFlag::zan_ting);
  // 5 s, longer than the whole rest, so a rest that ran on would have begun the sweep.
  runFrames(300);
  EXPECT_FLOAT_EQ(ray->leftTime, rest);
  EXPECT_FALSE(ray->isShooting);
  gm->resume(PauseFlag::zan_ting);
  ASSERT_GE(framesUntil([&] { return ray->isShooting; }, 200), 0);
  ASSERT_EQ(ray->state, 1);
  // Half a second of waiting and half a second of turning, so the pause falls inside the sweep.
  runFrames(60);
  gm->pause(PauseFlag::zan_ting);
  const Vector3 held = ray->endNode->localPosition();
  int toggles = 0;
  bool big = beam->isBig;
  for (int i = 0; i < 60; ++i) {
    runFrames(1);
    if (beam->isBig != big) ++toggles, big = beam->isBig;
  }
  // The sweep's turn runs on; the end point is no longer put on the arc.
  EXPECT_EQ(ray->endNode->localPosition(), held);
  // Where the end point would be if it still followed the ray's present angle. The distance from
  // the held point shows that the ray has turned on meanwhile.
  const Vector3 arc = -ray->transform()->up() * 2.375f;
  EXPECT_GT(Vector3::distance(held, arc), 0.1f);
  // About 10 changes in 60 frames, so the beam switches width roughly every 6 frames even while
  // paused.
  EXPECT_GE(toggles, 9);
  EXPECT_LE(toggles, 11);
  // The beam keeps reaching to the end point.
  const float length = Vector3::distance(beam->transform()->position(), ray->endNode->position());
  EXPECT_NEAR(beam->render->size().y, 0.25f * length + 0.06f, 1e-4f);
  gm->resume(PauseFlag::zan_ting);
}

TEST_F(DoorBossRay, ABeamFourLongIsOneAndSixHundredthsHighWithItsSpriteAtHalf) {
  auto* beam = ray->leftLine.get();
  auto end = platform::GameObject::create("end");
  end->transform()->setPosition(beam->transform()->position() + Vector3{0, -4, 0});
  // Points the beam at an end of the test's own, 4 straight below, so its length is exact and does
  // not depend on the ray's step.
  beam->endPos = platform::Ptr<platform::Transform>::from(end->transform());
  runFrames(1);
  // A quarter of the length plus 0.06: 4 * 0.25 + 0.06 = 1.06.
  EXPECT_NEAR(beam->render->size().y, 1.06f, 1e-4f);
  EXPECT_NEAR(beam->tran_render->localPosition().y, 0.5f, 1e-4f);
  // The flicker goes on during the test, so either width may be showing.
  EXPECT_NEAR(beam->render->size().x, beam->isBig ? 0.1f : 0.05f, 1e-6f);
  // Its up axis points at the end.
  const Vector3 up = beam->transform()->up();
  EXPECT_NEAR(up.x, 0, 1e-4f);
  EXPECT_NEAR(up.y, -1, 1e-4f);
  platform::GameObject::destroyImmediate(end.get());
}

}  // namespace
