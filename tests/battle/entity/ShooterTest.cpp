// The shooter: fan and spread shots, the queue of delayed shots and the damage cache.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/entity/EntityShooter.h"
#include "tests/battle/entity/EntityFixture.h"

namespace {

using entity_test::RecordingRole;

// Degrees of v measured from `from`, counter-clockwise positive.
float angleFrom(platform::Vector2 from, platform::Vector2 v) {
  // The difference of two atan2 results can exceed half a turn, and remainder folds it into -180
  // to 180. With from at 170 degrees and v at -170, the raw -340 becomes 20.
  const float a = std::atan2(v.y, v.x) - std::atan2(from.y, from.x);
  return std::remainder(a * platform::kRad2Deg, 360.0f);
}

// Fixture for shooters: it builds a role that is ready to fire, whose RecordingRole side counts
// shots and remembers the centre target, while the bullets created are collected in made.
class Shooter : public entity_test::EntityTest {
 protected:
  // Gives the role its own shot data with an interval of 1 and loads the bullet template from the
  // named row. The caller sets the spread angle afterwards, before the first update.
  std::shared_ptr<RecordingRole> shooterRole(int count, int maxCount, WeaponShotDir dir, const std::string& bullet = "b1") {
    auto r = role<RecordingRole>("r1", {0, 0});
    r->shooterData = std::make_shared<DataShooter>();
    r->shooterData->bulletCount = count;
    r->shooterData->bulletMaxCount = maxCount;
    r->shooterData->shotDir = dir;
    r->shooterData->shotDelta = 1;
    r->bulletTemplateData.resetFromDb(bullet);
    r->isShotEnable = true;
    // Roles go back to the pool between cases, so what an earlier use recorded is cleared by hand.
    r->shots = 0;
    r->lastCentre = nullptr;
    return r;
  }
};

using ShotPatterns = Shooter;

TEST_F(ShotPatterns, FansAroundTheCentreTargetAndSpreadsAroundTheAim) {
  // A bullet either gets a direction or a target or both, so angles and targets are listed
  // separately and need not have the same length.
  struct Case {
    int count, maxCount, enemies;
    WeaponShotDir dir;
    float deltaDeg;
    std::vector<float> angles;  // of the bullets that get a direction, in order
    std::vector<int> targets;   // enemy index per targeted bullet
    int shots;
  };
  using D = WeaponShotDir;
  // The offsets start at minus half the count, rounded down, in steps of 15 degrees for the fan.
  // Four bullets give -2, -1, 0, 1, so -30, -15 and 15 get a direction while offset 0 goes to the
  // target. The spread works alike with its own step: four at 10 degrees give -20, -10, 0, 10.
  // With a maximum of 0 no bullet appears, yet the shot along the role's direction still counts.
  const std::vector<Case> cases = {
      {3, 5, 1, D::Target, 0, {-15, 15}, {0}, 1},
      {2, 5, 1, D::Target, 0, {-15}, {0}, 1},
      {4, 5, 1, D::Target, 0, {-30, -15, 15}, {0}, 1},
      {5, 5, 2, D::Target, 0, {-30, -15, 15, 30}, {0, 1, 1, 0, 1}, 1},
      {1, 0, 1, D::Target, 0, {}, {}, 0},
      {1, 0, 1, D::RoleDirection, 0, {}, {}, 1},
      {4, 4, 0, D::RoleDirection, 10, {-20, -10, 0, 10}, {}, 1},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    const Case& k = cases[c];
    made.clear();
    // Enemies of the previous case would otherwise still be there to aim at.
    gm->monsterList->RemoveAll();
    std::vector<std::shared_ptr<Monster>> enemies;
    // The first enemy stands at (3, 4), distance 5, and the second at (4, 4), slightly farther, so
    // index 0 is the nearest.
    for (int i = 0; i < k.enemies; ++i) enemies.push_back(monster({3.0f + i, 4.0f}));
    // Only the row with several targets uses "bt", whose outer bullets get a target as well as a
    // direction.
    const bool tracking = k.targets.size() > 1;
    auto r = shooterRole(k.count, k.maxCount, k.dir, tracking ? "bt" : "b1");
    r->shooterData->shotDeltaDeg = k.deltaDeg;
    r->Update(0.016f);  // a fresh shooter fires on its first enabled update

    EXPECT_EQ(r->shots, k.shots) << "case " << c;
    std::vector<float> angles;
    std::vector<int> targets;
    // The fan turns about the line to its centre target, the spread about the aim.
    const platform::Vector2 line = r->lastCentre ? r->lastCentre->position() : r->lookFacing;
    for (auto& b : made) {
      EXPECT_EQ(b->started, 1);
      EXPECT_EQ(b->bornPosition(), (platform::Vector2{0, 0}));
      // Rounding to whole degrees removes float noise, since the vectors are compared for exact
      // equality.
      for (auto d : b->directions) angles.push_back(std::round(angleFrom(line, d)));
      for (auto* t : b->targets) targets.push_back(t == enemies[0].get() ? 0 : 1);
    }
    EXPECT_EQ(angles, k.angles) << "case " << c;
    EXPECT_EQ(targets, k.targets) << "case " << c;
    if (k.targets.size() == 1) {
      EXPECT_EQ(r->lastCentre, enemies[0].get());
    }
    PoolManager::Inst().put(r);
  }
}

TEST_F(ShotPatterns, TheIntervalFollowsTheAttackersCoolDownUnlessIgnored) {
  auto r = shooterRole(1, 1, WeaponShotDir::RoleDirection);
  r->cdValue = 0.5f;
  // The row's interval 1 times the attacker's 0.5. With bIgnoreCd the factor is left out and the
  // full 1 returns.
  EXPECT_FLOAT_EQ(r->getShotDelta(), 0.5f);
  r->shooterData->bIgnoreCd = true;
  EXPECT_FLOAT_EQ(r->getShotDelta(), 1);
  r->Update(0.1f);
  EXPECT_EQ(r->totalShotCount, 1);
  // The percentage is the share of the interval still to wait: 1 right after the shot, then 0.5
  // once half of the interval has passed without a second shot.
  EXPECT_FLOAT_EQ(r->getShotPercent(), 1);
  r->Update(0.5f);
  EXPECT_EQ(r->totalShotCount, 1);
  EXPECT_FLOAT_EQ(r->getShotPercent(), 0.5f);
  r->shooterData->shotDelta = 0;
  EXPECT_EQ(r->getShotPercent(), 0) << "a zero interval divides nothing";
}

// A weapon kind that queues two shots, at 0.125 s and 0.25 s.
class QueueingShooter : public EntityShooter {
 public:
  std::vector<int> released;
  int finished = 0;
  // Queues records instead of creating bullets at once; leftTime is the delay counted from the
  // shot.
  void shot() override {
    for (int i = 1; i <= 2; ++i) {
      auto info = newBulletInfo();
      info->leftTime = 0.125f * i;
      info->idx = i;
      info->vec2 = {0, 1};
      bulletList.push_back(info);
    }
  }
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override {
    EntityShooter::onBulletCreate(info, bullet);
    released.push_back(info.idx);
  }
  // Counts how often the queue reports that it has run empty.
  void onBulletCreateFinish() override { ++finished; }
};

TEST_F(Shooter, ShotQueueReleasesEachEntryOnTheUpdateThatCrossesIt) {
  auto owner = role("r1");
  auto w = PoolManager::Inst().get<QueueingShooter>("test", "q");
  w->setAttacker(owner.get());
  w->shooterData = std::make_shared<DataShooter>();
  // Far longer than the five updates together, so only one shot fills the queue.
  w->shooterData->shotDelta = 10;
  w->bulletTemplateData.bulletId = "b1";
  w->LoadView("");
  w->isShotEnable = true;
  std::vector<std::vector<int>> perUpdate;
  std::vector<int> finishedAt;
  for (int i = 0; i < 5; ++i) {
    // 0.0625 and the two delays are exact in binary, so the sums meet 0.125 and 0.25 without
    // rounding error.
    w->Update(0.0625f);
    perUpdate.push_back(w->released);
    finishedAt.push_back(w->finished);
  }
  // The update that fires already counts towards the delays: entry 1 comes out on the second
  // update, at 2 * 0.0625 = 0.125, and entry 2 on the fourth, at 0.25. A delay that reaches
  // exactly zero is due.
  EXPECT_EQ(perUpdate, (std::vector<std::vector<int>>{{}, {1}, {1}, {1, 2}, {1, 2}}));
  // The finish call comes once, on the same update as the last entry.
  EXPECT_EQ(finishedAt, (std::vector<int>{0, 0, 0, 1, 1}));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->directions, (std::vector<platform::Vector2>{{0, 1}}));
  EXPECT_EQ(EntityShooter::pool().countOf(EntityShooter::kInfoPoolKey), 2u) << "records go back";
}

TEST_F(Shooter, BulletDamageCacheTakesAMissingBaseFromTheTableAndRefreshesOnlyWhenAsked) {
  auto r = role("r1");
  r->powerValue.add(1);  // power 2
  // No base attack is stored for "b1", so it comes from the table with a warning: 10 times power 2
  // is 20.
  EXPECT_FLOAT_EQ(r->getBulletDamage("b1"), 20);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "理论上不存在没有初始化的子弹，除非是技能添加的:b1"));
  logs.clear();
  r->damageCalculator.addFun(SkillStruct::ParamFun::乘, SkillStruct::DamageType::所有伤害, 3);
  // Neither the new factor nor the new base changes the cached value until updateAllBulletDamage()
  // runs; then it is 5 * 2 * 3 = 30.
  r->bulletBaseAtk["b1"] = 5;
  EXPECT_FLOAT_EQ(r->getBulletDamage("b1"), 20) << "cached";
  r->updateAllBulletDamage();
  EXPECT_FLOAT_EQ(r->getBulletDamage("b1"), 30);
  EXPECT_FALSE(logs.contains("理论上不存在"));

  auto weapon = PoolManager::Inst().get<EntityShooter>("test", "w");
  weapon->setAttacker(r.get());
  weapon->bulletBaseAtk["b1"] = 4;
  // 4 * 2 = 8 and not 24: the weapon takes the attacker's power, but not the factor in the
  // attacker's own damageCalculator.
  EXPECT_FLOAT_EQ(weapon->getBulletDamage("b1"), 8) << "the attacker's power";
}

}  // namespace
