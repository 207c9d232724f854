/*
 * Drives TaskManager through preloads, queued steps and child tasks, and checks the progress,
 * result and log lines that come out. A test adds its work and its callbacks, calls loadAll, then
 * runs frames until the completion callback changes result from -1 to 0 or 1. The fixture supplies
 * a fake loader and a counter for memory collections; both are static hooks, so they are cleared
 * after each test.
 */
#include "framework/app/TaskManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {
class TaskManagerTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A loader that answers each preload on the next frame.
    TaskManager::ResBackend b;
    // Compares with a member, so a test can make one chosen url count as cached while the others
    // go to the loader.
    b.isCached = [this](const std::string& url) { return url == cachedUrl; };
    b.preLoadAssets = [this](const std::string& url, TaskManager::ResKind, std::function<void()> done) {
      loaded.push_back(url);
      Frame::postToMainThread(done);
    };
    TaskManager::setResBackend(b);
    // Counts collection requests instead of performing them, which lets a test tie their number to
    // the steps that ran.
    TaskManager::setMemoryCollector([this] { ++collections; });
  }
  // Both hooks hold the fixture's address, so they are removed while it still exists.
  void TearDown() override {
    TaskManager::setResBackend({});
    TaskManager::setMemoryCollector(nullptr);
    GameTest::TearDown();
  }
  std::string cachedUrl = "Assets/Game/cached.txt";
  std::vector<std::string> loaded;
  int collections = 0;
};
}  // namespace

// The total weight is 8: one preload, two steps of 1 and one step of 5. The cached url and the
// empty one add nothing, which is why resCount is 1.
TEST_F(TaskManagerTest, WeightedProgressAcrossPreloadStepsAndAChildTask) {
  auto task = TaskManager::create("splash");
  std::vector<float> progress;
  int result = -1;
  task->setLoadingCallback([&](bool ok) { result = ok; }, [&](float p) { progress.push_back(p); });
  task->addText("Assets/Game/cfg/skill_data.json");
  task->addText(cachedUrl);  // already cached: not counted
  task->addText("");
  std::shared_ptr<TaskManager> child;
  task->addCall([](TaskManager::SuccessCallback done) { done(true); }, 1, "a");
  task->addCall([](TaskManager::SuccessCallback done) { done(true); }, 1, "b");
  task->addCall(
      [&](TaskManager::SuccessCallback done) {
        child = TaskManager::create("child");
        // Links the child's progress to the running step, whose weight is 5. With one of its two
        // calls done the child stands at 0.5, so the parent shows (3 + 0.5 * 5) / 8 = 5.5 / 8.
        child->setParent(task);
        child->addCall([](TaskManager::SuccessCallback d) { d(true); });
        child->addCall([](TaskManager::SuccessCallback d) { d(true); });
        // The child's completion is the step's own done callback, so step c ends only when the
        // child does.
        child->setLoadingCallback(done);
        child->loadAll();
      },
      5, "c");
  EXPECT_EQ(task->resCount(), 1);
  task->loadAll();
  Frame::runUntil([&] { return result != -1; }, 600);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Assets/Game/cfg/skill_data.json"}));
  // preload 1/8, step a 1/8, step b 2/8, step c 3/8, child at 0 and 0.5 of c, child done, task done.
  std::vector<float> expected = {1 / 8.f, 1 / 8.f, 2 / 8.f, 3 / 8.f, 3 / 8.f, 5.5f / 8.f, 1.f, 1.f};
  ASSERT_EQ(progress.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-5) << i;
  // Step c starts after 3 of 8 are done, and 0.375 is printed as 0.38. The index counts the queued
  // calls from 0 and leaves the preload out.
  EXPECT_TRUE(logs.contains("TaskManager(splash)执行c 索引:2 进度:0.38"));
  EXPECT_TRUE(task->destroyed);
  EXPECT_TRUE(task->isLoaded);
}

// With nothing to load or call, the completion comes before loadAll returns, so no frame is run
// here. Callers must have their callbacks set before they call loadAll.
TEST_F(TaskManagerTest, AnEmptyTaskCompletesInsideLoadAll) {
  auto task = TaskManager::create();
  float last = -1;
  int result = -1;
  task->setLoadingCallback([&](bool ok) { result = ok; }, [&](float p) { last = p; });
  task->loadAll();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(last, 1.0f);
}

// done(false) does not stop the queue or spoil the outcome; only an exception does that, as the
// next test shows.
TEST_F(TaskManagerTest, AFailingStepIsFollowedByTheNextAndTheTaskSucceeds) {
  auto task = TaskManager::create("t");
  std::vector<std::string> ran;
  int result = -1;
  task->addCall([&](TaskManager::SuccessCallback done) {
    ran.push_back("fails");
    done(false);
  });
  task->addCall([&](TaskManager::SuccessCallback done) {
    ran.push_back("next");
    done(true);
  });
  task->setLoadingCallback([&](bool ok) { result = ok; });
  task->loadAll();
  Frame::runUntil([&] { return result != -1; }, 600);
  EXPECT_EQ(ran, (std::vector<std::string>{"fails", "next"}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(collections, 2);  // a collection request after each step
}

// The first step throws before it reports, so the task must end itself. A result of 0, and not -1,
// shows that the completion callback was called with false.
TEST_F(TaskManagerTest, AThrowingStepEndsTheTaskWithFalse) {
  auto task = TaskManager::create("t");
  bool laterRan = false;
  int result = -1;
  task->addCall([](TaskManager::SuccessCallback) { throw std::runtime_error("step broke"); });
  task->addCall([&](TaskManager::SuccessCallback done) {
    laterRan = true;
    done(true);
  });
  task->setLoadingCallback([&](bool ok) { result = ok; });
  task->loadAll();
  // Runs for a fixed time and not until the result, so that a later step would have had time to
  // start wrongly.
  runSeconds(0.5f);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(laterRan);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "TaskManager(t)._processCalls index:0 err:step broke"));
}

// Steps finish synchronously here, yet the next one is put off by at least 0.05 s. That keeps a
// chain of instant steps from nesting inside one another.
TEST_F(TaskManagerTest, StepsAreAtLeastAGapApartAndLoadAllTwiceStartsOnce) {
  auto task = TaskManager::create();
  std::vector<double> at;
  int result = -1;
  for (int i = 0; i < 3; ++i)
    task->addCall([&](TaskManager::SuccessCallback done) {
      at.push_back(Time::realtimeSinceStartup());
      done(true);  // synchronous completion must not run the next step inside this one
    });
  task->setLoadingCallback([&](bool ok) { result = ok; });
  task->loadAll();
  task->loadAll();
  // The second loadAll has not run the first step again, and the other two are still waiting for
  // their gap.
  EXPECT_EQ(at.size(), 1u);
  Frame::runUntil([&] { return result != -1; }, 600);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_GE(at[1] - at[0], 0.05 - 1e-4);
  EXPECT_GE(at[2] - at[1], 0.05 - 1e-4);
}

// The second report is logged and dropped. If it were obeyed, the queue would advance twice and
// second could reach 2.
TEST_F(TaskManagerTest, AStepReportingTwiceRunsTheNextStepOnce) {
  auto task = TaskManager::create("t");
  int second = 0;
  int result = -1;
  task->addCall([](TaskManager::SuccessCallback done) {
    done(true);
    done(true);
  });
  task->addCall([&](TaskManager::SuccessCallback done) {
    ++second;
    done(true);
  });
  task->setLoadingCallback([&](bool ok) { result = ok; });
  task->loadAll();
  runSeconds(1.0f);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "reported twice"));
}

TEST_F(TaskManagerTest, ASecondParentIsWarnedAndTakesTheProgress) {
  auto p1 = TaskManager::create("p1");
  auto p2 = TaskManager::create("p2");
  std::vector<float> p1Progress, p2Progress;
  p1->setLoadingCallback(nullptr, [&](float p) { p1Progress.push_back(p); });
  p2->setLoadingCallback(nullptr, [&](float p) { p2Progress.push_back(p); });
  // The steps never report, so both parents are still unfinished when the child sends its
  // progress.
  p1->addCall([](TaskManager::SuccessCallback) {});
  p2->addCall([](TaskManager::SuccessCallback) {});
  p1->loadAll();
  p2->loadAll();
  // Drops what the parents reported while starting, so that anything recorded from here on comes
  // from the child.
  p1Progress.clear();
  p2Progress.clear();
  auto child = TaskManager::create("c");
  child->setParent(p1);
  child->setParent(p2);
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "TaskManager(c).setParent: parent already exists."));
  child->loadAll();
  EXPECT_TRUE(p1Progress.empty());
  ASSERT_FALSE(p2Progress.empty());
  EXPECT_FLOAT_EQ(p2Progress.back(), 1.0f);
}

// The exception must not leave loadAll. The task is marked destroyed all the same, and the log
// shows True because the task itself had succeeded.
TEST_F(TaskManagerTest, ACompletionCallbackThatThrowsIsLoggedAndTheTaskIsDisposed) {
  auto task = TaskManager::create("t");
  task->setLoadingCallback([](bool) { throw std::runtime_error("callback broke"); });
  task->loadAll();
  EXPECT_TRUE(task->destroyed);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "TaskManager(t).onComplete[True], err:callback broke"));
}
