// The role: damage intake, hit resolution, life and its flashes and numbers.
#include <gtest/gtest.h>

#include <functional>

#include "battle/controller/BattleSeams.h"
#include "battle/entity/DamageTag.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/entity/StateTag.h"
#include "framework/core/SkillStruct.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/battle/entity/EntityFixture.h"

namespace {

using entity_test::RecordingBullet;
using entity_test::StillMover;
using DT = SkillStruct::DamageType;

// Fixture for damage and life: attacker "r1" stands at the origin and owns one pooled bullet,
// hit() sends that bullet's damage into a target, and the numbers the roles ask to show are
// captured in order. The aliases RoleDamage, RoleHits and RoleLife reuse it just to group the
// tests by name.
class Role : public entity_test::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    attacker = role("r1", {0, 0});
    bullet = PoolManager::Inst().get<RecordingBullet>(PoolId::Bullet, "b1");
    bullet->setShooter(attacker.get());
    // The lambda captures this, so it may be called only while the fixture lives. The position is
    // dropped; text and colour are kept.
    BattleSeams::screens.playDamageNumber = [this](const std::string& text, platform::Vector3, platform::Color color) {
      numbers.push_back({text, color});
    };
  }
  // The damage type is written to the attacker's template and stays there until the next call. The
  // one shared bullet is passed on, so a born position or repel force set on it also affects later
  // hits in the same test.
  void hit(EntityRole& target, DT type = DT::普通) {
    attacker->bulletTemplateData.damageType = type;
    attacker->attack(target, *bullet);
  }
  std::shared_ptr<EntityRole> attacker;
  std::shared_ptr<RecordingBullet> bullet;
  // The floating numbers the roles asked for.
  struct Number {
    std::string text;
    platform::Color color;
  };
  std::vector<Number> numbers;
};

using RoleDamage = Role;

TEST_F(RoleDamage, IntakeByTypeShieldOilWeaknessAndFloat) {
  // prepare puts the role into its state before the damage arrives and may be null. tag is the
  // third argument of hurt(), and taken is both its expected result and the expected loss of life.
  struct Case {
    const char* name;
    const char* role;
    float damage;
    DT type;
    int tag;
    std::function<void(EntityRole&)> prepare;
    float taken;
  };
  // The shield lets 1 of 10 through unless the tag is ChuanCi. Weakness to fire doubles 10 to 20,
  // and oil multiplies on top: 10 * 2 * 1.1 = 22. Floating raises only the piercing row, 10 * 1.5
  // = 15, while the normal hit stays at 10.
  const std::vector<Case> cases = {
      {"pierce shield", "ts", 10, DT::普通, 0, nullptr, 1},
      {"pierce shield, ChuanCi tag", "ts", 10, DT::普通, DamageTag::ChuanCi, nullptr, 10},
      {"fire on oil, weak to fire", "tw", 10, DT::火焰, 0, [](EntityRole& r) { r.oilBuff->start(); }, 22},
      {"fire, weak, no oil", "tw", 10, DT::火焰, 0, nullptr, 20},
      {"pierce on a floating role", "t1", 10, DT::穿刺, 0, [](EntityRole& r) { r.stateTag = StateTag::Float; }, 15},
      {"normal on a floating role", "t1", 10, DT::普通, 0, [](EntityRole& r) { r.stateTag = StateTag::Float; }, 10},
      {"the immune type", "ti", 10, DT::寒冷, 0, nullptr, 0},
  };
  GameManager::chuan_ci_damage_rate_when_float = 1.5f;
  // The 22 in the oil row rests on this factor, so a change of the constant shows up here first.
  EXPECT_FLOAT_EQ(EntityBuffOil::oilDamageByFire, 1.1f);
  for (const Case& c : cases) {
    // A new role per row keeps oil, the floating state and lost life out of the next row; the
    // check on curHp() counts on a start at 100.
    auto target = role(c.role);
    if (c.prepare) c.prepare(*target);
    EXPECT_FLOAT_EQ(target->hurt(c.damage, static_cast<int>(c.type), c.tag), c.taken) << c.name;
    EXPECT_FLOAT_EQ(target->curHp(), 100 - c.taken) << c.name;
    PoolManager::Inst().put(target);
  }
}

TEST_F(RoleDamage, AShieldedHitFlashesTowardsTheBulletAndTheImmuneTypeStillHasItsEffects) {
  auto shielded = role("ts", {0, 0});
  // The bullet is born straight above the shielded role at the origin, so the shield's right axis
  // has to turn to (0, 1).
  bullet->setBornPosition({0, 2});
  hit(*shielded);
  // The attacker deals 10 here and the shield leaves 1, hence 99.
  EXPECT_FLOAT_EQ(shielded->curHp(), 99);
  EXPECT_FLOAT_EQ(shielded->leftHuJiaTime, EntityRole::TOTAL_HU_JIA_TIME);
  const platform::Vector3 right = shielded->spriteHudun->transform()->right();
  EXPECT_NEAR(right.x, 0, 1e-4f);
  EXPECT_NEAR(right.y, 1, 1e-4f);

  // From the origin to (3, 4) the distance is 5, so the direction is (0.6, 0.8), and a push of
  // length 2 gives (1.2, 1.6). It is measured from where the attacker stands, not from the
  // bullet's born position (0, 2).
  auto immune = role("ti", {3, 4});
  immune->mover = std::make_shared<StillMover>();
  bullet->bulletData.repelForce = 2;
  const size_t shown = numbers.size();
  hit(*immune, DT::寒冷);
  EXPECT_FLOAT_EQ(immune->curHp(), 100);
  // A hit that takes no life still asks for its number, and the cold buff and the push below do
  // not depend on damage either.
  EXPECT_EQ(numbers.size(), shown + 1);
  EXPECT_EQ(numbers.back().text, "0");
  EXPECT_TRUE(immune->coldBuff->isStart);
  EXPECT_NEAR(immune->mover->repelDirection.x, 1.2f, 1e-4f);
  EXPECT_NEAR(immune->mover->repelDirection.y, 1.6f, 1e-4f);
}

using RoleHits = Role;

TEST_F(RoleHits, AnInstantKillShowsNoNumberAndCountsNoKill) {
  // A rate of 1 takes chance out of the result.
  attacker->roleData->killRate = 1;
  auto target = role("tk");
  const size_t shown = numbers.size();
  hit(*target);
  EXPECT_TRUE(target->isDead);
  // An instant kill leaves life untouched, so isDead can be true at full life; code that looks for
  // dead roles must not rely on curHp() being zero.
  EXPECT_FLOAT_EQ(target->curHp(), 100);
  EXPECT_EQ(numbers.size(), shown);
  EXPECT_EQ(attacker->totalKillCount, 0);
  EXPECT_EQ(attacker->totalDamage, 0);

  // killRate is still 1, so the target's row alone makes the difference between this hit and the
  // one before.
  auto plain = role("t1");
  hit(*plain);
  EXPECT_FALSE(plain->isDead) << "only a row with bKill";
}

TEST_F(RoleHits, ACriticalHitMultipliesAndShowsYellow) {
  attacker->roleData->critRate = 1;
  attacker->roleData->critDamage = 3;
  auto target = role("t1");
  hit(*target);
  // 10 * 3 = 30 is taken from 100. The number shown and the attacker's total both use the
  // multiplied damage.
  EXPECT_FLOAT_EQ(target->curHp(), 70);
  EXPECT_EQ(numbers.back().text, "30");
  EXPECT_EQ(numbers.back().color, EntityRole::kCritColor);
  EXPECT_EQ(attacker->totalDamage, 30);
}

TEST_F(RoleHits, KnockBackIsSetNotAddedAndNeedsForceAndNoImmunityAndNoFrost) {
  struct Case {
    const char* name;
    const char* role;
    float force;
    bool frozen;
    platform::Vector2 expected;
  };
  // A start value other than zero tells setting from adding: adding would give (6.2, 6.6), and a
  // role that must not be pushed keeps (5, 5).
  const platform::Vector2 before{5, 5};
  // The pushed row expects length 2 along (0.6, 0.8) from a force of 1, so the length is not the
  // force alone.
  for (const Case& c : {Case{"pushed", "t1", 1, false, {1.2f, 1.6f}}, Case{"no force", "t1", 0, false, before},
                        Case{"immune", "tn", 1, false, before}, Case{"frozen", "t1", 1, true, before}}) {
    auto target = role(c.role, {3, 4});
    target->mover = std::make_shared<StillMover>();
    target->mover->repelDirection = before;
    if (c.frozen) target->frozenBuff->start();
    // The bullet is shared by the rows, so the force has to be written for each of them, zero
    // included.
    bullet->bulletData.repelForce = c.force;
    hit(*target);
    EXPECT_NEAR(target->mover->repelDirection.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(target->mover->repelDirection.y, c.expected.y, 1e-4f) << c.name;
  }
  auto unmoved = role("t1", {3, 4});
  bullet->bulletData.repelForce = 1;
  hit(*unmoved);  // no mover: nothing to push
  EXPECT_EQ(unmoved->mover, nullptr);
}

using RoleLife = Role;

TEST_F(RoleLife, ReviveAndTheMaximumByKindAndMode) {
  auto target = role("t1");
  target->setCurHp(0);
  target->dead();
  // The argument is a share of the maximum: 0.5 of 100 gives 50.
  target->revive(0.5f);
  EXPECT_FALSE(target->isDead);
  EXPECT_FLOAT_EQ(target->curHp(), 50);

  // Map and life factor are static and are set before the role is fetched, because the maximum is
  // read right after fetching.
  GameManager::setMapId("td");
  GameManager::monHpAdd = 1.5f;
  auto td = role("td");
  EXPECT_FLOAT_EQ(td->roleData->maxHp, 150) << "day index 0 without a day/night spawner";
  EXPECT_FLOAT_EQ(td->atk, 3);

  GameManager::setMapId("1");
  // Back to 1, so that the level alone decides the maximum of "hl".
  GameManager::monHpAdd = 1;
  GameManager::curExpLevel = 3;
  EXPECT_FLOAT_EQ(role("hl")->roleData->maxHp, 30);
  EXPECT_FLOAT_EQ(role("r1")->getMaxHp(), 100) << "not an enemy: kept";
}

TEST_F(RoleLife, AWeaponAddedBeforeTheViewIsParentedWhenItBinds) {
  GameManager::registerWeaponCreator(0, [](const std::string& id) {
    return PoolManager::Inst().get<EntityWeapon>(PoolId::Weapon, id);
  });
  GameManager::initWeaponCreater();
  auto late = role("late");
  ASSERT_FALSE(late->bLoaded);
  auto weapon = late->addWeapon("w1");
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->weaponId, "w1");
  EXPECT_EQ(weapon->attacker(), late.get());
  // The limit of 60 frames turns a view that never binds into a failed assertion instead of an
  // endless loop.
  platform::Frame::runUntil([&] { return late->bLoaded; }, 60);
  ASSERT_TRUE(late->bLoaded);
  EXPECT_EQ(weapon->parent(), late.get());
  EXPECT_EQ(late->weaponList.size(), 1u);
  late->removeWeapon("nope");
  late->removeWeapon("w1");
  EXPECT_TRUE(late->weaponList.empty());
  // The local pointer keeps the weapon alive after the role has let go of it, so its flag can
  // still be read.
  EXPECT_TRUE(weapon->isDisposed);
}

TEST_F(RoleLife, SkillLevelsCountTheSkillsOfAGroupAndAnUnknownIdAddsNothing) {
  BattleSeams::skills.createSkill = nullptr;  // the plain skill, which counts its calls
  // A small catalogue: "s1" and "s2" are in group 1, "s3" is in group 2 and "zz" does not exist.
  BattleSeams::skills.getSkill = [](const std::string& id) -> std::shared_ptr<SkillStruct::sSkill> {
    if (id == "zz") return nullptr;
    auto s = std::make_shared<SkillStruct::sSkill>();
    s->id = id;
    s->group = id == "s3" ? 2 : 1;
    return s;
  };
  auto target = role("t1");
  for (const char* id : {"s1", "s2", "s3"}) EXPECT_NE(target->addSkill(id), nullptr);
  EXPECT_EQ(target->addSkill("zz"), nullptr);
  // The level of a group is the number of its skills the role holds, here two for group 1.
  EXPECT_EQ(target->getSkillLevel(1), 2);
  EXPECT_EQ(target->getSkillLevel(2), 1);
  EXPECT_TRUE(target->containsSkill("s2"));
  EXPECT_FALSE(target->containsSkill("zz"));
  // Three calls for four ids: the unknown one must fail before a skill is attached.
  EXPECT_EQ(BattleSeams::calls(BattleSeams::Call::SkillAddToRole), 3);
}

TEST_F(RoleLife, TheFlashesFadeAndHealNumbersShowOnlyWhileNumbersAreOn) {
  auto target = role("t1");
  auto* r = target->animPlayer->render.get();
  r->setColor({0.5f, 0.5f, 0.5f, 1});
  // The fade returns to originColor, so it has to match the grey set here. Halfway through the
  // 0.15 s the red channel is midway between 1 and 0.5, which is 0.75.
  target->originColor = r->color();
  target->addHurtEffect();
  EXPECT_EQ(r->color(), platform::Color::white());
  target->Update(0.075f);
  EXPECT_NEAR(r->color().r, 0.75f, 1e-4f);
  target->Update(0.075f);
  EXPECT_EQ(r->color(), target->originColor);

  target->addHuJiaEffect({1, 0});
  auto* hudun = target->spriteHudun.get();
  // The shield's flash lasts twice as long, 0.3 s, and fades in alpha: 0.5 at half time, then 0.
  target->Update(0.15f);
  EXPECT_NEAR(hudun->color().a, 0.5f, 1e-4f);
  target->Update(0.15f);
  EXPECT_NEAR(hudun->color().a, 0, 1e-4f);

  GameManager::setBDamageNumber(false);
  // Leaves room below the maximum of 100 for both heals.
  target->setCurHp(50);
  target->heal(5);
  const size_t shown = numbers.size();
  target->Update(0.01f);
  EXPECT_EQ(numbers.size(), shown);
  // The 5 healed while numbers were off is kept, not dropped, so the next number shown is 5 + 2 =
  // 7 and the sum then returns to zero.
  target->heal(2);
  GameManager::setBDamageNumber(true);
  target->Update(0.01f);
  ASSERT_EQ(numbers.size(), shown + 1);
  EXPECT_EQ(numbers.back().text, "7");
  EXPECT_EQ(numbers.back().color, EntityRole::kHealColor);
  EXPECT_EQ(target->healNum, 0);
}

// Against the shipped configuration and skill catalogue.
class RoleLifeShipped : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install();
    startManagers();
  }
};

TEST_F(RoleLifeShipped, RoleOneKeepsItsSkillOnceWhoseHeroOperationNeedsAHero) {
  auto r = PoolManager::Inst().get<EntityRole>("test", "1");
  // Exactly one entry: fetching the role must not add its row's skill twice.
  ASSERT_EQ(r->skillList.size(), 1u);
  EXPECT_EQ(r->skillList[0]->skillId, "1001");
  EXPECT_EQ(r->skillList[0]->group(), 1);
  EXPECT_TRUE(r->weaponList.empty()) << "1001 adds weapon 1 to the hero: without a battle a plain role has none";
}

}  // namespace
