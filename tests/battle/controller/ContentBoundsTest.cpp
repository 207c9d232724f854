// Content values that set how much a battle does at once are bounded: a map drop row of 10,000
// pickups, a 10,000-bullet volley or a wave of a billion monsters is cut to its bound with one
// line naming the row, and a battle on such rows starts as the normal one does. A body far off
// the map still gets a sorting order.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBase.h"
#include "framework/data/CfgValidator.h"
#include "framework/data/db.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "tests/support/BattleRunFixture.h"

namespace {

std::string allLines(const platform::LogCapture& logs) {
  std::string out;
  for (const auto& t : logs.texts()) out += t + "\n";
  return out;
}

using platform::Json;

class ContentBounds : public testing_support::BattleRunTest {
 protected:
  // Map "1"'s first drop ring, weapon "1"'s volley and the first wave row, each far above its bound.
  static void overBound(Json& d) {
    d["map_drop_item_db"]["1"][0]["count1"] = 10000;
    d["weapon_db"]["1"]["bulletCount"] = 10000;
    d["weapon_db"]["1"]["bulletMaxCount"] = 10000;
    d["monster_wave_db"]["101"][0]["count"] = 1000000000;
  }
  // Frames from the start until the battle clock runs.
  static int framesToRun() {
    int n = 0;
    while (GameManager::gameTime <= 0 && n < 600) {
      platform::Frame::runFrames(1);
      ++n;
    }
    return n;
  }
  // A new run in the same test: everything dropped, the clock and the generator as at the start.
  void restart() {
    platform::resetAllForTests();
    platform::Time::useFixedStep();
    platform::Random::seed(12345);
    platform::Application::setPersistentDataPath(dataDir.string());
  }
};

TEST_F(ContentBounds, ValuesAboveTheirBoundsAreCutWithOneLineNamingTheRowAndTheBound) {
  auto cfg = battleConfig();
  ASSERT_TRUE(platform::codec::parseJson(cfg)["monster_wave_db"].contains("101")) << "the fixture's first wave";
  install(battleConfig(overBound));
  auto drop = db::get_map_drop_item_db_map().get("1")->get(0);
  EXPECT_EQ(drop->count1, db::kMaxDropCount);
  EXPECT_EQ(db::get_weapon_db("1")->bulletCount, db::kMaxVolley);
  EXPECT_EQ(db::get_weapon_db("1")->bulletMaxCount, db::kMaxVolley);
  EXPECT_EQ(db::get_monster_wave_db_map().get("101")->get(0)->count, db::kMaxWaveCount);
  for (const char* line : {"configuration: map_drop_item_db [1][0] count1: 10000 is above the bound 200; read as 200",
                           "configuration: weapon_db [1] bulletCount: 10000 is above the bound 64; read as 64",
                           "configuration: weapon_db [1] bulletMaxCount: 10000 is above the bound 64; read as 64",
                           "configuration: monster_wave_db [101][0] count: 1000000000 is above the bound 100000"}) {
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, line));
    EXPECT_EQ(logs.count(line), 1) << line << "\n" << allLines(logs);
  }
}

TEST_F(ContentBounds, ABattleOnOverBoundRowsStartsWithinOneFrameOfTheNormalOne) {
  startBattle(battleConfig());
  const int normal = framesToRun();
  ASSERT_LT(normal, 600);

  restart();
  startBattle(battleConfig(overBound));
  const int bounded = framesToRun();
  EXPECT_LE(bounded, normal + 1);
  EXPECT_LE(GameManager::Inst->dropItemList->getList().size(), static_cast<size_t>(3 * db::kMaxDropCount));
}

TEST(ContentBoundsValidator, ReportsEachValueAboveItsBoundAndNoneAtIt) {
  auto problems = db::validateCfgDocument(R"({
    "map_drop_item_db": {"1": [{"id": "1", "count1": 200, "count2": 201, "count3": 5}]},
    "weapon_db": {"w": {"id": "w", "bulletCount": 64, "bulletMaxCount": 65}},
    "monster_wave_db": {"101": [{"id": "101", "count": 100001}]},
    "monster_wave2_db": {"w2": [{"id": "w2", "count": 100000}, {"id": "w2", "count": 2000000000}]}
  })");
  std::vector<std::string> texts;
  for (const auto& p : problems)
    if (!p.missingTable) texts.push_back(p.text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "map_drop_item_db [1][0] count2: 201 is above the bound 200; read as 200",
                       "weapon_db [w] bulletMaxCount: 65 is above the bound 64; read as 64",
                       "monster_wave_db [101][0] count: 100001 is above the bound 100000; read as 100000",
                       "monster_wave2_db [w2][1] count: 2000000000 is above the bound 100000; read as 100000",
                   }));
}

// Opens the entities' sorting-order rule to the test.
struct SortOrder : EntityBase {
  using EntityBase::sortOrderOf;
};

TEST(ContentBoundsSorting, ABodyFarOffTheMapGetsAClampedSortingOrder) {
  EXPECT_EQ(SortOrder::sortOrderOf(1.5f), -150);
  EXPECT_EQ(SortOrder::sortOrderOf(3e7f), std::numeric_limits<int>::min());
  EXPECT_EQ(SortOrder::sortOrderOf(-3e7f), std::numeric_limits<int>::max());
  EXPECT_EQ(SortOrder::sortOrderOf(2.2e7f), std::numeric_limits<int>::min());
  EXPECT_EQ(SortOrder::sortOrderOf(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::min());
  EXPECT_EQ(SortOrder::sortOrderOf(std::numeric_limits<float>::quiet_NaN()), 0);
}

// A drop row of 10,000 pickups makes as many bodies in one frame: the world takes them all into
// its next step (the time it takes is battle_bench's and game_bench's MakeBodiesInOneFrame).
TEST_F(ContentBounds, TenThousandBodiesMadeInOneFrameAllStepWithTheWorld) {
  restart();
  auto world = platform::physics::PhysicsWorld::current();
  ASSERT_NE(world, nullptr);
  const int before = world->bodyCount();
  for (int i = 0; i < 10000; ++i) {
    platform::GameObject* go = platform::GameObject::create("pickup").get();
    go->transform()->setPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
    go->addComponent<platform::physics::Rigidbody2D>();
    go->addComponent<platform::physics::CircleCollider2D>()->setRadius(0.3f);
  }
  platform::Frame::runFrames(1);
  EXPECT_EQ(world->bodyCount(), before + 10000);
}

}  // namespace
