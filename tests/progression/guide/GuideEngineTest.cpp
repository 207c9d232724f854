// The tutorial engine: waiting for nodes and pre-events, creation, completion by events, chains,
// the finished set and its record.
#include <gtest/gtest.h>

#include "framework/core/QFEventDispatcher.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "platform/core/Time.h"
#include "progression/guide/mgrGuide.h"
#include "tests/progression/guide/GuideFixture.h"

namespace {

using testing_support::UiDriver;

// g1 points at "n1" and ends on a tap, saved, then g2 (a tip, ends on "e2", the last guide, not
// saved). "pre" waits for "p1"; "stat" sends statistics 7; "late" sounds "s1" after 2 s; "c1" and
// "c2" form a cycle; "start" and "done" dispatch their events.
const char* kGuideCfg = R"({
  "guide_db": {
    "g1": {"id": "g1", "nextId": "g2", "bSave": true, "bindNodeName": "n1", "finishEventId": ["clickGuideMask"]},
    "g2": {"id": "g2", "bLastGuide": true, "tipContent": "tip", "finishEventId": ["e2"]},
    "pre": {"id": "pre", "tipContent": "t", "preEventId": ["p1"], "finishEventId": ["x"]},
    "stat": {"id": "stat", "statisPoint": 7, "tipContent": "t", "finishEventId": ["x"]},
    "late": {"id": "late", "tipDelayTime": 2, "soundId": "s1", "finishEventId": ["x"]},
    "now": {"id": "now", "soundId": "s2", "finishEventId": ["x"]},
    "c1": {"id": "c1", "nextId": "c2"},
    "c2": {"id": "c2", "nextId": "c1"},
    "events": {"id": "events", "startGuideEvent": "GUIDE_STARTED", "completeGuideEvent": "GUIDE_DONE",
               "finishEventId": ["a", "b"]}
  }
})";

class GuideEngine : public guide_test::GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    mgrGuide::playSound = [this](const std::string& id) { sounds.push_back({id, platform::Time::unscaledTime()}); };
    start();
  }
  // A launch: the record and the configuration read, the manager started on a new entry object.
  void start() { startManagers<mgrGuide>(kGuideCfg); }

  struct Sound {
    std::string id;
    float at;
  };
  std::vector<Sound> sounds;
};

TEST_F(GuideEngine, ChainWaitsForItsNodeSavesOnTheTapAndStartsTheNext) {
  mgrGuide::startGuide("g1");
  EXPECT_TRUE(mgrGuide::isGuiding());
  EXPECT_FALSE(mgrGuide::bStartGuide);
  EXPECT_TRUE(logs.contains("当前引导g1所需要的绑定节点尚未注册, 等待..."));
  EXPECT_EQ(guideScreen(), nullptr);

  mgrGuide::registerGuideNode("n1", addNode("n1", 100, 50, 200, 100));
  ASSERT_NE(guideScreen(), nullptr);
  EXPECT_TRUE(logs.contains("创建新手引导:g1"));
  EXPECT_TRUE(logs.contains("打开mask弹框:g1"));
  auto first = guideScreen();
  runFrames(1);

  UiDriver::tap(900, 500);  // anywhere on the guide screen
  EXPECT_EQ(saved("mgrGuide"), R"({"g1":"g1"})");
  EXPECT_TRUE(first->isDisposed());
  EXPECT_EQ(mgrGuide::curExecutingGuideId, "g2");
  ASSERT_NE(guideScreen(), nullptr);
  EXPECT_EQ(guideScreen()->labelContent->text(), "tip");

  mgrGuide::sendGuideMsg("something else");
  EXPECT_TRUE(logs.contains("尝试完成引导:g2事件e2尚未完成!"));
  mgrGuide::sendGuideMsg("e2");
  EXPECT_FALSE(mgrGuide::isGuiding());
  EXPECT_EQ(guideScreen(), nullptr);
  EXPECT_TRUE(mgrGuide::isFinished("g1"));
  EXPECT_FALSE(mgrGuide::isAllGuideFinished());  // g2 was not saved

  FileRecord::flush();  // as the quit does
  start();               // a restart reads the record back
  EXPECT_TRUE(mgrGuide::isFinished("g1"));
  EXPECT_FALSE(mgrGuide::isFinished("g2"));
  mgrGuide::startGuide("g1");
  EXPECT_TRUE(logs.contains("引导已完成:g1,请勿重复触发!"));
  EXPECT_FALSE(mgrGuide::isGuiding());
}

TEST_F(GuideEngine, ASecondStartOnlyLogsAndAForcedOneEndsTheFirst) {
  mgrGuide::startGuide("stat");
  auto first = guideScreen();
  ASSERT_NE(first, nullptr);
  mgrGuide::sendGuideMsg("p1");
  mgrGuide::startGuide("g2");
  EXPECT_TRUE(logs.contains("正在执行新手引导stat"));
  EXPECT_EQ(mgrGuide::curExecutingGuideId, "stat");

  mgrGuide::startGuide("pre", true);
  EXPECT_TRUE(first->isDisposed());
  // The forced end dropped "p1": the new guide waits for it again.
  EXPECT_EQ(mgrGuide::curExecutingGuideId, "pre");
  EXPECT_FALSE(mgrGuide::bStartGuide);
  EXPECT_TRUE(logs.contains("当前引导的前置事件尚未完成:p1"));
}

TEST_F(GuideEngine, PreEventsReceivedBeforeTheStartLetItCreate) {
  mgrGuide::sendGuideMsg("p1");
  mgrGuide::startGuide("pre");
  EXPECT_TRUE(mgrGuide::bStartGuide);
  EXPECT_NE(guideScreen(), nullptr);
  // Creation forgets what was received: "x" must come after it.
  mgrGuide::sendGuideMsg("x");
  EXPECT_FALSE(mgrGuide::isGuiding());
}

TEST_F(GuideEngine, CreationSendsItsStatisticsEventsAndSound) {
  mgrGuide::startGuide("stat");
  EXPECT_EQ(side.statistics, (std::vector<std::string>{"common 7 0 0"}));
  mgrGuide::endGuide();

  std::vector<std::string> heard;
  CommonLisener listener;
  for (const char* id : {"GUIDE_STARTED", "GUIDE_DONE"})
    QFEventDispatcher::RegisterEvent(id, &listener, [&heard, id](const std::any&) { heard.push_back(id); });
  mgrGuide::startGuide("events");
  EXPECT_EQ(heard, (std::vector<std::string>{"GUIDE_STARTED"}));
  // No target and no tip: nothing to show.
  EXPECT_EQ(guideScreen(), nullptr);
  mgrGuide::sendGuideMsg("b");
  mgrGuide::sendGuideMsg("a");
  EXPECT_EQ(heard, (std::vector<std::string>{"GUIDE_STARTED", "GUIDE_DONE"}));
  EXPECT_FALSE(mgrGuide::isGuiding());
  QFEventDispatcher::RemoveEvent(&listener);

  mgrGuide::startGuide("now");
  mgrGuide::endGuide();
  const float began = platform::Time::unscaledTime();
  mgrGuide::startGuide("late");
  runSeconds(1.9f);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].id, "s2");
  runSeconds(0.2f);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].id, "s1");
  EXPECT_NEAR(sounds[1].at - began, 2, 0.05);
}

TEST_F(GuideEngine, DefaultUnlockFinishesEveryGuideAndStartsNone) {
  db::vex_db::b_defaultUnlock = 1;
  EXPECT_TRUE(mgrGuide::isFinished("g2"));
  EXPECT_TRUE(mgrGuide::isAllGuideFinished());
  mgrGuide::startGuide("stat");
  EXPECT_FALSE(mgrGuide::isGuiding());
  EXPECT_FALSE(logs.contains("调用引导:stat"));
  EXPECT_TRUE(side.statistics.empty());
}

TEST_F(GuideEngine, AGuideWithoutARowLogsTheTableAndRunsNothing) {
  mgrGuide::startGuide("stat");
  mgrGuide::startGuide("missing", true);
  EXPECT_TRUE(logs.contains("can't find data in guide_db by id [missing]"));
  // The running guide was not ended for it.
  EXPECT_EQ(mgrGuide::curExecutingGuideId, "stat");
  EXPECT_NE(guideScreen(), nullptr);
}

TEST_F(GuideEngine, ForceFinishAndResetWalkTheChainOnceAndSave) {
  mgrGuide::forceFinishGuide("g1");
  EXPECT_EQ(saved("mgrGuide"), R"({"g1":"g1","g2":"g2"})");
  EXPECT_TRUE(mgrGuide::isAllGuideFinished());
  mgrGuide::resetGuide("g1");
  EXPECT_EQ(saved("mgrGuide"), "{}");

  // A chain that comes back to its start ends there.
  mgrGuide::forceFinishGuide("c1");
  EXPECT_EQ(saved("mgrGuide"), R"({"c1":"c1","c2":"c2"})");
  mgrGuide::resetGuide("c2");
  EXPECT_EQ(saved("mgrGuide"), "{}");
}

TEST_F(GuideEngine, ADestroyedNodeMakesTheGuideWaitUntilANewOneRegisters) {
  auto* node = addNode("n1", 0, 0, 10, 10);
  mgrGuide::registerGuideNode("n1", node);
  node->dispose();
  mgrGuide::startGuide("g1");
  EXPECT_TRUE(logs.contains("当前引导g1所需要的绑定节点已失效, 等待..."));
  EXPECT_EQ(guideScreen(), nullptr);
  mgrGuide::unregisterGuideNode("n1");
  mgrGuide::registerGuideNode("n1", addNode("n1", 0, 0, 10, 10));
  EXPECT_NE(guideScreen(), nullptr);
}

}  // namespace
