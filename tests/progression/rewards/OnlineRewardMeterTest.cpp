// The online-time meter against its cap: the percent it reports while filling and after, and a
// stored value past the cap at start.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "platform/scene/GameObject.h"
#include "progression/rewards/mgrOnlineRewards.h"
#include "tests/support/ManagerFixture.h"

namespace {

// Cap 10, 4 a second: the third tick passes the cap.
const char* kCfg = R"({
  "item_db": {"2": {"id": "2"}},
  "online_rewards_db": {"1": {"id": "1", "reward_id": "2", "max": 10, "once_increment": 4}}
})";

// Runs the online reward meter on a simulated clock and collects the percents it dispatches. Each
// second adds a fixed step to the value until the cap is reached or passed; then the ticking
// stops. The value may end above the cap, while the reported percent is held at 1. A save to be
// loaded must be stored before start().
class OnlineRewardMeter : public testing_support::ManagerTest {
 protected:
  // The listener comes first, because a meter that is already full reports its percent while
  // starting. The single frame lets the new component start.
  void start() {
    QFEventDispatcher::RegisterCommonEvent(MSG::UPDATE_ONLINE_TIME,
                                           [this](const std::any& p) { percents.push_back(std::any_cast<float>(p)); });
    initRecord();
    loadCfg(kCfg);
    platform::GameObject::create("Main")->addComponent<mgrOnlineRewards>();
    runFrames(1);
  }
  static mgrOnlineRewards& meter() { return *mgrOnlineRewards::Inst; }
  static float storedValue() { return platform::codec::parseJson(saved("online_rewards"))["value"].get<float>(); }

  std::vector<float> percents;
};

TEST_F(OnlineRewardMeter, FillsStepBySecondAndStopsPastTheCapReportingAtMostAWhole) {
  start();
  EXPECT_EQ(meter().getReward(), "2");
  EXPECT_FALSE(meter().isFull());
  // The extra 0.05 s keeps the third tick inside the run. The values are 4, 8 and 12 of 10,
  // reported as 0.4, 0.8 and 1.
  runSeconds(3.05f);
  ASSERT_EQ(percents.size(), 3u);
  EXPECT_FLOAT_EQ(percents[0], 0.4f);
  EXPECT_FLOAT_EQ(percents[1], 0.8f);
  EXPECT_FLOAT_EQ(percents[2], 1.0f);
  EXPECT_FLOAT_EQ(meter().getValue(), 12);
  EXPECT_TRUE(meter().isFull());
  EXPECT_FLOAT_EQ(storedValue(), 12);

  runSeconds(5);
  EXPECT_EQ(percents.size(), 3u);
  EXPECT_FLOAT_EQ(meter().getValue(), 12);
}

TEST_F(OnlineRewardMeter, AValuePastTheCapWithAFutureStampStartsFullWithoutATimer) {
  // The clock was set back after a tick had passed the cap.
  platform::Json stored{{"value", 12}, {"lastTime", Tools::nowSecond() + 3600}};
  store({{"online_rewards", platform::codec::dumpJson(stored)}});
  start();
  EXPECT_TRUE(meter().isFull());
  EXPECT_EQ(meter().t, nullptr);
  EXPECT_EQ(percents, std::vector<float>{1.0f});
  runSeconds(3);
  EXPECT_FLOAT_EQ(meter().getValue(), 12);
  EXPECT_EQ(percents.size(), 1u);
}

TEST_F(OnlineRewardMeter, ReRunOfAFullMeterStartsAgainFromZero) {
  start();
  runSeconds(3.05f);
  ASSERT_TRUE(meter().isFull());
  percents.clear();
  // Resets the value, saves it and reports 0 at once. The next tick gives 4 and the second report.
  meter().reRun();
  ASSERT_EQ(percents.size(), 1u);
  EXPECT_FLOAT_EQ(percents[0], 0);
  EXPECT_FLOAT_EQ(storedValue(), 0);
  runSeconds(1.05f);
  EXPECT_FLOAT_EQ(meter().getValue(), 4);
  EXPECT_EQ(percents.size(), 2u);
}

}  // namespace
