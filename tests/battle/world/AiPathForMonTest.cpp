// The monster path agent: when it searches again, and how it drives its body along the path.
#include <gtest/gtest.h>

#include "battle/world/AiPathForMon.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using platform::Vector3;

class PathRepathRule : public testing_support::GameTest {
 protected:
  // An agent that the frame loop leaves alone: the test asks the rule itself.
  AiPathForMon* agent() {
    auto go = platform::GameObject::create("monster");
    auto a = go->addComponent<AiPathForMon>();
    a->setEnabled(false);
    return a.get();
  }
  // A straight path of 10 with `left` of it still to walk, searched `ago` seconds back.
  AiPathForMon* onPath(float left, float ago) {
    AiPathForMon* a = agent();
    a->searchPath();  // no graph: the time is noted, no path comes
    runSeconds(ago);
    a->setPath({{0, 0, 0}, {10, 0, 0}});
    a->teleport({10 - left, 0, 0});
    return a;
  }
};

TEST_F(PathRepathRule, TheCreationStepHandsSearchesToTheRule) {
  AiPathForMon* a = agent();
  EXPECT_FALSE(a->autoRepath);
  EXPECT_FALSE(a->constrainInsideGraph);
  EXPECT_FLOAT_EQ(a->pickNextWaypointDist, 0.4f);
  EXPECT_EQ(a->gravity, Vector3{});
  EXPECT_EQ(a->orientation, platform::pathfinding::AgentOrientation::YAxisForward);
}

TEST_F(PathRepathRule, AFreshAgentAsksInEveryFrameUntilItHasAPath) {
  AiPathForMon* a = agent();
  EXPECT_TRUE(a->shouldRecalculatePath());
  a->searchPath();  // no graph: nothing found
  runFrames(1);
  EXPECT_TRUE(a->shouldRecalculatePath()) << "still no path";
  a->setPath({{0, 0, 0}, {10, 0, 0}});
  EXPECT_FALSE(a->shouldRecalculatePath()) << "a whole path, searched just now";
}

TEST_F(PathRepathRule, TheRuleByWhatIsLeftAndTimeSinceTheLastSearch) {
  struct Case {
    const char* what;
    float left, ago;
    bool asks;
  };
  const Case cases[] = {
      {"1.5 left, 0.5 s since the last search", 1.5f, 0.5f, false},
      {"1.5 left, 1.1 s since", 1.5f, 1.1f, true},
      {"4 left, just searched", 4, 0, true},
      {"4 left, 30 s since", 4, 30, true},
      {"8 left, 19.9 s since", 8, 19.9f, false},
      {"8 left, 20.1 s since", 8, 20.1f, true},
      {"5 left: half is not below half", 5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiPathForMon* a = onPath(c.left, c.ago);
    EXPECT_FLOAT_EQ(a->remainingDistance(), c.left);
    EXPECT_EQ(a->shouldRecalculatePath(), c.asks);
    EXPECT_EQ(a->shouldRecalculatePath(), c.asks) << "the same in the next frame";
  }
}

TEST_F(PathRepathRule, APathOfLengthOneHundredthAsks) {
  AiPathForMon* a = agent();
  a->setPath({{0, 0, 0}, {0.01f, 0, 0}});
  ASSERT_TRUE(a->hasPath());
  EXPECT_TRUE(a->shouldRecalculatePath());
}

TEST_F(PathRepathRule, ARequestIsHonouredOnceAndCleared) {
  AiPathForMon* a = onPath(8, 0);
  ASSERT_FALSE(a->shouldRecalculatePath());
  a->bShouldRecalculatePath = true;
  EXPECT_TRUE(a->shouldRecalculatePath());
  EXPECT_FALSE(a->bShouldRecalculatePath);
  EXPECT_FALSE(a->shouldRecalculatePath());
}

TEST_F(PathRepathRule, ASearchNotesItsDestination) {
  AiPathForMon* a = agent();
  a->destination = {3, 4, 0};
  a->searchPath();
  EXPECT_EQ(a->lastDestination, Vector3(3, 4, 0));
  EXPECT_FLOAT_EQ(a->lastRepathTime(), platform::Time::time());
}

}  // namespace
