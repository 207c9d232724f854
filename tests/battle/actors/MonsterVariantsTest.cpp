// The monster variants of the table's slots 6, 1 and 4: the path walker, the multi-part boss and
// the skill pickup.
#include <gtest/gtest.h>

#include "battle/actors/MonsterAStar.h"
#include "battle/actors/MonsterBigBoss.h"
#include "battle/actors/MonsterSkill.h"
#include "battle/actors/MovePath.h"
#include "battle/actors/MoveNone.h"
#include "battle/entity/DataBullet.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/AiPathForMon.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace monster_test {
namespace {

// Each of these paths is used twice in SetUp, as the prefab of a monster row and as an asset to
// cache, so the row and the cached view cannot drift apart.
constexpr const char* kPathView = "Assets/Game/role/mon_path.prefab";
constexpr const char* kBossView = "Assets/Game/role/mon_boss_1.prefab";
constexpr const char* kPickupView = "Assets/Game/role/mon_skill_1.prefab";

// Runs a battle whose role table has three extra rows. classId picks the class that spawn creates:
// 6 gives MonsterAStar, 1 MonsterBigBoss and 4 MonsterSkill, which the casts in the tests confirm.
class MonsterVariants : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    start([](platform::Json& d) {
      auto& roles = d["role_db"];
      auto variant = [&](const char* id, int classId, const char* prefab) {
        // A copy by value, so the three changes below leave row "1001" as it was for the other
        // rows made from it.
        platform::Json row = roles["1001"];
        row["id"] = id;
        row["classId"] = classId;
        row["prefab"] = prefab;
        roles[id] = row;
      };
      variant("astar", 6, kPathView);
      variant("boss", 1, kBossView);
      variant("pickup", 4, kPickupView);
      // These two fields must come after variant(), which assigns the whole "pickup" row and would
      // wipe them.
      roles["pickup"]["dropSkillId"] = "2004";  // kept: a luck skill
      roles["pickup"]["coin"] = 3;
    });
    cache<platform::PrefabAsset>({kPathView, kBossView, kPickupView});
  }

  // The order carries the id of another monster until it is replaced here, so the id must be set
  // before spawn reads the item.
  std::shared_ptr<Monster> make(const char* id, MoveType type, platform::Vector2 at) {
    auto item = order(type, {at.x, at.y});
    item.monsterId = id;
    return spawn(item);
  }
};

// The order says Follow, but the class overrides it: both moveType and the mover end up as the
// path kind.
TEST_F(MonsterVariants, AnAStarMonsterMadeAsFollowGetsAPathMover) {
  hero->setPosition({0, 0});
  auto m = make("astar", MoveType::Follow, {5, 0});
  ASSERT_NE(std::dynamic_pointer_cast<MonsterAStar>(m), nullptr);
  EXPECT_EQ(m->moveType, MoveType::Path);
  auto path = std::dynamic_pointer_cast<MovePath>(m->mover);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->aiPath) << "the view's agent is bound";
  EXPECT_TRUE(path->seeker);
}

TEST_F(MonsterVariants, ABigBossWalkingLeftTurnsItsRightAxisLeftWithANegativeHorizontalScale) {
  hero->setPosition({-6, 0});
  auto m = make("boss", MoveType::Follow, {4, 0});
  ASSERT_NE(std::dynamic_pointer_cast<MonsterBigBoss>(m), nullptr);
  runSeconds(0.5f);
  // Asserted first, because the scale checks below mean something only once the boss really heads
  // left.
  ASSERT_LT(m->mover->direction.x, -0.9f) << "homing on the hero to the left";
  EXPECT_LT(m->transform()->right().x, -0.9f);
  auto* node = m->animPlayer->transform();
  EXPECT_LT(node->localScale().x, 0);
  EXPECT_LT(m->viewScale.x, 0);
}

TEST_F(MonsterVariants, AHitFlashesEveryPartOfABigBoss) {
  auto m = make("boss", MoveType::Origin, {4, 0});
  auto boss = std::dynamic_pointer_cast<MonsterBigBoss>(m);
  // Without this check an empty list of parts would let every loop below pass without testing
  // anything.
  ASSERT_EQ(boss->players.size(), 2u) << "body and head";
  GameManager::setBEffect(true);
  // Dark grey is neither white nor what the fade ends at, so the two colour checks can only be met
  // by the flash and by its fade.
  for (auto& p : boss->players) p->render->setColor({0.2f, 0.2f, 0.2f, 1});
  boss->addHurtEffect();
  for (auto& p : boss->players) EXPECT_EQ(p->render->color(), platform::Color::white());
  runSeconds(0.3f);
  for (auto& p : boss->players) EXPECT_EQ(p->render->color(), boss->originColor) << "faded back";
}

TEST_F(MonsterVariants, BulletsPassThroughASkillPickup) {
  auto m = make("pickup", MoveType::Follow, {3, 0});
  ASSERT_NE(std::dynamic_pointer_cast<MonsterSkill>(m), nullptr);
  // The order asked for Follow here as well; the pickup takes a MoveNone whatever it is ordered to
  // do.
  EXPECT_NE(std::dynamic_pointer_cast<MoveNone>(m->mover), nullptr) << "it stands still";
  EXPECT_FALSE(m->isShotEnable);
  DataBullet d;
  d.resetFromDb("1");
  auto shot = gm->createBullet("1", *hero, d, hero.get(), 0);
  const int life = shot->curLifeCount;
  const float hp = m->curHp();
  // The contact is reported by hand, so the result does not depend on the two bodies overlapping
  // in a physics step. A bullet that hit would use up one of its lives and take hp from the
  // monster.
  shot->onContactEnter(m->collider2d.get());
  EXPECT_EQ(shot->curLifeCount, life);
  EXPECT_FLOAT_EQ(m->curHp(), hp);
}

TEST_F(MonsterVariants, TheHeroTouchingASkillPickupKillsItWithItsDropsAndGetsItsSkill) {
  hero->setPosition({0, 0});
  auto m = make("pickup", MoveType::Origin, {3, 0});
  runFrames(2);
  // Three units apart there is no contact yet, so the skill found later can only come from the
  // touch.
  ASSERT_FALSE(hero->containsSkill("2004"));
  // killCount is static, so the test compares it with a value read just before the touch.
  const int kills = GameManager::killCount;
  hero->setPosition({3, 0});
  runFrames(3);
  EXPECT_TRUE(m->isDead);
  EXPECT_EQ(GameManager::killCount, kills + 1) << "a kill, reported as every death is, with its drops";
  EXPECT_EQ(m->getState(), Monster::MonsterState::Dead);
  EXPECT_TRUE(hero->containsSkill("2004"));
  // Dead, its body takes no part in contacts: touching it again gives nothing more.
  EXPECT_FALSE(m->rigidBody->simulated());
  // Read after the first pickup. The hero then leaves and comes back, since a body that stays in
  // place would not begin a new contact.
  const int level = hero->getSkillLevel(1);
  hero->setPosition({0, 0});
  runFrames(2);
  hero->setPosition({3, 0});
  runFrames(2);
  EXPECT_EQ(hero->getSkillLevel(1), level);
}

}  // namespace
}  // namespace monster_test
