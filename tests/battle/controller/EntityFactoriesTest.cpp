// The entity factories: the monster class table, the tower factory and the defence start, the
// boss factory, the placements of the spawn orders and the build button of tower defence.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/MoveLine.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/actors/MoveNone.h"
#include "battle/actors/MoveRbFollow.h"
#include "battle/controller/BattleSeams.h"
#include "battle/world/GameMap.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/core/SkillStruct.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/Layers.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace {

using monster_test::MoveType;
using monster_test::StandInTower;

// Adds nothing to Monster. Its type alone lets a dynamic_cast tell whether the registered creator
// was used.
class StandInMonster : public Monster {};

class EntityFactories : public monster_test::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    // Made before the battle starts, and still in force afterwards: the case "c8" below depends on
    // it.
    GameManager::registerMonsterCreator(8, GameManager::createMonsterCreator<StandInMonster>());
  }
  // The battle, then the stand-in for each tower class the fixture's towers use (after the
  // start-up registered the real kinds).
  void start(const std::function<void(platform::Json&)>& edit = nullptr) {
    MonsterTest::start(edit);
    for (int classId : {0, 1, 4, 9}) GameManager::registerTowerCreator(classId, GameManager::createTowerCreator<StandInTower>());
  }
};
using MonsterPlacement = EntityFactories;
using BuildUnderHero = EntityFactories;
using LootRoll = EntityFactories;

TEST_F(EntityFactories, TheRowsClassIdPicksTheMonsterClass) {
  start([](platform::Json& d) {
    auto& roles = d["role_db"];
    // Each row is a copy of monster "1001" with another class id, so a difference in the result
    // can only come from the class id.
    for (int c : {8, 9, 63, 64, 70}) {
      platform::Json row = roles["1001"];
      row["id"] = "c" + std::to_string(c);
      row["classId"] = c;
      roles[row["id"].get<std::string>()] = row;
    }
  });
  struct Case {
    const char* id;
    bool standIn;
    bool error;
  };
  const std::vector<Case> cases = {
      {"c8", true, false}, {"1001", false, false}, {"c9", false, true},
      {"c63", false, true}, {"c64", false, false}, {"c70", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Without this, the error of an earlier case would still be found in the later ones.
    logs.clear();
    const int before = GameManager::totalMonsterCount;
    auto m = gm->newMonster(c.id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dynamic_cast<StandInMonster*>(m.get()) != nullptr, c.standIn);
    EXPECT_EQ(logs.contains(platform::LogLevel::Error, "newMonster: no monster class"), c.error);
    EXPECT_EQ(GameManager::totalMonsterCount, before + 1);
    // newMonster raises the total but leaves the list to its caller, so a caller has to add the
    // monster itself, as createBoss is seen to do below.
    EXPECT_EQ(gm->monsterList->Count(), 0) << "in no list yet";
    EXPECT_EQ(m->poolKey.value_or(""), c.id);
  }
}

TEST_F(EntityFactories, BuildingsOfClassOneAndNineDoNotStartTheDefence) {
  start();
  struct Case {
    const char* id;
    bool starts;
  };
  for (const Case& c : {Case{"t1", false}, Case{"t9", false}, Case{"t4", true}, Case{"t0", true}}) {
    SCOPED_TRACE(c.id);
    // Cleared for each case, as a tower that starts the defence leaves the flag set for the next
    // one.
    GameManager::isTaFangStart = false;
    auto tower = gm->createTower(c.id);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(GameManager::isTaFangStart, c.starts);
    EXPECT_EQ(gm->buildingList.back(), tower);
  }
  // Also a building placed in the map's view (under "tower_group", named by its role id), which
  // it binds as its own view.
  GameManager::isTaFangStart = false;
  auto* group = ObjExtentions::FindChild(gm->map->mapNode.get(), GameMap::kTowerGroupNode);
  ASSERT_NE(group, nullptr);
  // The name of the node is the role id, which is how initRoleFromPrefab knows what to build from
  // it.
  auto view = platform::GameObject::create("t4", group);
  view->transform()->setLocalPosition({2, 3, 0});
  const size_t before = gm->buildingList.size();
  gm->map->initRoleFromPrefab();
  ASSERT_EQ(gm->buildingList.size(), before + 1);
  auto placed = gm->buildingList.back();
  EXPECT_TRUE(GameManager::isTaFangStart);
  // The tower takes over the existing node instead of making a second one, and its birth position
  // is where that node stands.
  EXPECT_EQ(placed->gameObject.get(), view.get());
  EXPECT_EQ(placed->bornPosition(), (platform::Vector2{2, 3}));
  // Without a row nothing is built, with an error line.
  logs.clear();
  EXPECT_EQ(gm->createTower("nope"), nullptr);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "createTower: no role_db row for [nope]"));
}

// createBoss does the whole job: it makes the monster, counts it once, appends it to the list and
// gives it a mover that stands still.
TEST_F(EntityFactories, ABossJoinsTheListAsAWaveMonsterThatStands) {
  start();
  auto boss = gm->createBoss("1001");
  EXPECT_EQ(gm->monsterList->getList().back(), boss);
  EXPECT_EQ(boss->createFrom, MonsterCreateFrom::Wave);
  EXPECT_EQ(boss->moveType, MoveType::None);
  EXPECT_NE(dynamic_cast<MoveNone*>(boss->mover.get()), nullptr);
  EXPECT_EQ(GameManager::totalMonsterCount, 1);
}

TEST_F(EntityFactories, MapItemsAreBuildingsOrSkillDropsAndOtherLengthsAreIgnored) {
  start();
  // An item is an id and two coordinates, all as text. A coordinate that is no number reads as 0,
  // so "1.5" and "x" give (1.5, 0).
  gm->createMapItem({"t4", "1.5", "x"});
  ASSERT_EQ(gm->buildingList.size(), 1u);
  EXPECT_EQ(gm->buildingList[0]->position(), (platform::Vector2{1.5f, 0}));
  // "1001" is also a monster's role id, but as a map item it becomes a skill drop and no monster.
  gm->createMapItem({"1001", "2", "-1"});
  ASSERT_EQ(gm->dropItemList->Count(), 1);
  auto drop = gm->dropItemList->getList()[0];
  EXPECT_EQ(drop->type, EntityDropType::Skill);
  EXPECT_EQ(drop->position(), (platform::Vector2{2, -1}));
  // Neither two texts nor an unknown id adds anything, so both counts stay at one.
  gm->createMapItem({"t4", "1"});
  gm->createMapItem({"nope", "1", "1"});
  EXPECT_EQ(gm->buildingList.size(), 1u);
  EXPECT_EQ(gm->dropItemList->Count(), 1);
}

// Where the ray from the screen centre along d leaves r.
platform::Vector2 exitPoint(platform::Vector2 d, const platform::Rect& r) {
  const platform::Vector2 c = GameMap::center.xy();
  // Starts beyond any side and shrinks to the nearest crossing. A zero component is skipped, which
  // avoids a division by zero. Example: from (0, 0) in a rect of x -12 to 12 and y -8 to 8, d
  // (0.6, 0.8) gives 12 / 0.6 = 20 and 8 / 0.8 = 10, so t is 10 and the exit is (6, 8). The start
  // has to lie inside the rect.
  float t = 1e9f;
  if (d.x > 0) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < 0) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 0) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < 0) t = std::min(t, (r.y - c.y) / d.y);
  return c + d * t;
}

void expectNear(platform::Vector2 a, platform::Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(MonsterPlacement, RandLineIsBornWhereTheLineAtData1RadiansLeavesTheSpawnRingAndWalksIn) {
  start();
  // The three angles point up right, up left and down left, so both signs of each component are
  // covered.
  for (float angle : {0.5f, 2.0f, 4.0f}) {
    SCOPED_TRACE(angle);
    auto m = spawn(order(MoveType::RandLine, {}, {}, "", angle));
    const platform::Vector2 d{std::cos(angle), std::sin(angle)};
    expectNear(m->position(), exitPoint(d, GameMap::screenMonsterCreateOutSide));
    // RandLine only chooses the birth place and direction. From then on the monster is an ordinary
    // Line walker, heading back through the centre.
    EXPECT_EQ(m->moveType, MoveType::Line);
    ASSERT_NE(dynamic_cast<MoveLine*>(m->mover.get()), nullptr);
    expectNear(m->mover->direction, -d);
  }
  // A spread pushes the group further out by data2 and scatters it within data2.
  const platform::Vector2 d{1, 0};
  // Angle 0 and data2 1: the middle of the group lies 1 to the right of the exit point, and the
  // monster is at most 1 from there. The place is random, so only the distance is checked, with
  // 0.001 for rounding.
  auto spread = spawn(order(MoveType::RandLine, {}, {}, "", 0, 1));
  const platform::Vector2 edge = exitPoint(d, GameMap::screenMonsterCreateOutSide) + d;
  EXPECT_LE(platform::Vector2::distance(spread->position(), edge), 1.001f);
}

TEST_F(MonsterPlacement, OriginStandsAtTheAbsoluteStartOrTheNamedPoint) {
  start();
  // Away from the origin, so that a start wrongly taken relative to the hero would show as (5, 1)
  // instead of (3, -2).
  hero->setPosition({2, 3});
  auto absolute = spawn(order(MoveType::Origin, {3, -2}));
  EXPECT_EQ(absolute->position(), (platform::Vector2{3, -2}));
  EXPECT_EQ(absolute->moveType, MoveType::Origin);
  EXPECT_NE(dynamic_cast<MoveNone*>(absolute->mover.get()), nullptr);
  auto named = spawn(order(MoveType::Origin, {}, {}, "left"));
  expectNear(named->position(), {-12, 0});
}

TEST_F(MonsterPlacement, FollowStartsBesideTheHeroOrAtTheNamedPoint) {
  start();
  hero->setPosition({2, 3});
  auto beside = spawn(order(MoveType::Follow, {2, 1}));
  // The hero's (2, 3) plus the offset (2, 1).
  expectNear(beside->position(), {4, 4});
  EXPECT_NE(dynamic_cast<MoveRbFollow*>(beside->mover.get()), nullptr);
  // Both an offset and a name are given, and the named point wins.
  auto named = spawn(order(MoveType::Follow, {2, 1}, {}, "top"));
  expectNear(named->position(), {0, 8});
  // Neither: a spawn point of the wave spawner, on the ring just outside the screen.
  auto spawned = spawn(order(MoveType::Follow));
  const platform::Rect& r = GameMap::screenMonsterCreateOutSide;
  const platform::Vector2 p = spawned->position();
  const bool onSide = std::fabs(p.x - r.x) < 1e-3 || std::fabs(p.x - (r.x + r.width)) < 1e-3;
  const bool onTopOrBottom = std::fabs(p.y - r.y) < 1e-3 || std::fabs(p.y - (r.y + r.height)) < 1e-3;
  EXPECT_TRUE(onSide || onTopOrBottom) << p.x << "," << p.y;
}

TEST_F(MonsterPlacement, OtherTypesStartBesideTheHeroHeadingForItsOffset) {
  start();
  hero->setPosition({2, 3});
  for (auto type : {MoveType::Line, MoveType::Fixed}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto m = spawn(order(type, {1, 1}, {4, 0}));
    // Start and destination are both offsets from the hero at (2, 3): the start is (3, 4), the
    // destination (6, 3), and the heading runs from the one to the other, (3, -1).
    expectNear(m->position(), {3, 4});
    auto* line = dynamic_cast<MoveLine*>(m->mover.get());
    ASSERT_NE(line, nullptr);
    expectNear(line->dest.xy(), {6, 3});
    expectNear(line->direction, platform::Vector2{3, -1}.normalized());
    EXPECT_EQ(line->bFixed, type == MoveType::Fixed);
  }
  auto still = spawn(order(MoveType::None, {-1, 0}));
  expectNear(still->position(), {1, 3});
  EXPECT_NE(dynamic_cast<MoveNone*>(still->mover.get()), nullptr);
}

TEST_F(BuildUnderHero, RefusedOnATileNearABuildingOrBesideATrapObstacle) {
  start();
  auto* tiles = gm->map->tilemap.get();
  ASSERT_NE(tiles, nullptr);
  const int trapObs = platform::Layers::nameToLayer("TrapObs");
  ASSERT_GE(trapObs, 0);
  // A box 0.1 wide reaches 0.05 from its middle. At 0.25 its near edge is 0.2 from the cell's
  // centre and blocks the build; at 0.4 the edge is 0.35 away and does not.
  auto obstacle = [&](platform::Vector2 at) {
    auto go = platform::GameObject::create("obstacle");
    go->setLayer(trapObs);
    go->transform()->setPosition({at.x, at.y, 0});
    go->addComponent<platform::physics::BoxCollider2D>()->setSize({0.1f, 0.1f});
  };
  struct Case {
    const char* name;
    std::function<void(platform::Vector3Int cell, platform::Vector2 c)> prepare;
    bool built;
  };
  const std::vector<Case> cases = {
      {"a free cell", nullptr, true},
      {"a tile", [&](platform::Vector3Int cell, platform::Vector2) { tiles->setTile(cell); }, false},
      {"a building 0.3 away",
       [&](platform::Vector3Int, platform::Vector2 c) { gm->createTower("t1")->setBornPosition(c + platform::Vector2{0, 0.3f}); },
       false},
      {"a building 0.5 away",
       [&](platform::Vector3Int, platform::Vector2 c) { gm->createTower("t1")->setBornPosition(c + platform::Vector2{0, 0.5f}); },
       true},
      {"an obstacle 0.25 to the right", [&](platform::Vector3Int, platform::Vector2 c) { obstacle(c + platform::Vector2{0.25f, 0}); },
       false},
      {"an obstacle over the centre", [&](platform::Vector3Int, platform::Vector2 c) { obstacle(c); }, false},
      {"an obstacle 0.4 to the right", [&](platform::Vector3Int, platform::Vector2 c) { obstacle(c + platform::Vector2{0.4f, 0}); },
       true},
  };
  int column = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a cell of its own.
    hero->setPosition({20.0f * ++column + 0.3f, 40.3f});
    const platform::Vector3Int cell = tiles->worldToCell(hero->positionV3());
    const platform::Vector2 centre = tiles->getCellCenterWorld(cell).xy();
    if (c.prepare) c.prepare(cell, centre);
    // Lets the physics world take in a new obstacle before the build asks about it.
    runFrames(1);
    // Counted after the preparation, which may itself have added a building.
    const size_t before = gm->buildingList.size();
    EXPECT_EQ(gm->createTowerUnderHero("t4"), c.built);
    EXPECT_EQ(gm->buildingList.size(), before + (c.built ? 1 : 0));
    if (c.built) {
      auto tower = std::dynamic_pointer_cast<StandInTower>(gm->buildingList.back());
      ASSERT_NE(tower, nullptr);
      // The tower stands at the centre of the cell, not at the hero's own position.
      EXPECT_EQ(tower->position(), centre);
      EXPECT_EQ(tower->turned, 1);
    }
  }
}

TEST_F(BuildUnderHero, APlacedTowerGetsTheRecordedTowerSkillsThatNameIt) {
  start();
  BattleSeams::skills.getSkill = [](const std::string& id) {
    auto s = std::make_shared<SkillStruct::sSkill>();
    s->id = id;
    // "s_other" names tower "t9" and the other ids name "t4", so a "t4" tower should receive two
    // of the three recorded skills, in the order of the record.
    s->includeTower = {id == "s_other" ? "t9" : "t4"};
    return s;
  };
  gm->towerSkillRecord = {"s_a", "s_other", "s_b"};
  hero->setPosition({-30.7f, -30.7f});
  ASSERT_TRUE(gm->createTowerUnderHero("t4"));
  auto tower = std::dynamic_pointer_cast<StandInTower>(gm->buildingList.back());
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->skills, (std::vector<std::string>{"s_a", "s_b"}));
  // Without a row nothing is built.
  EXPECT_FALSE(gm->createTowerUnderHero("nope"));
}

// A type of its own, so the test can tell that the loot creator made the monster and not the class
// table.
class StandInLoot : public Monster {};

TEST_F(LootRoll, OncePerSecondJustOffScreenAheadOfTheHeroAndCounted) {
  start([](platform::Json& d) {
    d["map_db"]["1"]["fireId"] = "loot";
    d["map_db"]["1"]["fireRate"] = 1;
  });
  GameManager::registerFireCreator(GameManager::createMonsterCreator<StandInLoot>());
  hero->lookFacing = {0, 1};
  // The checks fall on both sides of the whole seconds: none after 0.9, one after 1.1 and two
  // after 2.1.
  runSeconds(0.9f);
  EXPECT_EQ(gm->monsterList->Count(), 0);
  runSeconds(0.2f);
  ASSERT_EQ(gm->monsterList->Count(), 1);
  auto loot = gm->monsterList->getList()[0];
  EXPECT_NE(dynamic_cast<StandInLoot*>(loot.get()), nullptr);
  EXPECT_EQ(loot->poolKey.value_or(""), "loot");
  EXPECT_EQ(GameManager::totalMonsterCount, 1);
  // Born 1.5 beyond the screen's edge, within 30 degrees of the hero's facing (up).
  const platform::Vector2 off = loot->bornPosition() - GameMap::center.xy();
  EXPECT_FALSE(GameMap::screenRect.contains(loot->bornPosition()));
  // The y part of a unit vector is the cosine of its angle from straight up, so within 30 degrees
  // it is at least about 0.866. The birth position is used because the monster may have moved
  // since.
  EXPECT_GE(off.normalized().y, std::cos(30 * platform::kDeg2Rad) - 1e-4f);
  runSeconds(1);
  EXPECT_EQ(gm->monsterList->Count(), 2);
}

TEST_F(LootRoll, SkippedWhenTheMapNamesNoLootRowCountingNothing) {
  start([](platform::Json& d) {
    d["map_db"]["1"]["fireId"] = "nope";
    d["map_db"]["1"]["fireRate"] = 1;
  });
  GameManager::registerFireCreator(GameManager::createMonsterCreator<StandInLoot>());
  // Long enough for two rolls, so neither the first nor a repeated one may create or count a
  // monster.
  runSeconds(2.1f);
  EXPECT_EQ(gm->monsterList->Count(), 0);
  EXPECT_EQ(GameManager::totalMonsterCount, 0);
}

TEST_F(LootRoll, SkippedWhenTheMapNamesNoLoot) {
  start([](platform::Json& d) {
    // An empty id is a case of its own, apart from an id that has no row, and also leaves the list
    // and the total at zero.
    d["map_db"]["1"]["fireId"] = "";
    d["map_db"]["1"]["fireRate"] = 1;
  });
  GameManager::registerFireCreator(GameManager::createMonsterCreator<StandInLoot>());
  runSeconds(2.1f);
  EXPECT_EQ(gm->monsterList->Count(), 0);
  EXPECT_EQ(GameManager::totalMonsterCount, 0);
}

}  // namespace
