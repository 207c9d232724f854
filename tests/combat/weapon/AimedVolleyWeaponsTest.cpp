// The aimed volley weapons in a headless world with monsters: what each shot queues is read from
// the bullets the queue releases (their directions, birth offsets and release times).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "battle/entity/EntityWeapon.h"
#include "combat/weapon/AimedVolleyWeapons.h"
#include "framework/core/QFMath.h"
#include "platform/core/Random.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;
using entity_test::RecordingRole;

// Degrees of v, counter-clockwise from the x axis, in (-180, 180].
float angleOf(platform::Vector2 v) { return std::atan2(v.y, v.x) * platform::kRad2Deg; }
// a - b folded into (-180, 180].
float turn(float a, float b) { return std::remainder(a - b, 360.0f); }

struct Released {
  int objectId;
  int frame;
  platform::Vector2 dir;
  platform::Vector2 born;
  float viewScaleY;
};

// Weapon rows "wNN" on the class and values each test sets; bullets "vb" (still, plain) and "vr"
// (still, birth radius 2).
class AimedVolleyWeapons : public bullet_test::BulletTest {
 protected:
  struct Row {
    int classId, count, maxCount;
    float deltaDeg, deltaTime;
    int shotDir;
    const char* bullet;
  };

  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    doc["bullet_db"]["vb"] = {{"id", "vb"}, {"speed", 0}, {"lifeTime", 10}, {"lifeCount", 1},
                              {"prefab", bullet_test::kBall}};
    doc["bullet_db"]["vr"] = {{"id", "vr"}, {"speed", 0}, {"lifeTime", 10}, {"lifeCount", 1},
                              {"rndBornRadius", 2}, {"prefab", bullet_test::kBall}};
    for (const auto& [id, r] : rows())
      doc["weapon_db"][id] = {{"id", id},           {"classId", r.classId},     {"bulletId", r.bullet},
                              {"bulletCount", r.count}, {"bulletMaxCount", r.maxCount}, {"shotDelta", 10},
                              {"shotDir", r.shotDir}, {"shotDeltaDeg", r.deltaDeg}, {"shotDeltaTime", r.deltaTime},
                              {"active", true},     {"shootRage", 6}};
    return platform::codec::dumpJson(doc);
  }

  static const std::map<std::string, Row>& rows() {
    static const std::map<std::string, Row> r = {
        {"futou", {1, 4, 10, 10, 0.05f, 0, "vb"}},     {"fuwen", {13, 3, 10, 15, 0.1f, 0, "vb"}},
        {"feidao", {11, 3, 10, 0, 0.1f, 0, "vb"}},     {"bianzi", {3, 3, 10, 0, 0.1f, 1, "vb"}},
        {"dianqiu", {14, 3, 10, 0, 0.1f, 0, "vr"}},    {"dqsuper", {12, 4, 10, 0, 0.1f, 0, "vb"}},
        {"mofa", {4, 3, 10, 0, 0.1f, 0, "vb"}},        {"ftsuper", {2, 3, 10, 120, 0.1f, 0, "vb"}},
    };
    return r;
  }

  void SetUp() override {
    BulletTest::SetUp();
    role = PoolManager::Inst().get<RecordingRole>("test", "r1");
    role->shots = 0;
  }

  std::shared_ptr<EntityWeapon> weapon(const std::string& id) {
    auto w = role->addWeapon(id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }

  // Runs the weapon `frames` updates from its first (which fires), collecting the bullets it
  // releases in order with the frame each appeared in.
  std::vector<Released> run(EntityWeapon& w, int frames, const std::function<void(int)>& beforeFrame = {}) {
    std::vector<Released> out;
    std::set<int> seen;
    for (auto& b : gm->bulletList->getList()) seen.insert(b->objectId);
    for (int f = 0; f < frames; ++f) {
      if (beforeFrame) beforeFrame(f);
      w.Update(kDt);
      for (auto& b : gm->bulletList->getList())
        if (b->shooter() == &w && seen.insert(b->objectId).second)
          out.push_back({b->objectId, f, b->direction, b->bornPosition(), b->viewScale.y});
    }
    return out;
  }

  std::shared_ptr<RecordingRole> role;
};

// Release frames match delays to within one frame of rounding; a kind that times each bullet
// from the one before (`chained`) may round every gap up by a frame.
void expectReleasedAt(const std::vector<Released>& got, const std::vector<float>& delays, const std::string& what,
                      bool chained = false) {
  ASSERT_EQ(got.size(), delays.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    const float t = static_cast<float>(got[i].frame) * kDt;
    if (chained) {
      EXPECT_GE(t, delays[i] - kDt * 0.01f) << what << " bullet " << i;
      EXPECT_LE(t, delays[i] + kDt * (static_cast<float>(i) + 0.01f)) << what << " bullet " << i;
    } else {
      EXPECT_NEAR(t, delays[i], kDt * 1.01f) << what << " bullet " << i;
    }
  }
}

TEST_F(AimedVolleyWeapons, EachKindQueuesItsDirectionsOffsetsAndReleaseTimes) {
  struct Case {
    const char* weapon;
    platform::Vector2 enemy;
    // Expected angle of each bullet (degrees, absolute); jitter: each of the listed bullets lies
    // 1 to 5 whole degrees further counter-clockwise.
    std::vector<float> angles;
    std::vector<bool> jitter;
    std::vector<float> delays;
    // Birth offset from the role: exact y (x 0), or a box of half-size `spread` around (0, y).
    std::vector<float> bornY;
    float spread;
  };
  const std::vector<Case> cases = {
      {"futou", {3, 0}, {-20, -10, 0, 10}, {true, true, false, true}, {0, 0.05f, 0.1f, 0.15f}, {0, 0, 0, 0}, 0},
      {"fuwen", {3, 0}, {-15, 0, 15}, {}, {0, 0.1f, 0.2f}, {0, 0, 0}, 0},
      {"feidao", {3, 0}, {0, 0, 0}, {}, {0, 0.1f, 0.2f}, {0, 0, 0}, 0.4f},
      {"bianzi", {3, 0}, {0, 180, 0}, {}, {0, 0.1f, 0.2f}, {-0.2f, 0, 0.2f}, 0},
      {"dianqiu", {0, 3}, {90, 90, 90}, {}, {0, 0.1f, 0.2f}, {0, 0, 0}, 0.2f},
      {"mofa", {3, 4}, {53.1301f, 53.1301f, 53.1301f}, {}, {0, 0.1f, 0.2f}, {0, 0, 0}, 0.3f},
      {"ftsuper", {3, 0}, {90, -30, -150}, {}, {0, 0.1f, 0.2f}, {0, 0, 0}, 0},
  };
  for (const Case& k : cases) {
    gm->monsterList->RemoveAll();
    monster(k.enemy);
    auto w = weapon(k.weapon);
    auto got = run(*w, 20);
    expectReleasedAt(got, k.delays, k.weapon, std::string(k.weapon) == "ftsuper");
    for (size_t i = 0; i < got.size() && i < k.angles.size(); ++i) {
      const float off = turn(angleOf(got[i].dir), k.angles[i]);
      if (!k.jitter.empty() && k.jitter[i]) {
        EXPECT_NEAR(off, std::round(off), 1e-3f) << k.weapon << " " << i;
        EXPECT_GE(std::round(off), 1) << k.weapon << " " << i;
        EXPECT_LE(std::round(off), 5) << k.weapon << " " << i;
      } else {
        EXPECT_NEAR(off, 0, 1e-3f) << k.weapon << " " << i;
      }
      const platform::Vector2 born = got[i].born;
      EXPECT_LE(std::fabs(born.x), k.spread + 1e-5f) << k.weapon << " " << i;
      EXPECT_LE(std::fabs(born.y - k.bornY[i]), k.spread + 1e-5f) << k.weapon << " " << i;
    }
    if (std::string(k.weapon) == "bianzi") {
      // The mirrored strike's view is flipped upside down.
      EXPECT_GT(got[0].viewScaleY, 0);
      EXPECT_LT(got[1].viewScaleY, 0);
      EXPECT_GT(got[2].viewScaleY, 0);
    }
    if (std::string(k.weapon) == "mofa")
      for (auto& r : got) {
        // Whole steps of 0.1 up or down.
        EXPECT_NEAR(r.born.y * 10, std::round(r.born.y * 10), 1e-3f);
        EXPECT_EQ(r.born.x, 0);
      }
    role->removeWeapon(k.weapon);
  }
}

TEST_F(AimedVolleyWeapons, ElectricBallsAllAroundStartFromTheAngleDrawnForTheShot) {
  monster({3, 0});
  // A seed whose first whole-number draw from 1 to 360 is 90.
  uint64_t seed = 1;
  for (;; ++seed) {
    platform::Random::seed(seed);
    if (QFMath::random(1, 360) == 90) break;
  }
  auto w = weapon("dqsuper");
  platform::Random::seed(seed);
  auto got = run(*w, 20);
  expectReleasedAt(got, {0, 0.1f, 0.2f, 0.3f}, "dqsuper");
  // Left, down, right, up.
  const std::vector<platform::Vector2> want = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].dir.x, want[i].x, 1e-4f) << i;
    EXPECT_NEAR(got[i].dir.y, want[i].y, 1e-4f) << i;
  }
}

TEST_F(AimedVolleyWeapons, AimQueueCapAndReportDifferByKind) {
  struct Case {
    const char* weapon;
    bool firesWithoutTarget;
    bool addsToAFullQueue;
    bool reports;
  };
  const std::vector<Case> cases = {
      {"futou", false, false, true},   {"fuwen", false, true, true},    {"feidao", true, false, false},
      {"bianzi", true, false, false},  {"dianqiu", true, false, false}, {"dqsuper", true, true, true},
      {"mofa", false, false, true},    {"ftsuper", true, true, true},
  };
  // What a shot started: queued records, or the axes of the running sequence.
  auto started = [](EntityWeapon& w) {
    if (auto* s = dynamic_cast<WeaponFuTouSuper*>(&w)) return static_cast<int>(w.bulletList.size()) + s->bulletCount;
    return static_cast<int>(w.bulletList.size());
  };
  for (const Case& k : cases) {
    // No enemy in range.
    gm->monsterList->RemoveAll();
    auto w = weapon(k.weapon);
    role->shots = 0;
    w->shot();
    EXPECT_EQ(started(*w) > 0, k.firesWithoutTarget) << k.weapon << " without a target";
    EXPECT_EQ(role->shots, k.firesWithoutTarget && k.reports ? 1 : 0) << k.weapon << " without a target";

    // An enemy, and the queue already holding bulletMaxCount records.
    monster({3, 0});
    w->bulletList.clear();
    for (int i = 0; i < w->shooterData->bulletMaxCount; ++i) {
      auto info = EntityShooter::newBulletInfo();
      info->leftTime = 100;
      w->bulletList.push_back(info);
    }
    if (auto* s = dynamic_cast<WeaponFuTouSuper*>(w.get())) s->bulletCount = 0;
    const int full = started(*w);
    role->shots = 0;
    w->shot();
    EXPECT_EQ(started(*w) > full, k.addsToAFullQueue) << k.weapon << " on a full queue";
    EXPECT_EQ(role->shots, k.addsToAFullQueue && k.reports ? 1 : 0) << k.weapon << " on a full queue";

    // An enemy and an empty queue: every kind fires; some tell the role.
    w->bulletList.clear();
    role->shots = 0;
    w->shot();
    EXPECT_GT(started(*w), 0) << k.weapon;
    EXPECT_EQ(role->shots, k.reports ? 1 : 0) << k.weapon << " report";
    role->removeWeapon(k.weapon);
  }
}

TEST_F(AimedVolleyWeapons, BoltsFlyToWhereTheTargetStoodAtTheShot) {
  for (bool dies : {false, true}) {
    gm->monsterList->RemoveAll();
    auto m = monster({3, 0});
    auto w = weapon("mofa");
    auto got = run(*w, 20, [&](int f) {
      if (f != 1) return;
      if (dies)
        m->isDead = true;
      else
        m->setPosition({0, 3});
    });
    ASSERT_EQ(got.size(), 3u) << dies;
    for (auto& r : got) {
      // From the role's shot point (0, 0) to (3, 0), whatever the birth offset.
      EXPECT_NEAR(r.dir.x, 1, 1e-4f) << dies;
      EXPECT_NEAR(r.dir.y, 0, 1e-4f) << dies;
    }
    role->removeWeapon("mofa");
  }
}

TEST_F(AimedVolleyWeapons, AxesAllAroundRestartOnEveryShot) {
  monster({3, 0});
  auto w = weapon("ftsuper");
  // The first shot throws its first axe at once; a second shot two frames later starts again
  // from straight up, dropping the rest of the first sequence.
  auto got = run(*w, 30, [&](int f) {
    if (f == 2) w->shot();
  });
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0].frame, 0);
  EXPECT_NEAR(angleOf(got[0].dir), 90, 1e-3f);
  EXPECT_EQ(got[1].frame, 2);
  EXPECT_NEAR(angleOf(got[1].dir), 90, 1e-3f);
  EXPECT_NEAR(turn(angleOf(got[2].dir), -30), 0, 1e-3f);
  EXPECT_EQ(got.size(), 4u);
}

}  // namespace
