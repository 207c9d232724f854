// The runner's boss maps through installBattle on a fixed seed: the acid boss's heart ends its
// wave, the circling boss falls to bullets from behind.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "combat/boss/Boss_01.h"
#include "combat/boss/Boss_02.h"
#include "combat/boss/Boss_03.h"
#include "combat/boss/Boss_04.h"
#include "battle/world/GameMap.h"
#include "framework/ui/LayerMaskValue.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "battle/entity/DataBullet.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/scene/Transform.h"
#include "framework/data/RoleTables.h"
#include "platform/core/Random.h"
#include "platform/files/Files.h"
#include "tests/support/BattleRunFixture.h"

namespace {

class BossMaps : public testing_support::BattleRunTest {
 protected:
  void SetUp() override {
    BattleRunTest::SetUp();
    platform::Random::seed(1);
  }
  template <class T>
  std::shared_ptr<T> first(const std::function<bool(T&)>& pick = nullptr) {
    for (auto& m : GameManager::Inst->monsterList->getList())
      if (auto b = std::dynamic_pointer_cast<T>(m); b && !b->isDead && (!pick || pick(*b))) return b;
    return nullptr;
  }
  // Frames until `done`, at most `limit`; -1 when it never held.
  int framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      runFrames(1);
    }
    return done() ? limit : -1;
  }
};

TEST_F(BossMaps, TheHeartsFallStartsTheSecondWaveAndItsMonsterWins) {
  startBattle(battleConfig(), "21", "2");
  GameManager* gm = GameManager::Inst;
  ASSERT_GE(framesUntil([&] { return first<Boss_01>() != nullptr; }, 600), 0);
  EXPECT_EQ(gm->waveIndex(), 0);
  // Down the heart line: each Parent, then the Heart, killed by a hit (the hero's bullets may kill
  // one first).
  bool heartSeen = false;
  for (int frame = 0; frame < 3600 && !heartSeen; ++frame) {
    if (auto piece = first<Boss_01>([](Boss_01& b) { return b.bossType() != Boss_Acid_Type::Empty; })) {
      heartSeen = piece->bossType() == Boss_Acid_Type::Heart;
      EXPECT_EQ(piece->fenLieCount == 3, heartSeen);
      piece->hurt(1000, 1, 0);
      // The Heart ends the wave with Empty pieces alive.
      if (heartSeen) {
        EXPECT_TRUE(first<Boss_01>() != nullptr);
      }
    }
    runFrames(1);
  }
  ASSERT_TRUE(heartSeen);
  ASSERT_GE(framesUntil([&] { return gm->waveIndex() == 1; }, 60), 0);
  // The wave's end took the Empty pieces off without a hit, so none split.
  EXPECT_TRUE(first<Boss_01>() == nullptr);
  std::shared_ptr<Monster> last;
  ASSERT_GE(framesUntil([&] {
              for (auto& m : gm->monsterList->getList())
                if (m->roleDb && m->roleDb->id == "1091") last = m;
              return last != nullptr;
            }, 600), 0);
  last->hurt(1000, 1, 0);
  ASSERT_GE(framesUntil([&] { return gm->battleEnded; }, 120), 0);
  EXPECT_TRUE(gm->isSuccess);
}

TEST_F(BossMaps, TheCirclingBossFallsToBulletsFromBehindAndWins) {
  startBattle(battleConfig(), "22", "2");
  GameManager* gm = GameManager::Inst;
  std::shared_ptr<Boss_02> eye;
  ASSERT_GE(framesUntil([&] { return (eye = first<Boss_02>()) != nullptr; }, 600), 0);
  // At each stop the hero walks round behind it, where its bullets come from the back.
  int frames = 0;
  while (!eye->isDead && frames < 7200) {
    if (eye->moveState == 1) gm->hero->setPosition(eye->position() - eye->lookFacing * 3);
    runFrames(1);
    ++frames;
  }
  ASSERT_TRUE(eye->isDead);
  const int after = framesUntil([&] { return gm->battleEnded; }, 120);
  EXPECT_GE(after, 55);
  EXPECT_LE(after, 65);
  EXPECT_TRUE(gm->isSuccess);
}

TEST_F(BossMaps, TheDoorBossFallsOnceTheHeroLightsBothPadsAndWins) {
  startBattle(battleConfig(), "23", "2");
  GameManager* gm = GameManager::Inst;
  std::shared_ptr<Boss_03> door;
  ASSERT_GE(framesUntil([&] { return (door = first<Boss_03>()) != nullptr; }, 600), 0);
  Boss_03_Anim* anim = door->bossAnim.get();
  ASSERT_TRUE(anim);
  auto padAt = [](SpriteSheetPlayer* pad) {
    const platform::Vector3 p = pad->transform()->position();
    return platform::Vector2{p.x, p.y};
  };
  // The hero stands under the left pad, then under the right one; while the door is open a
  // bullet of the hero meets the door.
  DataBullet d;
  d.resetFromDb("1");
  int frames = 0, opened = 0;
  while (!door->isDead && frames < 7200) {
    gm->hero->setPosition(padAt(anim->leftLightState ? anim->right_touch_player.get() : anim->left_touch_player.get()));
    if (anim->isDoorOpen) {
      ++opened;
      auto b = gm->createBullet("1", *gm->hero, d, gm->hero.get(), 0);
      b->setBornPosition(door->position() + platform::Vector2{0, -1});
      b->attackRole(door.get());
    }
    runFrames(1);
    ++frames;
  }
  ASSERT_TRUE(door->isDead);
  EXPECT_GT(opened, 0);
  const int after = framesUntil([&] { return gm->battleEnded; }, 120);
  EXPECT_GE(after, 55);
  EXPECT_LE(after, 65);
  EXPECT_TRUE(gm->isSuccess);
}

TEST_F(BossMaps, TheEggCrackedBesideItHatchesAndTheHatchlingDazedOnARockFallsAndWins) {
  startBattle(battleConfig(), "24", "2");
  GameManager* gm = GameManager::Inst;
  std::shared_ptr<Boss_04> egg;
  ASSERT_GE(framesUntil([&] { return (egg = first<Boss_04>()) != nullptr; }, 600), 0);
  DataBullet d;
  d.resetFromDb("1");
  auto shootAt = [&](Boss_04& b) {
    auto bullet = gm->createBullet("1", *gm->hero, d, gm->hero.get(), 0);
    bullet->setBornPosition(b.position());
    bullet->attackRole(&b);
  };
  // The rocks of the map, each an object of the obstacle layer.
  std::vector<platform::Vector2> rocks;
  platform::GameObject* view = gm->map->groupNode->transform()->parent()->gameObject();
  for (auto* c : view->getComponentsInChildren<platform::physics::Collider2D>(true))
    if (c->gameObject()->layer() == LayerMaskValue::MapObs()) {
      const platform::Vector3 p = c->transform()->position();
      rocks.push_back({p.x, p.y});
    }
  ASSERT_GE(rocks.size(), 2u);
  int frames = 0, dazes = 0;
  while (!egg->isDead && frames < 36000) {
    if (egg->stageState == 1 && egg->stage1State == 3) {
      // Beside the swinging egg, on the side away from the arrow; a bullet of the hero cracks it.
      const platform::Vector3 up = egg->warnArrow->up();
      gm->hero->setPosition(egg->position() - platform::Vector2{up.x, up.y});
      shootAt(*egg);
    } else if (egg->stageState == 2 && egg->stage2State == 1) {
      // The hero steps behind the rock nearest the hatchling, so the charge runs into it.
      platform::Vector2 best = rocks[0];
      for (auto r : rocks)
        if (platform::Vector2::distance(r, egg->position()) < platform::Vector2::distance(best, egg->position())) best = r;
      gm->hero->setPosition(best + (best - egg->position()).normalized() * 1.3f);
    } else if (egg->stageState == 2 && egg->stage2State == 3) {
      shootAt(*egg);
    }
    const int before = egg->stage2State;
    runFrames(1);
    if (before == 2 && egg->stage2State == 3) ++dazes;
    ++frames;
  }
  ASSERT_TRUE(egg->isDead);
  EXPECT_GT(dazes, 0);
  const int after = framesUntil([&] { return gm->battleEnded; }, 120);
  EXPECT_GE(after, 55);
  EXPECT_LE(after, 65);
  EXPECT_TRUE(gm->isSuccess);
}

TEST_F(BossMaps, TheShippedMap2BringsItsFourBossesInTurnAndTheEggsFallWins) {
  startBattle(platform::files::readFile(testing_support::sourceDir() / "assets/Game/cfg/allCfgDb.json"), "2", "1");
  GameManager* gm = GameManager::Inst;
  gm->hero->leftInvincibleTime = 1e6f;
  auto waitFor = [&](const char* id) {
    std::shared_ptr<Monster> found;
    framesUntil([&] {
      for (auto& m : gm->monsterList->getList())
        if (m && !m->isDead && m->roleDb && m->roleDb->id == id) found = m;
      return found != nullptr;
    }, 1200);
    return found;
  };
  // The acid boss: down its heart line by hits.
  ASSERT_TRUE(waitFor("b_101"));
  for (int frame = 0; frame < 3600 && gm->waveIndex() == 0; ++frame) {
    if (auto piece = first<Boss_01>([](Boss_01& b) { return b.bossType() != Boss_Acid_Type::Empty; })) piece->hurt(1000, 1, 0);
    runFrames(1);
  }
  ASSERT_EQ(gm->waveIndex(), 1);
  // The circling and the door boss each end their wave with their fall; neither ends the battle.
  int wave = 1;
  for (const char* id : {"b_102", "b_103"}) {
    auto boss = waitFor(id);
    ASSERT_TRUE(boss) << id;
    EXPECT_EQ(gm->waveIndex(), wave);
    boss->dead();
    ASSERT_GE(framesUntil([&] { return gm->waveIndex() == wave + 1; }, 120), 0) << id;
    ++wave;
    EXPECT_FALSE(gm->battleEnded) << id;
  }
  // The egg: its first fall hatches it, the hatchling's wins.
  auto egg = std::dynamic_pointer_cast<Boss_04>(waitFor("b_104"));
  ASSERT_TRUE(egg);
  egg->dead();
  EXPECT_EQ(egg->stageState, 2);
  runFrames(120);
  EXPECT_FALSE(gm->battleEnded);
  egg->dead();
  ASSERT_GE(framesUntil([&] { return gm->battleEnded; }, 120), 0);
  EXPECT_TRUE(gm->isSuccess);
}

}  // namespace
