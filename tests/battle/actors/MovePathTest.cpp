// The path mover: the agent's speed and destination, the short check that finds a jammed monster
// and jostles its collider, the long check and a moved destination that ask for a new path.
#include <gtest/gtest.h>

#include "battle/actors/MonsterAStar.h"
#include "battle/actors/MovePath.h"
#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/world/AiPathForMon.h"
#include "platform/core/Frame.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace monster_test {
namespace {

constexpr const char* kPathView = "Assets/Game/role/mon_path.prefab";
// The radius of the circle collider in kPathView, before any jostle. A jostle keeps the radius
// between 0.8 times this, 0.176, and this value.
constexpr float kAuthoredRadius = 0.22f;

// Gives the path tests a monster whose classId 6 brings a MovePath, and short ways to its mover
// and agent. The tests read the agent's public state, such as its last search time, to see what
// the mover asked of it.
class PathMoverTest : public MonsterTest {
 protected:
  // A started battle with "walker", a path monster of the shipped path view, and a free grid
  // graph around the origin.
  void SetUp() override {
    MonsterTest::SetUp();
    start([](platform::Json& d) {
      platform::Json row = d["role_db"]["1001"];
      row["id"] = "walker";
      row["classId"] = 6;
      row["prefab"] = kPathView;
      d["role_db"]["walker"] = row;
    });
    cache<platform::PrefabAsset>({kPathView});
    auto map = platform::GameObject::create("grid");
    // 60 cells of 0.5 make 30 units a side, so from the corner (-15, -15) the grid reaches (15,
    // 15). Positions used in these tests must stay inside it, or the agent has no graph to search.
    map->addComponent<platform::pathfinding::GridGraph>()->setShape(60, 60, 0.5f, {-15, -15});
  }

  // The order says Origin, yet the monster walks: its class replaces the ordered mover with a
  // MovePath.
  std::shared_ptr<Monster> walker(platform::Vector2 at) {
    auto item = order(MoveType::Origin, {at.x, at.y});
    item.monsterId = "walker";
    return spawn(item);
  }
  // Precondition: the monster's mover is a MovePath, as the result of the cast is dereferenced at
  // once. The reference is borrowed from the monster and must not be kept past its removal.
  static MovePath& moverOf(Monster& m) { return *std::dynamic_pointer_cast<MovePath>(m.mover); }
  static AiPathForMon& agentOf(Monster& m) { return *moverOf(m).aiPath; }
};

// Adds nothing of its own; it gives the tests their suite name while the set-up stays in
// PathMoverTest.
class PathMover : public PathMoverTest {};

TEST_F(PathMover, TheDestinationIsTheCoreBuildingElseTheHero) {
  // The hero is placed before the spawn because the destination is read right after it, with no
  // frame run in between.
  hero->setPosition({1, 2});
  auto m = walker({6, 0});
  ASSERT_NE(std::dynamic_pointer_cast<MovePath>(m->mover), nullptr);
  EXPECT_EQ(agentOf(*m).destination, platform::Vector3(1, 2, 0)) << "no core building: the hero";
  EXPECT_EQ(BattleSeams::towerDeadBase(), nullptr) << "the battle has no core";

  EntityBuilding core;
  core.setBornPosition({-4, 3});
  // The lambda holds a reference to the local core, so the seam has to be emptied again before the
  // test returns, as the last line does.
  BattleSeams::combat.towerDeadBase = [&core] { return &core; };
  // Called directly, so the test need not wait for one of the mover's timed checks to notice the
  // new core.
  moverOf(*m).updateDest();
  EXPECT_EQ(agentOf(*m).destination, platform::Vector3(-4, 3, 0));
  BattleSeams::combat.towerDeadBase = nullptr;
}

TEST_F(PathMover, TheMonsterWalksItsPathAtItsSpeedTowardsTheHero) {
  hero->setPosition({0, 0});
  auto m = walker({6, 0});
  runSeconds(1);
  AiPathForMon& agent = agentOf(*m);
  ASSERT_TRUE(agent.hasPath());
  EXPECT_TRUE(agent.enabled()) << "started with the monster's walk";
  EXPECT_NEAR(agent.maxSpeed, m->moveSpeed.value(), 1e-5f);
  // Half a unit in one second is a loose bound: it proves that the body itself moved towards the
  // hero, not just that a path was found.
  EXPECT_LT(m->position().x, 6 - 0.5f);
  m->mover->setMoveScale(MoveScaleValueId::BuffCold, 0.5f);
  // The scale reaches the agent in the mover's next update, not in setMoveScale itself, so one
  // frame has to run.
  runFrames(1);
  EXPECT_NEAR(agent.maxSpeed, m->moveSpeed.value() * 0.5f, 1e-5f) << "the move scale slows the agent";
}

TEST_F(PathMover, AJammedMonsterStopsMovingAndJostlesItsRadiusAlsoOnAFlippedView) {
  struct Case {
    const char* what;
    float scaleX;
  };
  // A view facing left has a negative horizontal scale. The radius is a local value, so its bounds
  // must be the same for a scale of 1, -1 and 2.
  for (const Case& c : {Case{"plain", 1}, Case{"flipped to the left", -1}, Case{"scaled up", 2}}) {
    SCOPED_TRACE(c.what);
    auto m = walker({6, 0});
    m->transform()->setLocalScale({c.scaleX, std::abs(c.scaleX), 1});
    // Held in place: its agent proposes no step, so its body stays where it was spawned.
    agentOf(*m).canMove = false;
    auto* circle = dynamic_cast<platform::physics::CircleCollider2D*>(m->collider2d.get());
    ASSERT_NE(circle, nullptr);
    for (int check = 0; check < 5; ++check) {
      // The first short check comes at 1.5 s and the others follow every 0.3 s. Sampling at 1.55,
      // 1.85, 2.15, 2.45 and 2.75 s therefore sees the result of one new check each time, and
      // stays well before the first long check.
      runSeconds(check == 0 ? 1.55f : 0.3f);
      EXPECT_FALSE(m->mover->isMoving);
      // Several jostles in a row must not shrink the body step by step: each result lies between
      // 0.176 and 0.22, so it is derived from the authored radius and not from the previous one.
      EXPECT_GE(circle->radius(), 0.8f * kAuthoredRadius - 1e-6f);
      EXPECT_LE(circle->radius(), kAuthoredRadius + 1e-6f);
    }
    m->remove(0);
    // The next case spawns at the same point, so the removed monster gets time to leave the scene
    // first.
    runSeconds(1);
  }
}

TEST_F(PathMover, APooledViewBoundAgainAfterAJostleAndAKnockBackTakesItsAuthoredRadius) {
  auto first = walker({6, 0});
  agentOf(*first).canMove = false;
  auto* circle = dynamic_cast<platform::physics::CircleCollider2D*>(first->collider2d.get());
  ASSERT_NE(circle, nullptr);
  // jammed until a jostle has made its body smaller
  ASSERT_TRUE(platform::Frame::runUntil([&] { return circle->radius() < kAuthoredRadius - 1e-4f; }, 60 * 60));
  // The knock-back follows the jostle on purpose: it runs while the radius is still the smaller
  // one, so a radius stored or restored by it could be wrong.
  first->setRepelState({1, 0});
  runSeconds(Monster::kRepelTime + 0.1f);
  // Kept only to compare addresses later; it is never dereferenced.
  const platform::GameObject* view = first->gameObject.get();
  first->remove(0);
  // The test's own reference is dropped too, so that it does not keep the first monster alive past
  // its removal.
  first.reset();
  runSeconds(1);

  auto again = walker({-6, 0});
  // A precondition for the rest: a newly made view would have the authored radius anyway and prove
  // nothing.
  ASSERT_EQ(again->gameObject.get(), view) << "the pooled view is bound again";
  auto* reused = dynamic_cast<platform::physics::CircleCollider2D*>(again->collider2d.get());
  ASSERT_NE(reused, nullptr);
  EXPECT_FLOAT_EQ(reused->radius(), kAuthoredRadius);
  EXPECT_FLOAT_EQ(again->storedColliderRadius(), kAuthoredRadius);
}

TEST_F(PathMover, LessThanHalfAUnitInThreeSecondsAsksForANewPath) {
  auto m = walker({6, 0});
  runFrames(1);
  // A scale of 0 holds the monster in place while its agent stays active, so the agent can still
  // answer the request for a new path.
  m->mover->setMoveScale(MoveScaleValueId::BuffFrozen, 0);
  MovePath& mover = moverOf(*m);
  AiPathForMon& agent = agentOf(*m);
  runSeconds(1);
  ASSERT_TRUE(agent.hasPath());
  // The search time serves as the sign of a new path: it stays equal until the agent searches
  // again.
  const float searched = agent.lastRepathTime();
  runSeconds(3.8f);  // 4.8 s since the reset: before the first long check
  EXPECT_FLOAT_EQ(agent.lastRepathTime(), searched) << "nothing asks yet";
  // The time since the spawn goes from about 4.8 s to 5.1 s, so the first long check falls in this
  // step.
  runSeconds(0.3f);
  EXPECT_GT(agent.lastRepathTime(), searched) << "the long check asked, the agent searched";
  // The timer was set to 3 s within the last 0.3 s, so more than 2.7 s and less than the full 3 s
  // must be left.
  EXPECT_GT(mover.leftPosTime1, MovePath::kLongCheck - 0.3f) << "the next one in 3 s";
  EXPECT_LT(mover.leftPosTime1, MovePath::kLongCheck);
}

TEST_F(PathMover, ADestinationMovedMoreThanFiveAsksForANewPath) {
  hero->setPosition({0, 0});
  auto m = walker({6, 0});
  runSeconds(1);
  AiPathForMon& agent = agentOf(*m);
  ASSERT_TRUE(agent.hasPath());
  const float searched = agent.lastRepathTime();
  hero->setPosition({0, 4.9f});
  runSeconds(0.6f);  // the short checks at 1.5 s and 1.8 s find it moved 4.9
  EXPECT_FLOAT_EQ(agent.lastRepathTime(), searched);
  // This is 5.5 from (0, 0), the destination last searched for, and so over the limit of 5, where
  // 4.9 was under it.
  hero->setPosition({0, -5.5f});
  // Long enough for the next short check. Less than 2 s have passed in all, so the long check
  // cannot be what asks for the path.
  runSeconds(0.3f);
  EXPECT_GT(agent.lastRepathTime(), searched);
  EXPECT_EQ(agent.lastDestination, platform::Vector3(0, -5.5f, 0));
}

// Uses a bare object with a body, a collider and the agent, without monster or mover, so that
// nothing else sets the velocity.
TEST_F(PathMover, TheBodyMovesAtTheFullMaximumSpeedAlsoOnTheLastStep) {
  auto go = platform::GameObject::create("walker");
  go->addComponent<platform::physics::Rigidbody2D>();
  go->addComponent<platform::physics::CircleCollider2D>()->setRadius(0.3f);
  auto a = go->addComponent<AiPathForMon>();
  a->maxSpeed = 2;
  // At speed 2 one frame covers 2 / 60, about 0.033, which is more than the 0.02 left. An agent
  // that slowed down to land exactly on the point would give the body a lower velocity.
  a->destination = {0.02f, 0, 0};  // a shorter step than one frame of walking
  runFrames(1);
  ASSERT_TRUE(a->hasPath());
  auto* body = go->getComponent<platform::physics::Rigidbody2D>();
  EXPECT_NEAR(body->velocity().magnitude(), 2, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 2, 1e-4f);
  EXPECT_EQ(a->simulatedPosition(), go->transform()->position()) << "the simulated position follows the body";
  // Nothing is left over for the next frame: the body has taken the whole movement, so no delta
  // may be added on top of it.
  EXPECT_EQ(a->accumulatedMovementDelta(), platform::Vector3{});
}

TEST_F(PathMover, AKnockBackStopsTheAgentAndTheWalkAfterItStartsItWithANewPath) {
  hero->setPosition({0, 0});
  auto m = walker({6, 0});
  runSeconds(0.5f);
  AiPathForMon& agent = agentOf(*m);
  ASSERT_TRUE(agent.enabled());
  m->setRepelState({1, 0});
  runFrames(2);
  EXPECT_FALSE(agent.enabled()) << "the knock-back drives the body, not the agent";
  // Read while the agent is off, so a later time can only come from the walk that starts after the
  // knock-back.
  const float searched = agent.lastRepathTime();
  // The extra 0.1 s leaves a few frames after the knock-back for the state to return to Alive and
  // the walk to start.
  runSeconds(Monster::kRepelTime + 0.1f);
  EXPECT_EQ(m->getState(), Monster::MonsterState::Alive);
  EXPECT_TRUE(agent.enabled());
  EXPECT_GT(agent.lastRepathTime(), searched) << "the start asked for a path from where it landed";
}

TEST_F(PathMover, TheNextPointIsAroundARectangleGrownByOne) {
  auto m = walker({6, 0});
  MovePath& mover = moverOf(*m);
  agentOf(*m).setPath({});
  EXPECT_FALSE(mover.isNextAroundPoint({}, {0, 0, 100, 100})) << "no path";
  agentOf(*m).setPath({{6, 0, 0}, {3, 0, 0}, {0, 0, 0}});
  // The next point is the path's second, (3, 0). It lies 0.5 left of this rectangle, whose x runs
  // from 3.5 to 4.5, and so within the margin of 1.
  EXPECT_TRUE(mover.isNextAroundPoint({}, {3.5f, -0.5f, 1, 1}));
  // Now (3, 0) lies 1.5 left of the rectangle and outside the margin. The path's first point, (6,
  // 0), is only 0.5 from its right edge, so a check against the wrong point would give true.
  EXPECT_FALSE(mover.isNextAroundPoint({}, {4.5f, -0.5f, 1, 1}));
}

}  // namespace
}  // namespace monster_test
