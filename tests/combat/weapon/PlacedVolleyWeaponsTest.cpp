// The placed volley weapons in a headless world: where each released bullet is born, read from
// the bullets the shooter's queue lets go.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "battle/entity/EntityWeapon.h"
#include "battle/world/GameMap.h"
#include "combat/weapon/PlacedVolleyWeapons.h"
#include "framework/core/QFMath.h"
#include "platform/core/Random.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;
using entity_test::RecordingRole;

// Degrees from the positive x axis, counterclockwise, between -180 and 180: {0, 2} gives 90.
float angleOf(platform::Vector2 v) { return std::atan2(v.y, v.x) * platform::kRad2Deg; }
// Signed turn from b to a by the shorter way. Plain subtraction breaks where angles wrap: from
// -170 to 150 it gives 320, while remainder gives -40, a clockwise step.
float turn(float a, float b) { return std::remainder(a - b, 360.0f); }

// One bullet as it stood in the frame it first appeared; the frame number counts from 0 within a
// single run() call.
struct Released {
  int frame;
  platform::Vector2 dir;
  platform::Vector2 born;
};

class PlacedVolleyWeapons : public bullet_test::BulletTest {
 protected:
  // The values that differ between the test weapons; cfg() gives them all the same bullet,
  // interval and direction.
  struct Row {
    int classId, count, maxCount;
    float deltaDeg, deltaTime;
  };

  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    // A still bullet with birth radius 2.
    doc["bullet_db"]["vr"] = {{"id", "vr"}, {"speed", 0}, {"lifeTime", 10}, {"lifeCount", 1},
                              {"rndBornRadius", 2}, {"prefab", bullet_test::kBall}};
    // The interval of 10 is long against the few frames a test runs, so the first Update fires one
    // timed volley and the tests ask for later ones through shot().
    for (const auto& [id, r] : rows())
      doc["weapon_db"][id] = {{"id", id},           {"classId", r.classId},       {"bulletId", "vr"},
                              {"bulletCount", r.count}, {"bulletMaxCount", r.maxCount}, {"shotDelta", 10},
                              {"shotDir", 0},       {"shotDeltaDeg", r.deltaDeg}, {"shotDeltaTime", r.deltaTime},
                              {"active", true},     {"shootRage", 6}};
    return platform::codec::dumpJson(doc);
  }

  // Class 5 is listed with 6 and with 2 bullets because its placement depends on the count. Four
  // steps of 90 degrees close a circle; six bullets 40 degrees apart span 200 from first to last.
  static const std::map<std::string, Row>& rows() {
    static const std::map<std::string, Row> r = {
        {"shengshui", {5, 6, 10, 40, 0.1f}},  {"shengshui2", {5, 2, 10, 40, 0.1f}},
        {"sssuper", {6, 4, 10, 90, 0.1f}},    {"shandian", {8, 3, 10, 0, 0.1f}},
        {"jianzhen", {16, 4, 10, 0, 0.1f}},   {"yunshi", {18, 5, 10, 0, 0.1f}},
    };
    return r;
  }

  // The screen rectangle is static, so it is set for every test, after the base set-up. It has to
  // hold {4, 3} and leave out {40, 0} for the lightning tests.
  void SetUp() override {
    BulletTest::SetUp();
    GameMap::screenRect = {-10, -10, 20, 20};
    role = PoolManager::Inst().get<RecordingRole>("test", "r1");
    role->shots = 0;
  }

  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  std::shared_ptr<EntityWeapon> weapon(const std::string& id) {
    auto w = role->addWeapon(id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }

  // Steps the weapon alone and collects its newly released bullets in order. The bullets
  // themselves are not updated here, so direction and birth point are read as the weapon set them.
  // beforeFrame runs ahead of the weapon's update, so a role moved there is already in place when
  // the weapon acts.
  std::vector<Released> run(EntityWeapon& w, int frames, const std::function<void(int)>& beforeFrame = {}) {
    std::vector<Released> out;
    // Bullets left from earlier volleys are marked first; otherwise they would count as released
    // in frame 0.
    for (auto& b : gm->bulletList->getList()) seen.insert(b->objectId);
    for (int f = 0; f < frames; ++f) {
      if (beforeFrame) beforeFrame(f);
      w.Update(kDt);
      // The insert succeeds once per id, so a bullet that stays in the list for many frames is
      // recorded in its first one.
      for (auto& b : gm->bulletList->getList())
        if (b->shooter() == &w && seen.insert(b->objectId).second) out.push_back({f, b->direction, b->bornPosition()});
    }
    return out;
  }

  // Fills the queue to bulletMaxCount with records far in the future.
  static void fillQueue(EntityWeapon& w) {
    // With leftTime 100 none of these records comes due during a test, so the queue stays exactly
    // at its limit.
    w.bulletList.clear();
    for (int i = 0; i < w.shooterData->bulletMaxCount; ++i) {
      auto info = EntityShooter::newBulletInfo();
      info->leftTime = 100;
      w.bulletList.push_back(info);
    }
  }

  std::shared_ptr<RecordingRole> role;
  std::set<int> seen;
};

TEST_F(PlacedVolleyWeapons, HolyWaterOfSixOrMoreLiesOnTheRingStepByStepClockwise) {
  role->setBornPosition({1, -2});
  auto w = weapon("shengshui");
  auto got = run(*w, 40);
  ASSERT_EQ(got.size(), 6u);
  auto* ss = dynamic_cast<WeaponShengShui*>(w.get());
  ASSERT_NE(ss, nullptr);
  // Six bullets leave no random spread: (1 - 6/6) * 0.5 = 0, so radius and step are exact.
  EXPECT_EQ(ss->ranSeed, 0);
  for (size_t i = 0; i < got.size(); ++i) {
    // A bullet can leave only on a whole frame, hence the tolerance of just over one frame around
    // 0, 0.1, 0.2 s and so on.
    EXPECT_NEAR(got[i].frame * kDt, 0.1f * static_cast<float>(i), kDt * 1.01f) << i;
    const platform::Vector2 off = got[i].born - platform::Vector2{1, -2};
    EXPECT_NEAR(off.magnitude(), 2, 1e-4f) << i;
    if (i > 0) {
      EXPECT_NEAR(turn(angleOf(off), angleOf(got[i - 1].born - platform::Vector2{1, -2})), -40, 1e-3f) << i;
    }
  }
}

TEST_F(PlacedVolleyWeapons, HolyWaterOfFewScattersOutwardsAndStepsWider) {
  auto w = weapon("shengshui2");
  auto* ss = dynamic_cast<WeaponShengShui*>(w.get());
  for (int shot = 0; shot < 20; ++shot) {
    auto got = run(*w, 12);
    ASSERT_EQ(got.size(), 2u);
    // Two bullets give (1 - 2/6) * 0.5 = 1/3. The radius then lies between 2 and 2.67, and the
    // step between 40 and about 106.7 degrees.
    EXPECT_FLOAT_EQ(ss->ranSeed, (1.0f - 2.0f / 6.0f) * 0.5f);
    for (auto& r : got) {
      EXPECT_GE(r.born.magnitude(), 2 - 1e-4f);
      EXPECT_LE(r.born.magnitude(), 2 * (1 + ss->ranSeed) + 1e-4f);
    }
    // Negated because the steps run clockwise. The widest step stays under 180, so turn() cannot
    // mistake it for a counterclockwise one.
    const float step = -turn(angleOf(got[1].born), angleOf(got[0].born));
    EXPECT_GE(step, 40 - 1e-3f);
    EXPECT_LE(step, 40 * (1 + 5 * ss->ranSeed) + 1e-3f);
    // Queues the volley that the next pass reads; the one from the last pass is left unread.
    w->shot();
  }
}

TEST_F(PlacedVolleyWeapons, SuperHolyWaterRingStaysWhereTheHeroStoodAtTheShot) {
  role->setBornPosition({2, 1});
  auto w = weapon("sssuper");
  // The hero walks away once the first pool is down.
  auto got = run(*w, 40, [&](int f) {
    // By frame 39 the hero is at x = 9.8, so a ring that followed him would miss the radius check
    // around {2, 1} clearly.
    if (f >= 1) role->setBornPosition({2 + 0.2f * static_cast<float>(f), 1});
  });
  ASSERT_EQ(got.size(), 4u);
  for (size_t i = 0; i < got.size(); ++i) {
    const platform::Vector2 off = got[i].born - platform::Vector2{2, 1};
    EXPECT_NEAR(off.magnitude(), 2, 1e-4f) << i;
    EXPECT_NEAR(got[i].dir.magnitude(), 0, 1e-6f) << i;
    if (i > 0) {
      EXPECT_NEAR(turn(angleOf(off), angleOf(got[i - 1].born - platform::Vector2{2, 1})), -90, 1e-3f) << i;
    }
  }
}

TEST_F(PlacedVolleyWeapons, LightningStrikesEachMonsterOnScreenOnceAShotAndLeavesTheRestAtTheShotPoint) {
  auto w = weapon("shandian");
  // Without a monster nothing is fired.
  w->shot();
  EXPECT_TRUE(w->bulletList.empty());
  EXPECT_EQ(role->shots, 0);
  // One monster on screen, one off screen.
  monster({4, 3});
  monster({40, 0});
  auto got = run(*w, 20);
  // The volley keeps its full count of three although there is one target: the first bullet takes
  // the monster and the other two have none left.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NEAR(got[0].born.x, 4, 1e-5f);
  EXPECT_NEAR(got[0].born.y, 3, 1e-5f);
  EXPECT_NEAR(got[0].dir.x, 1, 1e-5f);
  for (size_t i = 1; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].born.magnitude(), 0, 1e-5f) << i;
  }
  EXPECT_EQ(role->shots, 1);
  // The next shot strikes it again.
  w->shot();
  got = run(*w, 20);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NEAR(got[0].born.x, 4, 1e-5f);
  EXPECT_NEAR(got[1].born.magnitude(), 0, 1e-5f);
}

TEST_F(PlacedVolleyWeapons, SwordsFallInsideTheDiscWithTheirViewsTurnedALittle) {
  role->setBornPosition({-1, 1});
  auto w = weapon("jianzhen");
  for (int shot = 0; shot < 10; ++shot) {
    std::vector<float> turns;
    auto got = run(*w, 40);
    ASSERT_EQ(got.size(), 4u);
    for (auto& r : got) EXPECT_LE((r.born - platform::Vector2{-1, 1}).magnitude(), 2 + 1e-4f);
    for (auto& b : gm->bulletList->getList()) {
      // Euler angles may be reported as 0 to 360, so 350 has to be read as -10 before the limit of
      // 30 applies.
      const float z = std::remainder(b->transform()->localEulerAngles().z, 360.0f);
      EXPECT_LE(std::fabs(z), 30 + 1e-3f);
    }
    w->shot();
  }
}

TEST_F(PlacedVolleyWeapons, FiveMeteorsFallInFiveColumnsAndRowsOfTheGridAroundTheHero) {
  role->setBornPosition({3, 3});
  auto w = weapon("yunshi");
  // A second meteor weapon rebuilds the shared lists in ascending order.
  EXPECT_EQ(WeaponYunShi::randomListX, (std::vector<int>{-3, -2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(WeaponYunShi::randomListY, (std::vector<int>{-2, -1, 0, 1, 2}));
  for (int shot = 0; shot < 10; ++shot) {
    auto got = run(*w, 40);
    ASSERT_EQ(got.size(), 5u);
    std::set<int> cols, rowsSeen;
    for (auto& r : got) {
      // Grid cells are 1.5 wide and a meteor lands in the lower half of its cell. An offset of
      // {-4.2, 1.8} becomes {-2.8, 1.2}: column -3, row 1, each with a remainder of 0.2. Floor is
      // needed, since a plain cast would turn -2.8 into -2.
      const platform::Vector2 off = (r.born - platform::Vector2{3, 3}) * (1 / 1.5f);
      const int c = static_cast<int>(std::floor(off.x));
      const int k = static_cast<int>(std::floor(off.y));
      EXPECT_LE(off.x - static_cast<float>(c), 0.5f + 1e-4f);
      EXPECT_LE(off.y - static_cast<float>(k), 0.5f + 1e-4f);
      EXPECT_GE(c, -3);
      EXPECT_LE(c, 3);
      EXPECT_GE(k, -2);
      EXPECT_LE(k, 2);
      cols.insert(c);
      rowsSeen.insert(k);
    }
    // Five different columns out of seven and all five rows: no two meteors of a volley share
    // either.
    EXPECT_EQ(cols.size(), 5u);
    EXPECT_EQ(rowsSeen.size(), 5u);
    w->shot();
  }
}

TEST_F(PlacedVolleyWeapons, AFullQueueEndsEveryKindsShotWithoutAReport) {
  // The lightning weapon needs a target, or its second shot below would go unreported for a reason
  // other than the queue.
  monster({4, 3});
  for (const char* id : {"shengshui", "sssuper", "shandian", "jianzhen", "yunshi"}) {
    auto w = weapon(id);
    auto* ss = dynamic_cast<WeaponShengShui*>(w.get());
    fillQueue(*w);
    // Taken before the hero moves to {5, 5}. A refused shot must not restart the ring, because
    // pools still queued from the earlier shot are placed from these values.
    const platform::Vector2 pos = ss ? ss->startPos : platform::Vector2{};
    const float deg = ss ? ss->startDeg : 0;
    role->setBornPosition({5, 5});
    role->shots = 0;
    w->shot();
    EXPECT_EQ(static_cast<int>(w->bulletList.size()), w->shooterData->bulletMaxCount) << id;
    EXPECT_EQ(role->shots, 0) << id;
    if (ss) {
      EXPECT_EQ(ss->startPos.x, pos.x);
      EXPECT_EQ(ss->startPos.y, pos.y);
      EXPECT_EQ(ss->startDeg, deg);
    }
    // With room the shot is reported.
    w->bulletList.clear();
    w->shot();
    EXPECT_EQ(role->shots, 1) << id;
    // Puts the hero back and drops the weapon, so the next kind starts from the same state.
    role->setBornPosition({0, 0});
    role->removeWeapon(id);
  }
}

}  // namespace
