// The three spawners: waves with their kill targets, free time, the cap, marching rows, the
// clear and the time skip; the spawn-point rules of the map modes; days and nights; owner-bound
// waves; the two ends of spawning.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/actors/MonsterCreaterWave.h"
#include "battle/actors/MoveLine.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/world/GameMap.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Tilemap.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mGoal.h"
#include "tests/support/BattleRunFixture.h"

namespace {

using MoveType = SkillStruct::MonsterMoveType;
using platform::Json;

// One wave of a map: the kills that end it, the spawn table it uses, and the free time in seconds
// between its end and the next wave's start.
Json level(const std::string& id, int finishCount, const std::string& waveId, int deltaTime) {
  return {{"id", id}, {"idx", 0}, {"finishCount", finishCount}, {"waveId", waveId}, {"deltaTime", deltaTime}, {"exp", 0}};
}
// One row of a spawn table: from startTime on the wave clock, `count` monsters, deltaTime seconds
// apart. An empty monster name gives an empty id list, for rows that take their monsters from
// groups. A type of 1 makes a marching row.
Json spawnRow(const std::string& id, float startTime, const std::string& monster, int count, float deltaTime, int type = 0,
              Json groups = Json::array()) {
  return {{"id", id},
          {"idx", 0},
          {"startTime", startTime},
          {"monsterIdList", monster.empty() ? Json::array() : Json::array({monster})},
          {"count", count},
          {"deltaTime", deltaTime},
          {"groupIdList", groups},
          {"type", type},
          {"pointName", ""}};
}

// Starts a battle with just the waves a test names and then drives it in one of two ways: step()
// updates the spawner alone, with a fixed time step, while runFrames and runSeconds run the whole
// battle. The tests read the spawner's public lists and clocks to see its decisions.
class Spawners : public testing_support::BattleRunTest {
 protected:
  // Map "1" with the given level rows and spawn tables (every other table held back), roles
  // "a", "b", "c" as copies of "1001"; then `edit`.
  void start(Json levels, Json waves, const std::function<void(Json&)>& edit = nullptr, const std::string& map = "1",
             const std::string& heroId = "1") {
    startBattle(battleConfig([&](Json& d) {
                  // Holds back the configured waves first; the rows of the test are written over
                  // that, so the order of these two steps matters.
                  holdWaves(d);
                  d["level_db"][map] = levels;
                  for (auto& [id, rows] : waves.items()) d["monster_wave_db"][id] = rows;
                  for (const char* id : {"a", "b", "c"}) {
                    Json row = d["role_db"]["1001"];
                    row["id"] = id;
                    d["role_db"][id] = row;
                  }
                  // Runs last, so a test can change every row set above, including those of "a",
                  // "b" and "c".
                  if (edit) edit(d);
                }),
                map, heroId);
    // Borrowed pointers: the battle owns both objects, and they are valid only until it is
    // destroyed.
    gm = GameManager::Inst;
    spawner = gm->monCreater.get();
  }
  // Records each monster the spawner makes with the wave time it was made at.
  void record() {
    // This replaces the callback through which the spawner's monsters reach the battle, so it has
    // to pass each one on to createMonster itself; otherwise the orders would be used up without a
    // monster.
    spawner->onCreate = [this](const MonsterCreater::CreateItem& item, MonsterCreateFrom from) {
      made.push_back({item.monsterId, spawner->curWaveTime});
      gm->createMonster(item, from);
    };
  }
  void step(float seconds, float dt = 0.05f) {
    // The small margin absorbs the rounding of the summed steps. Without it, 0.15 s in steps of
    // 0.05 could run a fourth update when the sum ends just below 0.15.
    for (float t = 0; t < seconds - 1e-4f; t += dt) spawner->update(dt);
  }
  struct Made {
    std::string id;
    float at;
  };
  std::vector<Made> made;
  GameManager* gm = nullptr;
  MonsterCreater* spawner = nullptr;
};

using WaveSpawner = Spawners;

TEST_F(WaveSpawner, TheFirstWaveHasNoFreeTimeOnlyWaveKillsCountAndTheNextWaitsOutItsFreeTime) {
  start(Json::array({level("1", 2, "w1", 3), level("1", 9, "w2", 4)}),
        {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}, {"w2", Json::array({spawnRow("w2", 0, "b", 1, 0)})}});
  record();
  EXPECT_EQ(spawner->curWaveIdx, 0);
  EXPECT_FALSE(spawner->isFreeTime);
  EXPECT_EQ(spawner->lastWaveDb(), nullptr);
  const auto row = db::get_role_db("1001");
  // Kills are reported directly, with no monster on the map. Those from Night and MonsterWave must
  // leave the wave's count alone; of these three only the last one counts.
  gm->killOneMonster(*row, static_cast<int>(MonsterCreateFrom::Night));
  gm->killOneMonster(*row, static_cast<int>(MonsterCreateFrom::MonsterWave));
  gm->killOneMonster(*row, static_cast<int>(MonsterCreateFrom::Wave));
  EXPECT_EQ(spawner->waveKillCount, 1);
  // With one of two kills made, an update must not move to the next wave.
  spawner->update(0.1f);
  EXPECT_EQ(spawner->curWaveIdx, 0);
  gm->killOneMonster(*row, static_cast<int>(MonsterCreateFrom::Wave));
  spawner->update(0.1f);
  // Wave 2: its order exists at once but waits out the first row's 3 s of free time.
  ASSERT_EQ(spawner->curWaveIdx, 1);
  EXPECT_TRUE(spawner->isFreeTime);
  EXPECT_FLOAT_EQ(spawner->leftNextWaveTime, 3);
  ASSERT_NE(spawner->lastWaveDb(), nullptr);
  // The free time belongs to the wave just ended: the 3 s come from the "w1" row, and the 4 s of
  // "w2" would apply only after the second wave.
  EXPECT_EQ(spawner->lastWaveDb()->waveId, "w1");
  EXPECT_EQ(spawner->createList.size(), 1u);
  EXPECT_EQ(spawner->waveKillCount, 0);
  step(2.9f);
  EXPECT_TRUE(made.empty());
  // The wave clock stands still during free time, so start times in the new wave count from the
  // end of the wait.
  EXPECT_FLOAT_EQ(spawner->curWaveTime, 0);
  step(0.15f);
  EXPECT_FALSE(spawner->isFreeTime);
  spawner->update(0.05f);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].id, "b");
}

TEST_F(WaveSpawner, ARowOfFiveEveryTwoSecondsFromThreeSpawnsAtThreeFiveSevenNineAndEleven) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 3, "a", 5, 2)})}});
  record();
  step(12);
  ASSERT_EQ(made.size(), 5u);
  // The i-th monster is due at 3 + 2i, so at 3, 5, 7, 9 and 11. An order is noticed in the first
  // update at or after its time, up to one step of 0.05 s late, which explains the tolerance of
  // 0.051.
  for (size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(made[i].at, 3 + 2.0f * static_cast<float>(i), 0.051f) << i;
  // An order leaves the list once its whole count has been made.
  EXPECT_TRUE(spawner->createList.empty());
}

TEST_F(WaveSpawner, AtTheCapThePassStopsAtTheFirstDueOrder) {
  start(Json::array({level("1", 99, "w1", 0)}),
        {{"w1", Json::array({spawnRow("w1", 0, "a", 1, 0), spawnRow("w1", 0, "b", 1, 0), spawnRow("w1", 0, "c", 1, 0)})}});
  record();
  // Leaves room for exactly one more monster than the battle has now.
  GameManager::cur_max_random_mon_count = static_cast<float>(GameManager::totalMonsterCount) + 1;
  spawner->update(0.05f);
  // The pass runs last order first: "c" spawned, then "b" found the cap.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].id, "c");
  EXPECT_EQ(spawner->createList.size(), 2u);
  spawner->update(0.05f);
  EXPECT_EQ(made.size(), 1u);
  // With room again, the two orders that were held back come out in the same last-to-first order,
  // "b" before "a": the cap delays an order and does not drop it.
  GameManager::cur_max_random_mon_count = 300;
  spawner->update(0.05f);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1].id, "b");
  EXPECT_EQ(made[2].id, "a");
}

TEST_F(WaveSpawner, AMarchingRowOfNineGetsSpreadOnePointEightAndOneDirection) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 0, "a", 9, 0, 1)})}});
  ASSERT_EQ(spawner->createList.size(), 1u);
  const auto& o = *spawner->createList[0];
  EXPECT_EQ(o.monsterType, MoveType::RandLine);
  // Here 1.8 is 0.2 for each of the nine monsters.
  EXPECT_NEAR(o.data2, 1.8f, 1e-5);
  EXPECT_GE(o.data1, 0);
  EXPECT_LE(o.data1, 360);
  const platform::Vector2 d{std::cos(o.data1), std::sin(o.data1)};
  // The row has no gap between its monsters, so all nine are out well within this half second.
  step(0.5f);
  ASSERT_EQ(gm->monsterList->Count(), 9);
  for (auto& m : gm->monsterList->getList()) {
    auto* line = dynamic_cast<MoveLine*>(m->mover.get());
    ASSERT_NE(line, nullptr);
    // The heading is measured from each monster's own birth point to its own target. It must be
    // the same for all nine, opposite to the row's direction, so that they cross the map side by
    // side and do not converge.
    const platform::Vector2 heading = (line->dest.xy() - m->bornPosition()).normalized();
    EXPECT_NEAR(heading.x, -d.x, 1e-3);
    EXPECT_NEAR(heading.y, -d.y, 1e-3);
  }
}

TEST_F(WaveSpawner, GroupRowsBecomeOneOrderEachAHundredthApart) {
  // The row itself has no monster and a count of 0; what is spawned comes from group "1" alone,
  // which holds four entries.
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 2, "", 0, 0, 0, Json::array({"1"}))})}});
  ASSERT_EQ(spawner->createList.size(), 4u);
  for (size_t j = 0; j < 4; ++j) {
    const auto& o = *spawner->createList[j];
    EXPECT_EQ(o.monsterType, MoveType::Line);
    // The offsets give 2, 2.01, 2.02 and 2.03 s, so the entries of a group are due almost together
    // yet stay separate orders.
    EXPECT_NEAR(o.createTime, 2 + 0.01f * static_cast<float>(j), 1e-5);
    EXPECT_TRUE(o.bArrow);
    EXPECT_EQ(o.count, 1);
  }
}

TEST_F(WaveSpawner, ResetListSkipsRowsAlreadyPastButKeepsOneExactlyAtTheCurrentTime) {
  start(Json::array({level("1", 99, "w1", 0)}),
        {{"w1", Json::array({spawnRow("w1", 0, "a", 1, 0), spawnRow("w1", 5, "b", 1, 0), spawnRow("w1", 10, "c", 1, 0)})}});
  spawner->curWaveTime = 5;
  // Rebuilds the orders from the wave's rows and the clock as it is now. At 5 s the row at 0 is
  // past and left out, while the row at exactly 5 counts as still to come.
  spawner->resetList();
  ASSERT_EQ(spawner->createList.size(), 2u);
  EXPECT_EQ(spawner->createList[0]->monsterId, "b");
  EXPECT_EQ(spawner->createList[1]->monsterId, "c");
}

TEST_F(WaveSpawner, TheClearAtClearMonMinComesOnce) {
  start(Json::array({level("1", 99, "w1", 0)}),
        {{"w1", Json::array({spawnRow("w1", 0, "a", 1, 0), spawnRow("w1", 100, "b", 1, 0), spawnRow("w1", 200, "c", 1, 0)})}});
  gm->clearAllTime = 120;
  step(0.1f);
  ASSERT_EQ(gm->monsterList->Count(), 1);
  // The clear is due half a second before clearAllTime: with 120 it does nothing at 119.4 and acts
  // at 119.5.
  spawner->curWaveTime = 119.4f;
  gm->updateClearTime();
  EXPECT_FALSE(gm->isClearAll);
  spawner->curWaveTime = 119.5f;
  gm->updateClearTime();
  EXPECT_TRUE(gm->isClearAll);
  // The monster is taken off the map through the Remove state, not killed.
  EXPECT_EQ(gm->monsterList->getList()[0]->getState(), Monster::MonsterState::Remove);
  // The rows past are dropped; the one at 200 s waits.
  ASSERT_EQ(spawner->createList.size(), 1u);
  EXPECT_EQ(spawner->createList[0]->monsterId, "c");
  // Winds the clock back and restores all three orders, then reaches the same moment again.
  // isClearAll is still set, so the second call must leave all three in place.
  spawner->curWaveTime = 0;
  spawner->resetList();
  spawner->curWaveTime = 119.5f;
  gm->updateClearTime();
  EXPECT_EQ(spawner->createList.size(), 3u);
}

TEST_F(WaveSpawner, ASixtySecondTimeSkipAdvancesWavesAndGameTimeWithoutMonsters) {
  // The first wave ends after its first pass (target 0); the second waits 10 s of free time.
  start(Json::array({level("1", 0, "w1", 10), level("1", 5, "w2", 0)}),
        {{"w1", Json::array({spawnRow("w1", 1, "a", 30, 1)})}, {"w2", Json::array({spawnRow("w2", 1, "b", 5, 1)})}});
  const float before = GameManager::gameTime;
  // The skip is consumed by one frame, which sets the field back to 0.
  GameManager::debugMoreTime = 60;
  runFrames(1);
  EXPECT_EQ(GameManager::debugMoreTime, 0);
  // The 60 s are enough to get through the 10 s of free time. The second wave's order is still
  // there, since its clock has not yet run.
  EXPECT_EQ(spawner->curWaveIdx, 1);
  EXPECT_FALSE(spawner->isFreeTime);
  EXPECT_EQ(spawner->createList.size(), 1u);
  // The next skip drops the second wave's due order.
  GameManager::debugMoreTime = 60;
  runFrames(1);
  // Two skips and two frames add up to 120 s and 2/60 s. The wave clock below holds only the
  // second frame's 60 s and 1/60 s, as the first frame's time went to the first wave and the free
  // time.
  EXPECT_NEAR(GameManager::gameTime - before, 120 + 2 / 60.0f, 1e-3);
  EXPECT_NEAR(spawner->curWaveTime, 60 + 1 / 60.0f, 1e-3);
  EXPECT_TRUE(spawner->createList.empty());
  EXPECT_EQ(GameManager::totalMonsterCount, 0);
  // The flag that suppresses spawning must be off again after the skip, or later waves would stay
  // empty.
  EXPECT_FALSE(spawner->bSkipCreate);
}

TEST_F(WaveSpawner, OnAMapWithDaysARowDueAtZeroSpawnsInTheFirstRunningFrame) {
  start(Json::array({level("12", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 0, "a", 1, 0)})}}, nullptr, "12");
  ASSERT_NE(gm->monCreaterDayNight, nullptr);
  // The step-0 update came before the hero: the order is still due.
  ASSERT_EQ(spawner->createList.size(), 1u);
  EXPECT_EQ(spawner->createList[0]->count, 1);
  EXPECT_EQ(GameManager::totalMonsterCount, 0);
  runFrames(1);
  EXPECT_EQ(GameManager::totalMonsterCount, 1);
  EXPECT_TRUE(spawner->createList.empty());
}

TEST_F(WaveSpawner, CanSaveWaveAtEveryFifthWave) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 0, "a", 1, 0)})}});
  // Index 0 is divisible by five as well, but the answer there is false, so the first wave is a
  // case of its own.
  for (auto [idx, want] : std::vector<std::pair<int, bool>>{{0, false}, {4, false}, {5, true}, {10, true}, {15, true}}) {
    spawner->curWaveIdx = idx;
    EXPECT_EQ(spawner->canSaveWave(), want) << idx;
  }
}

// ---- spawn points ---------------------------------------------------------------------------------

using SpawnPointRules = Spawners;

// Tells whether a point lies within 0.001 of one of the ring's four edge lines. Taking both ends
// of each side makes it work for a rectangle with a negative height too.
bool onRing(platform::Vector2 p) {
  const platform::Rect& r = GameMap::screenMonsterCreateOutSide;
  const bool side = std::fabs(p.x - r.x) < 1e-3 || std::fabs(p.x - (r.x + r.width)) < 1e-3;
  const bool topBottom = std::fabs(p.y - r.y) < 1e-3 || std::fabs(p.y - (r.y + r.height)) < 1e-3;
  return side || topBottom;
}

// Both vectors must have a length above zero. The clamp matters: rounding can push the cosine of
// parallel vectors just over 1, where acos gives no number and the comparisons in the tests would
// fail.
float degreesBetween(platform::Vector2 a, platform::Vector2 b) {
  const float c = (a.x * b.x + a.y * b.y) / (a.magnitude() * b.magnitude());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180 / 3.14159265f;
}

TEST_F(SpawnPointRules, TheForestRuleAppearsWithinAHundredDegreesOfWhereTheHeroHeads) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}});
  gm->hero->avgDir = {0, 1};
  // With no tiles no point has to be moved, so each one must lie exactly on the ring.
  gm->map->tilemap->clearAllTiles();
  float widest = 0;
  for (int i = 0; i < 400; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    ASSERT_TRUE(onRing(p)) << p.x << "," << p.y;
    widest = std::max(widest, degreesBetween(p - GameMap::center.xy(), {0, 1}));
  }
  EXPECT_LE(widest, 100.01f);
  // The lower bound shows that the whole fan of up to 100 degrees is used; a rule that always
  // chose the point straight ahead would pass the upper bound alone.
  EXPECT_GT(widest, 80);
}

TEST_F(SpawnPointRules, TheCorridorRuleUsesBothEndsAndTheCorridorHeight) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}},
        [](Json& d) { d["map_db"]["1"]["bTuShuGuan"] = true; });
  int left = 0, right = 0;
  for (int i = 0; i < 200; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    // Every point must lie on one of two vertical lines, at the spawner's min.x or max.x from the
    // map's centre; an x in between fails the test.
    if (std::fabs(p.x - (GameMap::center.x + spawner->max.x)) < 1e-4f) ++right;
    else if (std::fabs(p.x - (GameMap::center.x + spawner->min.x)) < 1e-4f) ++left;
    else ADD_FAILURE() << p.x;
    // The height limits are fixed map coordinates and, unlike x, do not move with GameMap::center.
    EXPECT_GE(p.y, -5.12f);
    EXPECT_LE(p.y, 5.12f);
  }
  // If the ends are equally likely, about 100 of the 200 points fall on each, so 50 is a bound
  // that chance will hardly break.
  EXPECT_GT(left, 50);
  EXPECT_GT(right, 50);
}

TEST_F(SpawnPointRules, TowerDefenceWaitsForTheHerosViewAndKeepsFiveFromTheWall) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}},
        [](Json& d) { d["map_db"]["1"]["mode"] = 1; });
  // Until the hero's view is loaded the rule answers (0, 0) instead of choosing a point.
  gm->hero->bLoaded = false;
  EXPECT_EQ(spawner->getRandomCreataPoint(), (platform::Vector2{0, 0}));
  gm->hero->bLoaded = true;
  auto wall = std::make_shared<EntityBuilding>();
  const platform::Rect& r = GameMap::screenMonsterCreateOutSide;
  // Placed in the middle of the ring's right edge, so that some ring points are sure to be closer
  // to it than 5.
  wall->setBornPosition({r.x + r.width, GameMap::center.y});
  gm->wall = wall;
  int pushed = 0;
  for (int i = 0; i < 300; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    EXPECT_GE(platform::Vector2::distance(p, wall->position()), 5 - 1e-4f);
    // A point too near the wall is pushed away and thereby leaves the ring. Counting these shows
    // that the distance holds because of the rule and not by luck.
    if (!onRing(p)) ++pushed;
  }
  EXPECT_GT(pushed, 0);
  gm->wall.reset();
}

TEST_F(SpawnPointRules, TheDeadModeStepsOffTiles) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}},
        [](Json& d) { d["map_db"]["1"]["mode"] = 3; });
  auto* tiles = gm->map->tilemap.get();
  ASSERT_NE(tiles, nullptr);
  // Tiles everywhere within 20 of the centre but on the screen.
  const platform::Vector2 c = GameMap::center.xy();
  for (float x = c.x - 20; x <= c.x + 20; x += 0.25f)
    for (float y = c.y - 20; y <= c.y + 20; y += 0.25f)
      if (!GameMap::screenRect.contains({x, y})) tiles->setTile(tiles->worldToCell({x, y, 0}));
  for (int i = 0; i < 100; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    EXPECT_FALSE(tiles->hasTile(tiles->worldToCell({p.x, p.y, 0}))) << p.x << "," << p.y;
    // The tiled area is a square, so the larger of the two axis distances tells whether a point is
    // beyond it. Using 19 and not 20 leaves one unit of slack at its border.
    EXPECT_GT(std::max(std::fabs(p.x - c.x), std::fabs(p.y - c.y)), 19);
  }
}

using SpawnOffWalls = Spawners;

TEST_F(SpawnOffWalls, AForestPointOnATileMovesOutwardToTheFirstFreeCellAndFreePointsStayOnTheRing) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}});
  auto* tiles = gm->map->tilemap.get();
  ASSERT_NE(tiles, nullptr);
  // Heading up makes the top edge, where the wall band is built below, part of the fan of possible
  // points.
  gm->hero->avgDir = {0, 1};
  tiles->clearAllTiles();
  // A wall band over the spawn ring's top edge, left of the centre only.
  const platform::Vector2 c = GameMap::center.xy();
  const platform::Rect& r = GameMap::screenMonsterCreateOutSide;
  // The top is the larger of the two y ends, whichever sign the rectangle's height has.
  const float top = std::max(r.y, r.y + r.height);
  for (float x = r.x - 4; x <= c.x - 1; x += 0.25f)
    for (float y = top - 1.5f; y <= top + 2.5f; y += 0.25f) tiles->setTile(tiles->worldToCell({x, y, 0}));
  auto onTile = [&](platform::Vector2 q) { return tiles->hasTile(tiles->worldToCell({q.x, q.y, 0})); };
  int moved = 0, kept = 0;
  for (int i = 0; i < 400; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    ASSERT_FALSE(onTile(p)) << p.x << "," << p.y;
    if (onRing(p)) {
      ++kept;
      continue;
    }
    // Moved: one step back towards the centre is still in the wall, and the step is 1 long.
    ++moved;
    const platform::Vector2 back = p - (p - c).normalized();
    EXPECT_TRUE(onTile(back)) << p.x << "," << p.y;
    // The band covers only the left half, so a moved point on the right would mean that a free
    // point had been shifted.
    EXPECT_LT(p.x, c.x);
  }
  // Both outcomes must occur often enough, or one of the two branches in the loop would go
  // untested.
  EXPECT_GT(moved, 20);
  EXPECT_GT(kept, 20);
}

// Keeps the map's own walls, unlike the other forest tests. A blocked point moves along the ray
// from the centre, so its angle to the hero's direction stays what it was and the limit of 100
// degrees still holds.
TEST_F(SpawnOffWalls, OnTheTestMapsOwnTilesEveryForestPointIsFreeAndKeepsItsDirection) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}});
  auto* tiles = gm->map->tilemap.get();
  ASSERT_NE(tiles, nullptr);
  gm->hero->avgDir = {1, 0};
  const platform::Vector2 c = GameMap::center.xy();
  int moved = 0;
  for (int i = 0; i < 300; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    ASSERT_FALSE(tiles->hasTile(tiles->worldToCell({p.x, p.y, 0}))) << p.x << "," << p.y;
    EXPECT_LE(degreesBetween(p - c, {1, 0}), 100.01f);
    moved += onRing(p) ? 0 : 1;
  }
  EXPECT_GT(moved, 0) << "the map's walls reach the ring";
}

TEST_F(SpawnPointRules, AnUnknownModeTakesTheForestRuleWithAnErrorLine) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 50, "a", 1, 0)})}},
        [](Json& d) { d["map_db"]["1"]["mode"] = 7; });
  // The error is already logged when the battle has started, before a test asks for a point.
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "map mode 7 has no spawn rule"));
  gm->hero->avgDir = {-1, 0};
  for (int i = 0; i < 200; ++i) {
    const platform::Vector2 p = spawner->getRandomCreataPoint();
    ASSERT_TRUE(onRing(p));
    EXPECT_LE(degreesBetween(p - GameMap::center.xy(), {-1, 0}), 100.01f);
  }
}

TEST_F(SpawnPointRules, AnOffScreenFollowerMovesToASpawnPoint) {
  start(Json::array({level("1", 99, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 0, "a", 1, 0)})}});
  runFrames(2);
  ASSERT_EQ(gm->monsterList->Count(), 1);
  auto m = gm->monsterList->getList()[0];
  m->setPosition({60, 60});
  runSeconds(10.1f);
  // The two checks together place the monster between the screen and the larger rectangle around
  // it: brought back from (60, 60), but not into view.
  EXPECT_TRUE(GameMap::screenMonsterOutSide.contains(m->position()));
  EXPECT_FALSE(GameMap::screenRect.contains(m->position()));
}

// ---- days, nights and owner-bound waves -------------------------------------------------------------

Json day(const std::string& id, const std::string& waveId, int dayTime, int nightTime, int sapphire) {
  return {{"id", id}, {"idx", 0}, {"waveId", waveId}, {"dayTime", dayTime}, {"nightTime", nightTime}, {"sapphire", sapphire}};
}

// Sets up a battle that has days but no levels, so the normal spawner has no wave of its own. The
// day spawner's monsters are recorded with their origin, and ownerWithWave() adds a monster that
// brings its own spawn table.
class DayNightAndOwnerWaves : public Spawners {
 protected:
  // Map "12" with the given days and spawn tables (and no waves of its own).
  void startDays(Json days, Json waves, const std::function<void(Json&)>& edit = nullptr) {
    start(Json::array(), waves,
          [&](Json& d) {
            d["day_night_db"]["12"] = days;
            // A goal that listens to DAY_MAP for this map. It exists so that a test can read which
            // day was committed.
            d["goal_db"]["g_day"] = {{"id", "g_day"}, {"actionId", "DAY_MAP"}, {"targetId", "12"}, {"type", "min"}, {"value", 99}};
            if (edit) edit(d);
          },
          "12", "2");
    nights = gm->monCreaterDayNight.get();
    ASSERT_NE(nights, nullptr);
    // Set only once the battle has made the day spawner; like record(), it has to hand each
    // monster on to the battle.
    nights->onCreate = [this](const MonsterCreater::CreateItem& item, MonsterCreateFrom from) {
      made.push_back({item.monsterId, nights->curWaveTime});
      froms.push_back(from);
      gm->createMonster(item, from);
    };
  }
  // A standing monster born at (3, 4) with the owner-bound wave "ow".
  std::shared_ptr<Monster> ownerWithWave() {
    MonsterCreater::CreateItem item;
    item.monsterId = "1001";
    item.monsterType = MoveType::Origin;
    item.startPos = {3, 4};
    gm->createMonster(item, MonsterCreateFrom::Wave);
    // The newest monster is the last in the list, so it must be fetched before another one is
    // created.
    auto owner = gm->monsterList->getList().back();
    gm->addMonsterWave("ow", *owner);
    return owner;
  }
  // Advances the day spawner alone, so neither the monsters nor the normal spawner take part.
  void stepNights(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) nights->update(dt);
  }
  MonsterCreaterDayNight* nights = nullptr;
  std::vector<MonsterCreateFrom> froms;
};

TEST_F(DayNightAndOwnerWaves, ARowAtTenSpawnsTenSecondsAfterNightfallAndOrdersPendingAtDaybreakDrop) {
  startDays(Json::array({day("12", "n1", 5, 12, 0), day("12", "n2", 5, 12, 0)}),
            {{"n1", Json::array({spawnRow("n1", 10, "a", 3, 5)})}, {"n2", Json::array({spawnRow("n2", 3, "b", 1, 0)})}});
  EXPECT_TRUE(nights->isDay);
  EXPECT_FLOAT_EQ(nights->totalTime, 5);
  stepNights(5);
  EXPECT_FALSE(nights->isDay);
  EXPECT_FLOAT_EQ(nights->totalTime, 12);
  // Row "a" asks for three monsters at 10, 15 and 20 s after nightfall, but the night lasts 12 s,
  // so only the first is made.
  stepNights(12);
  // Day 2: the two monsters still due at 15 and 20 s were dropped.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].id, "a");
  EXPECT_NEAR(made[0].at, 10, 0.051f);
  EXPECT_EQ(froms[0], MonsterCreateFrom::Night);
  EXPECT_EQ(nights->curWaveIdx, 1);
  EXPECT_TRUE(nights->isDay);
  // On the second day the clock starts again at nightfall, so "b" comes at 3 and not at 3 plus the
  // earlier times.
  stepNights(5 + 12);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].id, "b");
  EXPECT_NEAR(made[1].at, 3, 0.051f);
}

TEST_F(DayNightAndOwnerWaves, ThreeDaysGrantTheSapphireOfDaysOneAndTwoAndCommitDayMapOneToFour) {
  startDays(Json::array({day("12", "n1", 1, 1, 1), day("12", "n1", 1, 1, 2), day("12", "n1", 1, 1, 4)}),
            {{"n1", Json::array({spawnRow("n1", 50, "a", 1, 0)})}});
  // Set after the battle's wiring, which fills the end screens.
  std::vector<bool> screens;
  BattleSeams::screens.openGameOver = [&](bool suc) { screens.push_back(suc); };
  // The battle's spawner committed day 1 before the goal existed: a second one shows it.
  mGoal::register_("g_day", std::nullopt);
  MonsterCreaterDayNight("12").dispose();
  // The inventory may not exist before the first grant, which counts here as holding nothing.
  const int held = mItem::Inst ? mItem::Inst->getItemAmount("15") : 0;
  std::vector<int> days{mGoal::getCurValue("g_day")}, sapphires{GameManager::totalTuPoShi};
  for (int i = 0; i < 3; ++i) {
    // One day of 1 s and one night of 1 s: each pass of the loop ends exactly one day.
    stepNights(2);
    days.push_back(mGoal::getCurValue("g_day"));
    sapphires.push_back(GameManager::totalTuPoShi);
  }
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4}));
  // The days offer 1, 2 and 4. The total goes 0, 1, 3 and stays at 3, because the last day ends in
  // the win and its own 4 are not granted.
  EXPECT_EQ(sapphires, (std::vector<int>{0, 1, 3, 3}));
  ASSERT_NE(mItem::Inst, nullptr);
  EXPECT_EQ(mItem::Inst->getItemAmount("15"), held + 3);
  // The last day over: a win at once (no finish animation), the spawners stopped.
  EXPECT_EQ(screens, (std::vector<bool>{true}));
  EXPECT_TRUE(nights->isStop);
  EXPECT_TRUE(spawner->isStop);
}

TEST_F(DayNightAndOwnerWaves, AnOwnerDeadBeforeItsFirstRowStopsItsWaveWithoutSpawning) {
  startDays(Json::array({day("12", "n1", 100, 1, 0)}), {{"n1", Json::array()}, {"ow", Json::array({spawnRow("ow", 1, "a", 3, 0.5f)})}});
  auto owner = ownerWithWave();
  ASSERT_EQ(gm->monWaveList.size(), 1u);
  owner->dead();
  // Counted after the death, so that a later change could only come from the wave.
  const int count = GameManager::totalMonsterCount;
  runFrames(1);
  EXPECT_TRUE(gm->monWaveList.empty());
  EXPECT_EQ(GameManager::totalMonsterCount, count);
}

TEST_F(DayNightAndOwnerWaves, PlainRowsSpawnAtTheOwnersBornPositionAndFollowTheHero) {
  startDays(Json::array({day("12", "n1", 100, 1, 0)}), {{"n1", Json::array()}, {"ow", Json::array({spawnRow("ow", 0.5f, "a", 2, 0.5f)})}});
  auto owner = ownerWithWave();
  // Moves the owner away from where it was born, so that the birth place and the present place
  // give different results below.
  owner->setPosition({-6, -2});
  // The two monsters are due at 0.5 and 1.0 s, so both are out after 1.2 s.
  runSeconds(1.2f);
  std::vector<std::shared_ptr<Monster>> brood;
  for (auto& m : gm->monsterList->getList())
    if (m != owner) brood.push_back(m);
  ASSERT_EQ(brood.size(), 2u);
  for (auto& m : brood) {
    EXPECT_EQ(m->bornPosition(), (platform::Vector2{3, 4}));
    EXPECT_EQ(m->createFrom, MonsterCreateFrom::MonsterWave);
  }
  // Spent: the wave is dropped.
  runFrames(1);
  EXPECT_TRUE(gm->monWaveList.empty());
}

TEST_F(DayNightAndOwnerWaves, AMonsterWhoseRowNamesThisDayStartsItsWave) {
  startDays(Json::array({day("12", "n1", 100, 1, 0)}), {{"n1", Json::array()}, {"ow", Json::array({spawnRow("ow", 5, "a", 1, 0)})}},
            [](Json& d) {
              Json row = d["role_db"]["1001"];
              row["id"] = "chief";
              // The first entry is the day, counted from 1, and the second the spawn table. In
              // this battle's first day "1" matches and "2" does not.
              row["monsterWave"] = {"1", "ow"};
              d["role_db"]["chief"] = row;
              row["id"] = "later";
              row["monsterWave"] = {"2", "ow"};
              d["role_db"]["later"] = row;
            });
  MonsterCreater::CreateItem item;
  item.monsterType = MoveType::Origin;
  item.startPos = {1, 1};
  item.monsterId = "later";
  gm->createMonster(item, MonsterCreateFrom::Wave);
  EXPECT_TRUE(gm->monWaveList.empty());
  item.monsterId = "chief";
  gm->createMonster(item, MonsterCreateFrom::Wave);
  // Only "chief" starts a wave; "later" was created first and is on the map as well, but adds
  // none.
  EXPECT_EQ(gm->monWaveList.size(), 1u);
}

TEST_F(DayNightAndOwnerWaves, ATowerDefenceEnemyWithAnHpListTakesTheDaysEntry) {
  startDays(Json::array({day("12", "n1", 100, 1, 0)}), {{"n1", Json::array()}}, [](Json& d) {
    d["map_db"]["12"]["mode"] = 1;
    d["role_db"]["a"]["hpList"] = {100, 200};
  });
  // Index 5 is beyond the two entries of hpList, so the last one applies: 200 x 1.5 gives 300.
  nights->curWaveIdx = 5;
  GameManager::monHpAdd = 1.5f;
  MonsterCreater::CreateItem item;
  item.monsterId = "a";
  item.monsterType = MoveType::Origin;
  item.startPos = {1, 1};
  gm->createMonster(item, MonsterCreateFrom::Night);
  auto m = gm->monsterList->getList().back();
  EXPECT_FLOAT_EQ(m->roleData->maxHp, 300);
  // The factor is static and would otherwise still multiply the hp of monsters in later tests.
  GameManager::monHpAdd = 1;
}

// ---- the end of spawning ------------------------------------------------------------------------

using BattleEnd = Spawners;

TEST_F(BattleEnd, ANormalMapsLastWaveClearsTheMonstersAndFreezesTheHeroOpeningNothing) {
  std::vector<bool> screens;
  BattleSeams::screens.openGameOver = [&](bool suc) { screens.push_back(suc); };
  start(Json::array({level("1", 1, "w1", 0)}), {{"w1", Json::array({spawnRow("w1", 0, "a", 3, 0.1f)})}});
  // Twenty frames are a third of a second, enough for the three monsters due at 0, 0.1 and 0.2 s.
  runFrames(20);
  ASSERT_EQ(gm->monsterList->Count(), 3);
  // One kill meets the wave's target of 1, and as there is no further wave it also ends the
  // spawning.
  gm->monsterList->getList()[0]->dead();
  runFrames(2);
  EXPECT_TRUE(spawner->isStop);
  EXPECT_FALSE(gm->hero->rigidBody->simulated());
  runSeconds(2);
  // The killed one and the two taken off without a kill.
  EXPECT_EQ(gm->monsterList->Count(), 0);
  // Clearing the other two must not count as kills.
  EXPECT_EQ(GameManager::killCount, 1);
  runSeconds(6);
  EXPECT_TRUE(screens.empty());
}

// Brings a climbing tower to the point where its waves are spent. The target of 0 and an empty
// spawn table let the only wave end in the first frame, so the five seconds before the win start
// during SetUp.
class ClimbingTowerEnd : public Spawners {
 protected:
  // A climbing tower whose only wave ends at once; the win screens recorded.
  void SetUp() override {
    Spawners::SetUp();
    start(Json::array({level("1", 0, "w1", 0)}), {{"w1", Json::array()}}, [](Json& d) { d["map_db"]["1"]["mode"] = 2; });
    // Set after start, as the wiring of the battle fills in the end screens and would replace it.
    BattleSeams::screens.openGameOver = [this](bool suc) { screens.push_back(suc); };
    runFrames(1);
    ASSERT_TRUE(spawner->isStop);
  }
  std::vector<bool> screens;
};

TEST_F(ClimbingTowerEnd, WinsFiveSecondsAfterTheWaveTableIsSpent) {
  // Together with the next wait this brackets the five seconds: nothing after 4.9 s, the win by
  // 5.1 s.
  runSeconds(4.9f);
  EXPECT_TRUE(screens.empty());
  runSeconds(0.2f);
  EXPECT_EQ(screens, (std::vector<bool>{true}));
}

TEST_F(ClimbingTowerEnd, LeavingWithinThoseFiveSecondsEndsNothing) {
  // Leaving the battle must also cancel the pending win. From here on gm and spawner no longer
  // point to a live battle, so the test looks only at its own list.
  GameManager::destroy();
  runSeconds(5.5f);
  EXPECT_TRUE(screens.empty());
}

TEST_F(BattleEnd, TowerDefenceEndingOnDaySevenPaysFiveHundredSixtyToEightHundredForty) {
  start(Json::array(), {{"n1", Json::array()}},
        [](Json& d) {
          d["map_db"]["12"]["mode"] = 1;
          d["day_night_db"]["12"] = Json::array({day("12", "n1", 1, 1, 0)});
        },
        "12");
  // Seven days pay between 7 x 80 = 560 and 7 x 120 = 840.
  gm->monCreaterDayNight->curWaveIdx = 7;
  for (int i = 0; i < 50; ++i) {
    gm->gameOver(true);
    // gameOver sets the total and does not add to it; otherwise the second pass would already
    // reach at least 1120.
    EXPECT_GE(GameManager::totalCoin, 560);
    EXPECT_LE(GameManager::totalCoin, 840);
  }
}

TEST_F(BattleEnd, AFinishAnimationShowsOnAMapsFirstWinOnly) {
  start(Json::array(), {{"n1", Json::array()}},
        [](Json& d) {
          d["map_db"]["12"]["finishAnim"] = "Assets/Game/effect/mon_dead.prefab";
          d["day_night_db"]["12"] = Json::array({day("12", "n1", 1, 1, 0)});
        },
        "12");
  std::vector<bool> screens;
  BattleSeams::screens.openGameOver = [&](bool suc) { screens.push_back(suc); };
  EXPECT_FALSE(mgrMap::isFinishAnimPlayed("12"));
  gm->tryShowFinishAnim();
  // The map is marked as soon as the animation starts, not when it ends.
  EXPECT_TRUE(mgrMap::isFinishAnimPlayed("12"));
  runFrames(3);
  // The animation ends the battle itself; nothing yet.
  EXPECT_TRUE(screens.empty());
  // The mark is set now, so this call skips the animation and opens the win screen at once,
  // without a frame in between.
  gm->tryShowFinishAnim();
  EXPECT_EQ(screens, (std::vector<bool>{true}));
}

}  // namespace
