// The companion weapons in a headless world with monsters: the flying swords with their shipped
// view, and the pigeons with theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/FlightPathBullets.h"
#include "combat/weapon/CompanionWeapons.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;

// Each path here is both the prefab of a row in cfg() and an entry in the list that SetUp caches,
// so a new view has to be added in both places.
constexpr const char* kSwords = "Assets/Game/weapon/weapon_217.prefab";
constexpr const char* kPigeon = "Assets/Game/weapon/weapon_209.prefab";
constexpr const char* kSuperPigeon = "Assets/Game/weapon/weapon_210.prefab";
constexpr const char* kDiveView = "Assets/Game/bullet/bullet_209.prefab";

// Degrees counter-clockwise from the positive x axis, between -180 and 180: {0, 1} gives 90 and
// {0, -1} gives -90.
float angleOf(platform::Vector2 v) { return std::atan2(v.y, v.x) * platform::kRad2Deg; }
// Signed shortest turn from b to a, so a wrap past 180 does no harm: turn(10, 350) is 20, not
// -340. An exact half turn can come out as 180 or -180, so a caller expecting one takes the
// absolute value.
float turn(float a, float b) { return std::remainder(a - b, 360.0f); }
platform::Vector2 world(const platform::GameObject* go) {
  const platform::Vector3 p = go->transform()->position();
  return {p.x, p.y};
}
// Relative to the parent, so a ring's angle can be read without the weapon's own position mixed
// in.
platform::Vector2 local(const platform::GameObject* go) {
  const platform::Vector3 p = go->transform()->localPosition();
  return {p.x, p.y};
}

// Adds its own bullet and weapon rows to the shared battle config, hangs the weapons on the hero
// and drives them by hand: weapon() creates one, the test calls shot(), and frame() moves time on.
class CompanionWeapons : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    // The high lifeCount together with bThrough leaves lifeTime as the limit that matters in these
    // short runs. The radius stays 0 unless a row gives one.
    auto bullet = [&](const char* id, int classId, float speed, float life, const char* prefab, float radius = 0) {
      doc["bullet_db"][id] = {{"id", id},       {"classId", classId}, {"speed", speed},    {"lifeTime", life},
                              {"lifeCount", 999}, {"bThrough", true},   {"rndBornRadius", radius}, {"atk", 5},
                              {"prefab", prefab}};
    };
    // strike and still differ only in speed, 6 against 0. The zero is what gives the swords0
    // weapon a flight that takes no time.
    bullet("strike", 0, 6, 0.2f, bullet_test::kBall);
    bullet("still", 0, 0, 0.2f, bullet_test::kBall);
    // dive and plain share speed, life and radius. Their classId sets them apart: dive yields a
    // BulletGeZi, while plain serves as the wrong kind of bullet for a pigeon.
    bullet("dive", 8, 8, 3, kDiveView, 1.8f);
    bullet("plain", 0, 8, 3, bullet_test::kBall, 1.8f);
    // The shotDeltaTime of 0.2 is the gap the sword test measures between departures, and the
    // bulletMaxCount of 8 leaves room to raise a count from 3 to 4.
    auto weapon = [&](const char* id, int classId, const char* bulletId, const char* prefab, int count) {
      doc["weapon_db"][id] = {{"id", id},           {"classId", classId}, {"bulletId", bulletId},
                              {"bulletCount", count}, {"bulletMaxCount", 8}, {"shotDelta", 100},
                              {"shotDir", 0},       {"shotDeltaTime", 0.2}, {"active", true},
                              {"shootRage", 6},     {"prefab", prefab}};
    };
    weapon("swords", 17, "strike", kSwords, 3);
    weapon("swords0", 17, "still", kSwords, 3);
    weapon("pigeon", 9, "dive", kPigeon, 3);
    // The same row as pigeon under a second id, so that one hero can carry two plain pigeons at
    // once.
    weapon("pigeon2", 9, "dive", kPigeon, 3);
    weapon("super", 10, "dive", kSuperPigeon, 3);
    weapon("superplain", 10, "plain", kSuperPigeon, 3);
    return platform::codec::dumpJson(doc);
  }
  void SetUp() override {
    BulletTest::SetUp();
    cache<platform::PrefabAsset>({kSwords, kPigeon, kSuperPigeon, kDiveView});
  }

  // Adds the weapon to the hero and casts it to the class the test expects. A wrong class only
  // records a failure and returns null, because a fatal assertion cannot be used in a function
  // that returns a value; callers therefore assert on the result before using it.
  template <class W>
  std::shared_ptr<W> weapon(const std::string& id) {
    auto w = std::dynamic_pointer_cast<W>(hero->addWeapon(id));
    EXPECT_NE(w, nullptr) << id;
    if (w) {
      EXPECT_TRUE(w->bLoaded) << id;
      // The tests fire by hand.
      w->leftShotTime = 1000;
    }
    return w;
  }

  // One battle frame for the weapon: physics, the weapon's update, the bullet pass.
  void frame(EntityWeapon& w, int frames = 1) {
    // Only the weapon passed in gets its Update. Another weapon on the same hero stands still
    // meanwhile, which lets a test run two of them one after the other and still measure each turn
    // separately.
    for (int i = 0; i < frames; ++i) {
      runFrames(1);
      // The global delta is set to the same step that Update receives, after the world has run and
      // before the weapon and the bullets use it.
      GameManager::deltaTime = kDt;
      w.Update(kDt);
      gm->bulletList->DoForeach();
    }
  }
};

TEST_F(CompanionWeapons, ThreeSwordsLeaveInTurnStrikeOnAnAcceleratingPathAndFlyBackToTheirOrbit) {
  auto m = monster({3, 0});
  step();
  auto w = weapon<WeaponFeiJian>("swords");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->itemTemplate.get(), nullptr);
  EXPECT_FALSE(w->itemTemplate->activeSelf());
  // Half a second for the swords to catch up with their orbit points before the distances are
  // measured.
  frame(*w, 30);
  ASSERT_EQ(w->bullets.size(), 3u);
  for (auto& sword : w->bullets) {
    EXPECT_EQ(sword->state, FeiJianItem::kOrbit);
    // The orbit point lies exactly on the 1.5 circle, but the sword follows it, hence the looser
    // tolerance on this distance than on the next.
    EXPECT_NEAR(platform::Vector2::distance(sword->position(), sword->rotatePos), 0, 0.05f);
    EXPECT_NEAR(platform::Vector2::distance(sword->rotatePos, w->position()), 1.5f, 1e-3f);
  }
  w->shot();
  // For each sword, the frame index at which it was first seen leaving, striking and back in
  // orbit. -1 means not yet, so a skipped stage shows up as a failed check after the loop.
  std::vector<int> left(3, -1), struck(3, -1), home(3, -1);
  std::vector<std::vector<float>> steps(3);
  std::vector<platform::Vector2> last(3);
  // Seeded before the first frame, so that the first outward step is measured from where the sword
  // waited.
  for (size_t i = 0; i < 3; ++i) last[i] = w->bullets[i]->position();
  std::set<int> strikes;
  for (int f = 0; f < 240; ++f) {
    frame(*w);
    // The bullets are scanned before the swords. A sword seen turning back in this frame then
    // finds its own bullet already counted; the other order would leave the count one short. A
    // bullet's position is checked at first sight only, since it lives on for several frames and
    // moves.
    for (auto& b : bulletsOf("strike"))
      if (strikes.insert(b->objectId).second) {
        EXPECT_NEAR(platform::Vector2::distance(b->position(), {3, 0}), 0, 1e-3f);
      }
    for (size_t i = 0; i < 3; ++i) {
      FeiJianItem& s = *w->bullets[i];
      if (left[i] < 0 && s.state == FeiJianItem::kOut) left[i] = f;
      // The frame that ends in the strike already shows kBack, so that last step, which may be cut
      // short at the target, stays out of the acceleration check.
      if (s.state == FeiJianItem::kOut) steps[i].push_back(platform::Vector2::distance(s.position(), last[i]));
      if (struck[i] < 0 && s.state == FeiJianItem::kBack) {
        struck[i] = f;
        EXPECT_NEAR(platform::Vector2::distance(s.position(), {3, 0}), 0, 1e-3f) << i;
        // Sword 0 must see one bullet, sword 1 two and sword 2 three. This fails if a bullet comes
        // before or after its sword's strike, or if two swords strike in the same frame.
        EXPECT_EQ(static_cast<int>(strikes.size()), static_cast<int>(i) + 1) << "one bullet per sword, at its strike";
      }
      // Every sword starts in kOrbit, so the state counts as a return only once the strike has
      // been recorded.
      if (struck[i] >= 0 && home[i] < 0 && s.state == FeiJianItem::kOrbit) home[i] = f;
      last[i] = s.position();
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_GE(left[i], 0) << i;
    ASSERT_GE(home[i], 0) << i;
    // 0, 0.2 and 0.4 s after the shot, to the frame.
    EXPECT_NEAR(static_cast<float>(left[i]) * kDt, 0.2f * static_cast<float>(i), kDt * 1.01f) << i;
    // Accelerating: every step out longer than the one before (the first two carry it from where
    // it waited onto the line from where it was sent).
    ASSERT_GE(steps[i].size(), 5u) << i;
    for (size_t k = 3; k < steps[i].size(); ++k) EXPECT_GT(steps[i][k], steps[i][k - 1]) << i << " step " << k;
    // Back on its orbit point, which moved on meanwhile.
    EXPECT_NEAR(platform::Vector2::distance(w->bullets[i]->position(), w->bullets[i]->rotatePos), 0, 0.05f) << i;
  }
  EXPECT_EQ(strikes.size(), 3u);
  // The role is not told of the shot.
  EXPECT_EQ(w->totalShotCount, 0);
}

// The search range is fixed: a monster at 5.5 is ignored even with a shotRadius of 100, and the
// same monster at 4.8 draws a sword.
TEST_F(CompanionWeapons, NoMonsterWithinFiveMeansNoShotWhateverTheShotRadius) {
  auto m = monster({5.5f, 0});
  step();
  auto w = weapon<WeaponFeiJian>("swords");
  ASSERT_NE(w, nullptr);
  w->shooterData->shotRadius = 100;
  frame(*w, 5);
  w->shot();
  // One second outlasts the 0.4 s delay of the last sword, so a shot that was merely queued would
  // have shown by now.
  frame(*w, 60);
  for (auto& sword : w->bullets) EXPECT_EQ(sword->state, FeiJianItem::kOrbit);
  EXPECT_TRUE(bulletsOf("strike").empty());
  // Within 5 it goes.
  m->setPosition({4.8f, 0});
  step();
  w->shot();
  // Two frames are enough because the first sword leaves without delay.
  frame(*w, 2);
  EXPECT_EQ(w->bullets[0]->state, FeiJianItem::kOut);
}

TEST_F(CompanionWeapons, AFourthSwordTakesTheNextSpriteAndTheSpacingBecomesNinetyDegrees) {
  auto w = weapon<WeaponFeiJian>("swords");
  ASSERT_NE(w, nullptr);
  frame(*w, 2);
  ASSERT_EQ(w->bullets.size(), 3u);
  // The count is raised directly in the shooter data and no shot follows: the weapon's own update
  // has to notice the change and add the sword.
  w->shooterData->bulletCount = 4;
  frame(*w, 2);
  ASSERT_EQ(w->bullets.size(), 4u);
  EXPECT_EQ(w->curBulletCount, 4);
  // deltaDeg holds radians in spite of its name: a full circle of 2 pi shared by four swords gives
  // pi / 2.
  EXPECT_FLOAT_EQ(w->deltaDeg, platform::kPi / 2);
  // The template's sprite sheet is the source of the looks: sword i wears sprite i on both its
  // view and its shadow. The size check that follows guards the indexing in the loop.
  const auto* player = w->itemTemplate->findChild("View")->getComponent<SpriteSheetPlayer>();
  ASSERT_GE(player->anims.front().sprites.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    auto* go = w->bullets[i]->transform.get();
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->parent(), nullptr) << "a free object of the scene";
    const auto* view = go->findChild("View")->getComponent<platform::render::SpriteRenderer>();
    const auto* shadow = go->findChild("shadow")->getComponent<platform::render::SpriteRenderer>();
    EXPECT_EQ(view->sprite(), player->anims.front().sprites[i]) << i;
    EXPECT_EQ(shadow->sprite(), player->anims.front().sprites[i]) << i;
    const float a = angleOf(w->bullets[i]->rotatePos - w->position());
    // The modulo closes the circle, so the gap from sword 3 back to sword 0 is checked too. Going
    // from 180 to -90 is a raw difference of -270, which turn() brings to the expected 90,
    // counter-clockwise in index order.
    const float b = angleOf(w->bullets[(i + 1) % 4]->rotatePos - w->position());
    EXPECT_NEAR(turn(b, a), 90, 0.01f) << i;
  }
  // The count never shrinks.
  w->shooterData->bulletCount = 2;
  frame(*w);
  EXPECT_EQ(w->bullets.size(), 4u);
  // Disposed with the weapon.
  auto* first = w->bullets[0]->transform.get();
  ASSERT_NE(first, nullptr);
  w->dispose();
  EXPECT_TRUE(w->bullets.empty());
}

// Zero flight time is reached in two ways, by a bullet speed of 0 and then by a distance of 0. A
// share of the flight computed as elapsed over total would be 0 / 0 there, and a NaN would stay in
// the position, so the finite checks accompany the state checks.
TEST_F(CompanionWeapons, ASwordWhoseFlightTakesNoTimeArrivesAtOnce) {
  auto m = monster({3, 0});
  step();
  auto w = weapon<WeaponFeiJian>("swords0");
  ASSERT_NE(w, nullptr);
  frame(*w, 30);
  w->shot();
  // 1.5 s covers the last departure at 0.4 s, the 0.2 s life of its bullet and the way home.
  frame(*w, 90);
  EXPECT_EQ(bulletsOf("still").size(), 0u) << "the strikes lived their 0.2 s";
  for (auto& sword : w->bullets) {
    EXPECT_EQ(sword->state, FeiJianItem::kOrbit);
    EXPECT_TRUE(std::isfinite(sword->position().x) && std::isfinite(sword->position().y));
    EXPECT_NEAR(platform::Vector2::distance(sword->position(), sword->rotatePos), 0, 0.05f);
  }
  // A sword already on its target.
  FeiJianItem& s = *w->bullets[0];
  const platform::Vector2 at = s.position();
  // The target is the sword's own position, so the distance is what makes maxMoveTime zero this
  // time.
  s.setTarget(at.x, at.y, 0, 6);
  EXPECT_EQ(s.maxMoveTime, 0);
  int made = 0;
  std::set<int> seen;
  for (int f = 0; f < 4; ++f) {
    frame(*w);
    // The bullet lives about 12 frames and is found again in each of these four, so only ids not
    // seen before are added up.
    for (auto& b : bulletsOf("still")) made += seen.insert(b->objectId).second;
    EXPECT_TRUE(std::isfinite(s.position().x) && std::isfinite(s.position().y));
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(s.state, FeiJianItem::kOrbit);
}

TEST_F(CompanionWeapons, TwoPigeonsCircleOppositeWaysAndASuperPigeonsFirstRingAlwaysCounterClockwise) {
  // The 60 degrees a second expected below are measured with this multiplier at 2.
  hero->bulletSpeedValue = 2;
  auto a = weapon<WeaponGeZi>("pigeon");
  auto b = weapon<WeaponGeZi>("pigeon2");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->rotDir, -b->rotDir);
  // The class field now stands at 1 or 0; the super form starts counter-clockwise either way.
  auto s = weapon<WeaponGeZiSuper>("super");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rotDir, 1);
  EXPECT_FLOAT_EQ(s->deg, 0);
  EXPECT_FLOAT_EQ(s->deg2, 180);
  for (auto* w : {static_cast<WeaponGeZi*>(a.get()), static_cast<WeaponGeZi*>(b.get()), static_cast<WeaponGeZi*>(s.get())})
    w->shot();
  // These speeds are read straight after shot(), before any frame has run, so they do not depend
  // on an update.
  EXPECT_FLOAT_EQ(a->curRotSpeed, 60.0f * static_cast<float>(a->rotDir));
  EXPECT_FLOAT_EQ(b->curRotSpeed, -a->curRotSpeed);
  EXPECT_FLOAT_EQ(s->curRotSpeed, 60);
  EXPECT_FLOAT_EQ(s->curRotSpeed2, -60);
  // The rings as they turn: ring 1 counter-clockwise, ring 2 the other way, opposite at first.
  ASSERT_TRUE(s->circle.get() && s->circle2.get());
  // Both start angles are taken before the frames run. 30 frames of 1/60 s at 60 degrees a second
  // then make 30 degrees, positive for ring 1, negative for ring 2, and signed by rotDir for the
  // plain pigeon.
  const float r1 = angleOf(local(s->circle.get())), r2 = angleOf(local(s->circle2.get()));
  EXPECT_NEAR(std::fabs(turn(r1, r2)), 180, 0.01f);
  const float ra = angleOf(local(a->circle.get()));
  frame(*s, 30);
  frame(*a, 30);
  EXPECT_NEAR(turn(angleOf(local(s->circle.get())), r1), 30, 0.1f);
  EXPECT_NEAR(turn(angleOf(local(s->circle2.get())), r2), -30, 0.1f);
  EXPECT_NEAR(turn(angleOf(local(a->circle.get())), ra), 30.0f * static_cast<float>(a->rotDir), 0.1f);
  EXPECT_NEAR(local(s->circle.get()).magnitude(), 1.8f, 1e-3f);
}

// Three bullets times 1.5 is 4.5, which yields four whole dives for each ring. The plain pigeon
// thus queues 4 and the super form 8, while the range value of 2 doubles the circle's scale.
TEST_F(CompanionWeapons, TimeValueOneAndAHalfWithThreeBulletsQueuesFourDivesPerRingBornAtTheBird) {
  hero->timeValue = 1.5f;
  hero->rangeValue = 2;
  auto p = weapon<WeaponGeZi>("pigeon");
  auto s = weapon<WeaponGeZiSuper>("super");
  ASSERT_TRUE(p && s);
  // Copied before the shot, so the doubled scale is compared with the value from before it.
  const platform::Vector3 originScale = p->circleOriginScale;
  p->shot();
  EXPECT_EQ(p->bulletList.size(), 4u);
  EXPECT_FLOAT_EQ(p->atkRadius, 1.4f);
  EXPECT_FLOAT_EQ(p->circle->transform()->localScale().x, originScale.x * 2);
  EXPECT_EQ(p->circleRender->color(), p->normalColor);
  s->shot();
  ASSERT_EQ(s->bulletList.size(), 8u);
  int second = 0;
  // idx tells the rings apart, with 1 for the second; half of the eight entries must belong to it.
  for (auto& info : s->bulletList) second += info->idx == 1;
  EXPECT_EQ(second, 4);
  // Each dive is born at the bird and aimed at a fixed point round where ring 1 will be.
  std::set<int> seen;
  int dives = 0;
  for (int f = 0; f < 60; ++f) {
    // Read before the frame, because a dive is born during it. The bird also moves within that
    // frame, which the 0.1 tolerance on the birth point allows for.
    const platform::Vector2 bird = world(p->geZi.get());
    // The angle the ring will have reached once this frame's update has turned it, which is when
    // the dive picks its target.
    const float ringDeg = p->deg + p->curRotSpeed * kDt;
    frame(*p);
    for (auto& b : bulletsOf("dive")) {
      // Both weapons fire the same bullet id, so the shooter decides which dives count here.
      if (b->shooter() != p.get() || !seen.insert(b->objectId).second) continue;
      ++dives;
      ASSERT_NE(dynamic_cast<BulletGeZi*>(b.get()), nullptr);
      EXPECT_TRUE(b->targetPos.enable);
      // The aim leads the ring by another 0.1 s and is shifted 0.1 along the hero's facing. At 60
      // degrees a second, for example, that is 1 degree for the frame plus 6 for the lead. The
      // target is random around this centre, so only its distance can be bounded, by atkRadius.
      const platform::Vector2 ring = p->position() +
                                     QFMath::rotateDeg(platform::Vector2::up(), ringDeg + p->curRotSpeed * 0.1f) * 1.8f +
                                     hero->lookFacing * 0.1f;
      EXPECT_LE(platform::Vector2::distance(b->targetPos.value, ring), p->atkRadius + 1e-3f);
      EXPECT_LT(platform::Vector2::distance(b->bornPosition(), bird), 0.1f);
    }
  }
  EXPECT_EQ(dives, 4);
  // At rest the ring fades.
  EXPECT_EQ(p->circleRender->color(), p->idleColor);
}

TEST_F(CompanionWeapons, WithTheHeroStandingStillTheBirdStaysWithinOneAndAHalfOfTheWeapon) {
  auto p = weapon<WeaponGeZi>("pigeon");
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->geZi.get(), nullptr);
  EXPECT_EQ(p->geZi->parent(), nullptr) << "the bird moves in world space";
  float farthest = 0;
  int turns = 0;
  platform::Vector2 heading = p->geZiMoveDir;
  for (int f = 0; f < 900; ++f) {
    frame(*p);
    farthest = std::max(farthest, platform::Vector2::distance(world(p->geZi.get()), p->position()));
    // A negative dot product means the heading swung by more than 90 degrees in one frame.
    // Requiring several such turns proves that the bird roams; the distance limit alone would also
    // pass for a bird that never moved.
    if (platform::Vector2::dot(heading, p->geZiMoveDir) < 0) ++turns;
    heading = p->geZiMoveDir;
    // Facing its heading's side.
    EXPECT_EQ(p->geZi->transform()->localScale().x > 0, p->geZiMoveDir.x > 0) << f;
  }
  EXPECT_LE(farthest, 1.5f + 1e-4f);
  EXPECT_GT(turns, 2);
  // Carried off, it flies back at about 4.5.
  p->geZi->transform()->setPosition({4, 0, 0});
  frame(*p);
  EXPECT_NEAR(p->curGeZiMoveSpeed, 4.5f, 0.2f + 1e-4f);
  EXPECT_LT(p->geZiMoveDir.x, -0.99f);
  // Hidden with the weapon's return to its pool, destroyed with its disposal.
  p->unuse();
  EXPECT_FALSE(p->geZi->activeSelf());
  p->reuse();
  EXPECT_TRUE(p->geZi->activeSelf());
  p->dispose();
  EXPECT_EQ(p->geZi.get(), nullptr);
}

TEST_F(CompanionWeapons, ASuperPigeonsDivesTrailRandomColoursAndOneFiringPlainBulletsIsNamedOnce) {
  auto s = weapon<WeaponGeZiSuper>("super");
  ASSERT_NE(s, nullptr);
  s->shot();
  std::set<int> seen;
  int dives = 0;
  for (int f = 0; f < 40; ++f) {
    // Set again before every frame, so a false read beside a new dive must come from this frame
    // and not be left over from an earlier one.
    BulletGeZi::bRight = true;
    frame(*s);
    for (auto& b : bulletsOf("dive")) {
      if (!seen.insert(b->objectId).second) continue;
      ++dives;
      auto* dive = dynamic_cast<BulletGeZi*>(b.get());
      ASSERT_NE(dive, nullptr);
      auto* trail = dive->trailRender.get();
      ASSERT_NE(trail, nullptr);
      EXPECT_EQ(trail->startColor(), trail->endColor());
      EXPECT_FLOAT_EQ(trail->startColor().a, 0.35f);
      EXPECT_GE(trail->startColor().r, 0.1f);
      EXPECT_FALSE(BulletGeZi::bRight);
    }
  }
  // Three bullets on each of two rings.
  EXPECT_EQ(dives, 6);
  // Cleared so that the message count below covers only the second weapon. Six plain bullets must
  // still produce a single line.
  logs.clear();
  auto plain = weapon<WeaponGeZiSuper>("superplain");
  ASSERT_NE(plain, nullptr);
  plain->shot();
  std::set<int> plainDives;
  for (int f = 0; f < 40; ++f) {
    frame(*plain);
    for (auto& b : bulletsOf("plain")) plainDives.insert(b->objectId);
  }
  EXPECT_EQ(plainDives.size(), 6u) << "the dives still go";
  EXPECT_EQ(logs.count("weapon [superplain]: bullet [plain] is no pigeon dive"), 1);
}

}  // namespace

namespace {

using ShippedCompanions = testing_support::BattleTest;

// Runs on the installed config rather than on rows made here, and checks that the shipped ids,
// prefabs and classes fit together.
TEST_F(ShippedCompanions, TheSwordsAndPigeonsOfMapThreeCarryTheirViewsAndFireTheirBullets) {
  install();
  cache<platform::PrefabAsset>({kSwords, kPigeon, kSuperPigeon, kDiveView, "Assets/Game/bullet/bullet_217.prefab"});
  GameManager::setMapId("3");
  GameManager::create();
  auto owner = PoolManager::Inst().get<EntityRole>("test", "1");
  owner->shooterData.reset();
  auto swords = std::dynamic_pointer_cast<WeaponFeiJian>(owner->addWeapon("217"));
  ASSERT_NE(swords, nullptr);
  ASSERT_NE(swords->itemTemplate.get(), nullptr);
  auto* view = swords->itemTemplate->findChild("View");
  ASSERT_NE(view, nullptr);
  EXPECT_NE(swords->itemTemplate->findChild("shadow"), nullptr);
  auto* player = view->getComponent<SpriteSheetPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_GE(player->anims.front().sprites.size(), 4u);
  EXPECT_EQ(swords->bulletTemplateData.bulletId, "217");
  // Both ids pass the cast because WeaponGeZiSuper derives from WeaponGeZi, and both must fire
  // bullet 209. The stricter check that 210 really is the super form follows after the loop.
  for (const char* id : {"209", "210"}) {
    auto pigeon = std::dynamic_pointer_cast<WeaponGeZi>(owner->addWeapon(id));
    ASSERT_NE(pigeon, nullptr) << id;
    EXPECT_NE(pigeon->geZi.get(), nullptr) << id;
    EXPECT_NE(pigeon->circleRender.get(), nullptr) << id;
    EXPECT_NE(pigeon->gameObject->findChild("circle2"), nullptr) << id;
    EXPECT_EQ(pigeon->bulletTemplateData.bulletId, "209") << id;
    EXPECT_GT(pigeon->bulletTemplateData.randomBornRadius, 0) << id;
    // Made directly through the manager instead of by a shot, so the class and trail can be
    // checked without running frames. It is ended before the next weapon takes its turn.
    auto b = GameManager::Inst->createBullet("209", *pigeon, pigeon->bulletTemplateData, owner.get(), 1);
    auto* dive = dynamic_cast<BulletGeZi*>(b.get());
    ASSERT_NE(dive, nullptr) << id;
    EXPECT_NE(dive->trailRender.get(), nullptr) << id;
    b->dead();
  }
  EXPECT_NE(std::dynamic_pointer_cast<WeaponGeZiSuper>(owner->addWeapon("210")), nullptr);
}

}  // namespace
