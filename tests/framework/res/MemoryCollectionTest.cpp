// The loading task's full collection between steps, as the game installs it.
#include <memory>

#include <gtest/gtest.h>

#include "framework/app/GameEntry.h"
#include "framework/app/TaskManager.h"
#include "tests/framework/res/ResTestFixture.h"

using namespace platform;
using namespace res_test;

namespace {

class MemoryCollection : public ResTest {};

TEST_F(MemoryCollection, LoadingStepsReleaseWhatNothingHoldsAndKeepWhatTheCacheServes) {
  build(true);
  startManager();
  GameEntry::installLoaders();
  // Two assets of one bundle: one stays cached, the other leaves the cache while the bundle
  // stays open for the first.
  auto cached = load<Texture2D>("Assets/Game/res/sprite/bg1.png");
  std::weak_ptr<Texture2D> unheld = load<Texture2D>("Assets/Game/res/sprite/bg2.png");
  ASSERT_TRUE(cached);
  ResLoader::unloadRes("Assets/Game/res/sprite/bg2.png");
  ASSERT_FALSE(unheld.expired()) << "its bundle still holds it";

  auto task = TaskManager::create();
  bool done = false;
  task->addCall([](TaskManager::SuccessCallback next) { next(true); });
  task->addCall([](TaskManager::SuccessCallback next) { next(true); });
  task->setLoadingCallback([&](bool) { done = true; }, nullptr);
  task->loadAll();
  ASSERT_TRUE(testing_support::runFramesUntil([&] { return done; }));

  EXPECT_TRUE(unheld.expired());
  EXPECT_EQ(ResLoader::getCache<Texture2D>("Assets/Game/res/sprite/bg1.png"), cached);
  EXPECT_TRUE(logs.contains("ResLoader: released 1 unused assets"));
}

}  // namespace
