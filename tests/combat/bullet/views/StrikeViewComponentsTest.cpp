// The strike views (laser, falling sword, thunder, lightning bolts, holy-water drop, meteor
// cluster), built from the shipped view assets and stepped frame by frame on the fixed clock.
#include <cmath>
#include <set>

#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "combat/bullet/views/StrikeViewComponents.h"
#include "platform/core/Random.h"
#include "tests/combat/bullet/views/ViewFixture.h"

namespace {

// Steps the shipped strike views through their phases and checks when the collider, the falling
// part and the impact effect switch. The collider is what lets a strike hit, so most tests place
// its on and off times between two frame counts, or count frames until it changes. Positions are
// read from named children of the view, and the phase from the component's public state field.
// Screen bounds, the random seed and the pause flag are shared statics, so a test sets them before
// the step that depends on them.
class StrikeViewComponents : public view_test::ViewTest {};

TEST_F(StrikeViewComponents, TheLaserHitsOnlyFromHalfASecondToAbout086) {
  auto* go = view("401");
  auto* laser = go->getComponent<BulletJiGuangAnim>();
  EXPECT_TRUE(child(go, "preRay")->gameObject()->activeSelf());
  EXPECT_FALSE(child(go, "ray")->gameObject()->activeSelf());
  // The hit window is bracketed by frame totals: off at 29, on at 32, still on at 50 and off again
  // at 54, which is 0.9 s.
  runFrames(29);  // 0.483 s
  EXPECT_FALSE(colliderOn(go, "col"));
  runFrames(3);  // 0.533 s
  EXPECT_TRUE(colliderOn(go, "col"));
  EXPECT_FALSE(child(go, "preRay")->gameObject()->activeSelf());
  runFrames(18);  // 0.833 s
  EXPECT_TRUE(colliderOn(go, "col"));
  EXPECT_EQ(laser->state, 2);
  runFrames(4);  // 0.9 s
  EXPECT_FALSE(colliderOn(go, "col"));
  EXPECT_EQ(laser->state, 3);
  EXPECT_FALSE(child(go, "ray")->gameObject()->activeSelf());
}

TEST_F(StrikeViewComponents, TheThunderLandsAt03AndBurnsHalfASecond) {
  auto* go = view("416");
  EXPECT_FALSE(colliderOn(go, "col"));
  EXPECT_FLOAT_EQ(child(go, "col")->localScale().x, 0);
  // Frames while the collider is off, then on.
  int off = 0, on = 0;
  // The limit of 60 frames ends the loop if the collider never comes on; the count is then 1 s and
  // the check on 0.3 s fails.
  while (!colliderOn(go, "col") && off < 60) {
    runFrames(1);
    ++off;
  }
  EXPECT_NEAR(static_cast<float>(off) * view_test::kDt, 0.3f, 2 * view_test::kDt);
  EXPECT_TRUE(child(go, "ken")->gameObject()->activeSelf());
  EXPECT_NEAR(child(go, "yunShi")->localPosition().y, 0, 1e-4f);
  while (colliderOn(go, "col") && on < 60) {
    runFrames(1);
    ++on;
  }
  EXPECT_NEAR(static_cast<float>(on) * view_test::kDt, 0.5f, 2 * view_test::kDt);
  EXPECT_EQ(go->getComponent<BulletLeiFaAnim>()->state, 3);
}

TEST_F(StrikeViewComponents, ALightningBoltKeepsFallingWhilePausedTheFallingSwordDoesNot) {
  auto* bolt = view("208");
  auto* sword = view("216");
  auto* jian = sword->getComponent<BulletJianZhenAnim>();
  // The sword's "start" takes 0.2 s; then it falls.
  runFrames(14);
  ASSERT_EQ(jian->state, 1);
  // The bolt has been falling during the sword's 14 frames, so it is restarted to begin the pause
  // at its full height of 10.
  reuse(bolt);
  pause(true);
  const float swordY = child(sword, "view")->localPosition().y;
  EXPECT_FLOAT_EQ(child(bolt, "root")->localPosition().y, 10);
  // Five frames catch the bolt in mid-fall and ten find it landed. At 20 frames (0.333 s) its 0.3
  // s are over.
  runFrames(5);
  EXPECT_LT(child(bolt, "root")->localPosition().y, 10);
  EXPECT_EQ(child(sword, "view")->localPosition().y, swordY);
  runFrames(5);
  EXPECT_FLOAT_EQ(child(bolt, "root")->localPosition().y, 0);
  EXPECT_TRUE(child(bolt, "view")->gameObject()->activeSelf());
  EXPECT_FALSE(colliderOn(sword));
  runFrames(10);
  EXPECT_FALSE(child(bolt, "root")->gameObject()->activeSelf()) << "gone after 0.3 s";
  pause(false);
  // The sword picks up its fall where the pause held it and needs the unpaused frames to land.
  runFrames(20);
  EXPECT_EQ(jian->state, 2);
  EXPECT_TRUE(colliderOn(sword));
  EXPECT_NEAR(child(sword, "view")->localPosition().y, 0, 1e-4f);
}

TEST_F(StrikeViewComponents, TwoSuperBoltsInARowComeFromOppositeCorners) {
  // The rectangle runs from x = -8 to -8 + 16 = 8. Opposite corners therefore give -8 * 8 = -64,
  // while the same corner twice would give +64.
  GameMap::screenRect = {-8, -5, 16, 10};
  auto* a = view("408");
  runFrames(1);
  auto* b = view("408");
  runFrames(1);
  const platform::Vector3 fa = a->getComponent<BulletShanDianSuperAnim>()->farPos;
  const platform::Vector3 fb = b->getComponent<BulletShanDianSuperAnim>()->farPos;
  EXPECT_FLOAT_EQ(fa.y, 8);
  EXPECT_FLOAT_EQ(fb.y, 8);
  EXPECT_FLOAT_EQ(fa.x * fb.x, -64) << "one from each top corner";
  // The bolt's up axis points at its corner; its effect shows with the impact.
  const platform::Vector3 up = child(a, "root")->up();
  // The cross product of two parallel vectors is zero, so this compares directions without
  // normalising the corner's position.
  EXPECT_NEAR(up.x * fa.y - up.y * fa.x, 0, 1e-3f);
  runFrames(12);
  EXPECT_TRUE(child(a, "effect")->gameObject()->activeSelf());
  // The next use of the first comes from the other side again.
  reuse(a);
  runFrames(1);
  // The side alternates across all bolts and not per view: a took one side, b the other, so the
  // third use is back on a's first side.
  EXPECT_FLOAT_EQ(a->getComponent<BulletShanDianSuperAnim>()->farPos.x, fa.x);
}

TEST_F(StrikeViewComponents, TheHolyWaterDropFallsOntoItsPoolWhichThenHurts) {
  auto* go = view("206");
  auto* drop = go->getComponent<BulletShengShuiAnim>();
  EXPECT_FLOAT_EQ(drop->startPos.y, 5);
  // The drop's start x is random, so only its range can be checked.
  EXPECT_GE(drop->startPos.x, -2.5f);
  EXPECT_LE(drop->startPos.x, 2.5f);
  EXPECT_FALSE(colliderOn(go, "circle"));
  // 15 frames are 0.25 s, half of the fall, so the drop is halfway down from 5. At 31 frames
  // (0.517 s) it has landed.
  runFrames(15);
  EXPECT_NEAR(child(go, "drop")->localPosition().y, 2.5f, 0.1f);
  runFrames(16);
  EXPECT_FALSE(child(go, "drop")->gameObject()->activeSelf());
  EXPECT_TRUE(colliderOn(go, "circle"));
}

TEST_F(StrikeViewComponents, TheMeteorClusterDropsFiveMeteorsFifthsOfASecondApartInAShuffledOrder) {
  // A fixed seed makes the shuffles repeatable, so finding more than one order in six uses does
  // not hang on luck.
  platform::Random::seed(3);
  auto* go = view("418");
  auto* cluster = go->getComponent<BulletYunShiAnim>();
  ASSERT_EQ(cluster->list.size(), 5u);
  EXPECT_FALSE(child(go, "small")->gameObject()->activeSelf()) << "the template is hidden";
  std::set<std::vector<int>> orders;
  for (int use = 0; use < 6; ++use) {
    if (use > 0) reuse(go);
    std::set<int> delays;
    std::vector<int> order;
    for (size_t k = 0; k < cluster->list.size(); ++k) {
      auto* s = cluster->list[k].get();
      // Delays are kept as whole tenths of a second, since floats such as 0.6 would not compare
      // exactly. Five meteors filling a set of five values also proves that no delay is used
      // twice.
      delays.insert(static_cast<int>(std::lround(s->startDelay * 10)));
      const platform::Vector3 p = s->transform()->localPosition();
      EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 0.8f, 1e-4f);
      // Which pentagon corner falls k-th.
      order.push_back(static_cast<int>(std::lround(std::atan2(p.y, p.x) * 57.29578f)));
    }
    EXPECT_EQ(delays, (std::set<int>{0, 2, 4, 6, 8}));
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1u);
  // Every meteor lands half a second after its delay, its collider on from then.
  reuse(go);
  // -1 marks a meteor that has not landed; one that never does keeps it and fails the last check.
  std::vector<float> landAt(5, -1);
  // 90 frames are 1.5 s, enough for the last meteor, which lands at 0.8 + 0.5 = 1.3 s.
  for (int f = 1; f <= 90; ++f) {
    runFrames(1);
    for (size_t k = 0; k < 5; ++k)
      if (landAt[k] < 0 && cluster->list[k]->state == 2) landAt[k] = static_cast<float>(f) * view_test::kDt;
  }
  // The k-th list entry has the k-th delay, so the shuffle changes which corner an entry falls on
  // and not when it falls.
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(landAt[k], 0.2f * static_cast<float>(k) + 0.5f, 2.5f * view_test::kDt) << k;
}

}  // namespace
