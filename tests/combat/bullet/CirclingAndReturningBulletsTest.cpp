// Scriptures circling on their shot point and crosses that fly out and come back, flown through
// the headless battle world.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/bullet/CirclingAndReturningBullets.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;

constexpr const char* kCrossView = "Assets/Game/bullet/bullet_307.prefab";

// Degrees of v from up, counter-clockwise, in (-180, 180].
float degFromUp(platform::Vector2 v) { return std::atan2(-v.x, v.y) * platform::kRad2Deg; }
// Brings an angle difference into (-180, 180], so headings a full turn apart compare as equal.
// fmod keeps the sign and leaves less than one turn, so a single correction is enough: -210
// becomes 150, and -180 becomes 180.
float wrap(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
// Position relative to the parent transform, so its length is the radius and its angle the place
// on the circle when the parent is the centre.
platform::Vector2 local(EntityBullet& b) {
  const platform::Vector3 p = b.transform()->localPosition();
  return {p.x, p.y};
}

class CirclingAndReturningBullets : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    auto row = [&](const char* id, int classId, float speed, float lifeTime, nlohmann::ordered_json extra = {}) {
      nlohmann::ordered_json r = {{"id", id},           {"classId", classId}, {"speed", speed},
                                  {"lifeTime", lifeTime}, {"lifeCount", 999},   {"atk", 7},
                                  {"bThrough", true},   {"prefab", bullet_test::kBall}};
      // Extras go in last and replace defaults of the same key: "crossx" swaps the ball prefab for
      // the cross view, while "crossbare" keeps the ball and so has no afterimages.
      for (auto& [k, v] : extra.items()) r[k] = v;
      doc["bullet_db"][id] = r;
    };
    row("book", 4, 180, 10, {{"param1", 1.2}, {"bStayOnRole", true}});
    // A life of 0.3 s leaves about 0.1 s after the 0.2 s fade-in, so the fade-out is already half
    // through when it takes over.
    row("brief", 4, 180, 0.3f, {{"param1", 1.2}, {"bStayOnRole", true}});
    row("bookrot", 15, 90, 10, {{"param1", 1}, {"bStayOnRole", true}});
    row("cross", 6, 12, 10);
    row("crossx", 7, 28, 10, {{"prefab", kCrossView}});
    row("crossbare", 7, 28, 10);
    return platform::codec::dumpJson(doc);
  }
  void SetUp() override {
    BulletTest::SetUp();
    cache<platform::PrefabAsset>({kCrossView});
  }

  // A scripture as its weapon places it: at `deg`, moved once at once.
  template <class B>
  std::shared_ptr<B> scripture(const char* id, float deg) {
    auto b = std::dynamic_pointer_cast<B>(bullet(id));
    // A non-fatal check, since ASSERT macros need a void function. The null then goes back to the
    // caller.
    EXPECT_NE(b, nullptr) << id;
    if (!b) return b;
    // The angle must be set before the move. A step of zero time then puts the book at that angle
    // without turning it.
    b->deg = deg;
    b->updateMove(0);
    return b;
  }
};

TEST_F(CirclingAndReturningBullets, ThreeScripturesKeepTheirSpacingAndTurnHalfACircleASecondClockwise) {
  hero->rangeValue = 1.5f;
  std::vector<std::shared_ptr<BulletShengJing>> books;
  for (int i = 0; i < 3; ++i) books.push_back(scripture<BulletShengJing>("book", 120.0f * static_cast<float>(i)));
  const float radius = 1.2f * 1.5f;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(books[i]->atkRadius, radius);
    // The wrap matters for the third book: 240 degrees reads back as -120, and the difference of
    // -360 must count as 0.
    EXPECT_NEAR(wrap(degFromUp(local(*books[i])) - 120.0f * static_cast<float>(i)), 0, 1e-3f) << i;
    // Nothing yet before its fade-in.
    EXPECT_FLOAT_EQ(books[i]->transform()->localScale().x, 0);
  }
  // A shot direction never turns one.
  books[0]->resetDirection({0, -1});
  for (int f = 1; f <= 60; ++f) {
    step();
    for (int i = 0; i < 3; ++i) {
      const platform::Vector2 at = local(*books[i]);
      ASSERT_NEAR(at.magnitude(), radius, 1e-4f) << i;
      // At 180 degrees a second and 60 frames a second each frame takes off 3 degrees, so book 1
      // goes from 120 to -60 in 60 frames.
      const float expected = 120.0f * static_cast<float>(i) - 180.0f * kDt * static_cast<float>(f);
      ASSERT_NEAR(wrap(degFromUp(at) - expected), 0, 0.05f) << "frame " << f << " book " << i;
    }
  }
  // Half a circle on: each stands where the one opposite began.
  EXPECT_NEAR(wrap(degFromUp(local(*books[0])) - 180), 0, 0.05f);
  EXPECT_EQ(books[0]->state, BulletShengJing::ShengJingState::Normal);
  EXPECT_FLOAT_EQ(books[0]->transform()->localScale().x, 1);
  // The angle falls: clockwise.
  EXPECT_LT(books[0]->deg, -179);
}

TEST_F(CirclingAndReturningBullets, AShortLivedScriptureCompletesItsFadeInThenDropsToItsRemainingLife) {
  auto b = scripture<BulletShengJing>("brief", 0);
  std::vector<float> scales;
  std::vector<float> left;
  for (int f = 0; f < 60 && !b->isDead; ++f) {
    step();
    // The step that kills it adds no sample, so scales and left stay paired index by index.
    if (b->isDead) break;
    scales.push_back(b->transform()->localScale().x);
    left.push_back(b->curLeftLifeTime);
    EXPECT_FLOAT_EQ(b->transform()->localScale().y, scales.back());
  }
  ASSERT_GT(scales.size(), 14u);
  // Growing to full size over 0.2 s.
  size_t full = 0;
  while (full < scales.size() && scales[full] < 1) {
    // Index 0 is read after one step, hence the +1: index 5 is six frames, 0.1 s, half size.
    EXPECT_NEAR(scales[full], (static_cast<float>(full) + 1) * kDt / 0.2f, 1e-3f) << full;
    if (full > 0) {
      EXPECT_GT(scales[full], scales[full - 1]);
    }
    ++full;
  }
  ASSERT_LT(full, scales.size());
  EXPECT_NEAR(static_cast<float>(full + 1) * kDt, 0.2f, kDt * 1.01f);
  // Then at once the size the remaining life gives, shrinking from there.
  size_t drop = full;
  while (drop < scales.size() && scales[drop] >= 1) ++drop;
  ASSERT_LT(drop, scales.size());
  EXPECT_LE(drop - full, 2u) << "at most the frame that ends the fade-in and one at full size";
  // With five frames of life left, 0.083 / 0.2 gives about 0.42.
  EXPECT_LT(scales[drop], 0.5f);
  for (size_t i = drop; i < scales.size(); ++i) {
    EXPECT_NEAR(scales[i], left[i] / 0.2f, 1e-4f) << i;
    if (i > drop) {
      EXPECT_LT(scales[i], scales[i - 1]);
    }
  }
}

TEST_F(CirclingAndReturningBullets, TheTurningScriptureFacesAlongItsCircleAndFadesToItsBornScale) {
  // The range scales both radius and size: param1 1 times 2 gives a radius of 2, and the view
  // fades in to 2 instead of 1.
  hero->rangeValue = 2;
  auto b = scripture<BulletShengJingRot>("bookrot", 30);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->originScale, (platform::Vector2{2, 2}));
  EXPECT_FLOAT_EQ(b->atkRadius, 2);
  platform::Vector2 last = local(*b);
  for (int f = 1; f <= 40; ++f) {
    step();
    const platform::Vector2 at = local(*b);
    const platform::Vector3 up = b->transform()->up();
    // Its up axis along the way it goes round: the clockwise tangent where it stands.
    EXPECT_GT(platform::Vector2::dot(at - last, {up.x, up.y}), 0) << f;
    // For a point (x, y) the clockwise tangent is (y, -x): at the top, (0, 1), it points right,
    // (1, 0).
    const platform::Vector2 way = platform::Vector2{at.y, -at.x}.normalized();
    EXPECT_NEAR(up.x, way.x, 1e-3f) << f;
    EXPECT_NEAR(up.y, way.y, 1e-3f) << f;
    last = at;
  }
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 2);
  EXPECT_FLOAT_EQ(b->transform()->localScale().y, 2);
}

// Frames until the cross turns (its x stops growing), and how far out it got.
struct Turn {
  // -1 means not turned yet. It also fails the time check if the cross never turns.
  int frame = -1;
  float reach = 0;
};

TEST_F(CirclingAndReturningBullets, ACrossAtTwelveTurnsBackAfterOneSecondSixOut) {
  auto b = bullet("cross");
  ASSERT_NE(dynamic_cast<BulletShiZiJia*>(b.get()), nullptr);
  b->resetDirection({1, 0});
  Turn turn;
  float lastX = 0;
  for (int f = 1; f <= 150; ++f) {
    step();
    const platform::Vector2 at = b->position();
    EXPECT_NEAR(at.y, 0, 1e-4f);
    // The turn shows only one frame late, at the first smaller x, so the frame before and its x
    // are recorded. The test on turn.frame keeps later frames from overwriting them.
    if (turn.frame < 0 && at.x < lastX) turn = {f - 1, lastX};
    lastX = at.x;
  }
  EXPECT_NEAR(static_cast<float>(turn.frame) * kDt, 1, kDt * 1.01f);
  // Slowing evenly from 12 to 0 in one second averages 6 units a second, hence 6 out. The margin
  // covers the error of whole-frame steps.
  EXPECT_NEAR(turn.reach, 6, 0.15f);
  // Back past where it left, ever faster.
  EXPECT_LT(lastX, 0);
  EXPECT_FALSE(b->isDead);
}

TEST_F(CirclingAndReturningBullets, ASuperCrossAtTwentyEightTurnsAfterOneSecondAndItsAfterimagesSpinOnlyThen) {
  auto b = std::dynamic_pointer_cast<BulletShiZiJiaSuper>(bullet("crossx"));
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->chanYing.get(), nullptr);
  // A non-zero spin beforehand, so the 0 read after the launch must come from resetDirection.
  b->chanYing->rotateSpeed = 2;
  b->resetDirection({0, 1});
  EXPECT_FLOAT_EQ(b->chanYing->rotateSpeed, 0);
  EXPECT_FLOAT_EQ(b->maxSpeed, 28);
  Turn turn;
  float lastY = 0, fastestBack = 0, spin = 0;
  for (int f = 1; f <= 200 && !b->isDead; ++f) {
    step();
    const float y = b->position().y;
    if (turn.frame < 0 && y < lastY) turn = {f - 1, lastY};
    // Stops just short of frame 60, where the turn is due, because it may fall a frame early.
    if (turn.frame < 0 && f < 59) {
      EXPECT_FLOAT_EQ(b->chanYing->rotateSpeed, 0) << f;
    }
    // Negative on the way out, so the maximum stays 0 until the cross comes back.
    fastestBack = std::max(fastestBack, (lastY - y) / kDt);
    spin = b->chanYing->rotateSpeed;
    EXPECT_LE(spin, 1.5f);
    lastY = y;
  }
  EXPECT_NEAR(static_cast<float>(turn.frame) * kDt, 1, kDt * 1.01f);
  EXPECT_NEAR(turn.reach, 14, 0.3f);
  EXPECT_TRUE(b->startRot);
  EXPECT_LE(fastestBack, 28 + 1e-2f);
  EXPECT_GT(fastestBack, 27.9f) << "the return reaches the launch speed";
  EXPECT_FLOAT_EQ(spin, 1.5f);
  // Launched again, it starts unturned with still afterimages.
  b->resetDirection({1, 0});
  EXPECT_FALSE(b->startRot);
  EXPECT_FLOAT_EQ(b->chanYing->rotateSpeed, 0);
}

TEST_F(CirclingAndReturningBullets, ASuperCrossWithoutAfterimagesFliesItsPathAlone) {
  auto b = std::dynamic_pointer_cast<BulletShiZiJiaSuper>(bullet("crossbare"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->chanYing.get(), nullptr);
  b->resetDirection({-1, 0});
  // 1.5 s: 14 out after the first second, then half a second back at 28 units per second squared
  // covers 3.5, leaving it near -10.5, inside the bounds below.
  step(90);
  EXPECT_TRUE(b->startRot);
  EXPECT_GT(b->position().x, -14.3f);
  EXPECT_LT(b->position().x, -10);
}

}  // namespace
