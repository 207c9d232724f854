/*
 * Drives the static Director with small test screens and checks the layers, stacks, visibility,
 * focus, wait reasons and scene runs that result. The package is added before any screen opens, so
 * openPanel builds inside the call and most tests can assert on the next line without running
 * frames. Screens write tagged lines to a shared journal, which a test clears just before the
 * action it measures. Scene ids are expected to start at 1 in each test, so the expected values
 * count that test's own runs.
 */
#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "platform/ui/GRoot.h"
#include "tests/framework/ui/TestPanels.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace test_panels;
using testing_support::UiDriver;

namespace {

class DirectorTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    journal().clear();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    UiDriver::addPackage(kPackage);
    Director::init();
  }
  template <class T>
  std::shared_ptr<T> open(const std::string& tag) {
    auto p = std::make_shared<T>();
    (void)p;
    auto panel = Director::openPanel<T>(std::any(), nullptr);
    // The tag is assigned after openPanel has returned, so lines written during the opening carry
    // the earlier tag. Tests that compare whole journals therefore clear them after their last
    // open.
    panel->tag = tag;
    return panel;
  }
};

TEST_F(DirectorTest, BuildsSevenLayersWithTheirDepths) {
  for (int i = 0; i < 7; ++i) {
    auto* layer = Director::getLayer(i);
    EXPECT_EQ(layer->name(), "Layer" + std::to_string(i));
    // Each layer lies 500 nearer than the one before: layer 0 is at 1000, layer 2 at 0 and layer 6
    // at -2000.
    EXPECT_FLOAT_EQ(layer->z(), 1000.0f - 500.0f * i);
    EXPECT_EQ(platform::ui::GRoot::inst()->getChildIndex(layer), i);
  }
  // 7 is one past the last layer; a bad index throws and does not answer null.
  EXPECT_THROW(Director::getLayer(7), std::out_of_range);
  EXPECT_TRUE(logs.contains("Director.onLoad"));
}

TEST_F(DirectorTest, FullScreenHidesDialogsAndFullsBelowOnItsLayerOnly) {
  auto special = Director::openPanel<Special>(nullptr);
  auto full1 = Director::openPanel<Full>(nullptr);
  auto dialog = Director::openPanel<Dialog>(nullptr);
  auto other = Director::openPanel<TopDialog>(nullptr);
  // Layer 1 now holds special, full1, dialog and full2 from bottom to top. The new full screen
  // hides the dialog and full1 under it, while special stays visible.
  auto full2 = Director::openPanel<Full>(nullptr);
  EXPECT_TRUE(special->visible());
  EXPECT_FALSE(full1->visible());
  EXPECT_FALSE(dialog->visible());
  EXPECT_TRUE(full2->visible());
  EXPECT_TRUE(other->visible());  // layer 2 untouched

  full2->close(true);
  EXPECT_TRUE(dialog->visible());
  EXPECT_TRUE(full1->visible());  // down to and including the first FULL
  EXPECT_TRUE(special->visible());
  EXPECT_EQ(UiDriver::stack(1).size(), 3u);
}

TEST_F(DirectorTest, ClosingTheTopHandsTheFocusToTheNewTop) {
  auto a = open<Dialog>("a");
  auto b = open<Dialog2>("b");
  EXPECT_FALSE(a->isFocus);
  EXPECT_TRUE(b->isFocus);
  journal().clear();
  b->close(true);
  EXPECT_TRUE(a->isFocus);
  // The order matters as well as the content: the old top loses the focus before the new top gains
  // it, so two screens are not focused at once.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b blur", "a focus"}));
  EXPECT_EQ(UiDriver::stack(1), (std::vector<std::string>{"ui://tst/PanelA"}));
  EXPECT_FALSE(Director::isOpened<Dialog2>());
}

TEST_F(DirectorTest, ClosingAMiddleScreenRecomputesVisibilityOnly) {
  auto a = open<Dialog>("a");
  auto full = open<Full>("full");
  auto c = open<Dialog2>("c");
  // The full screen hides what lies under it even though it is not the top itself; c sits above
  // it.
  EXPECT_FALSE(a->visible());
  journal().clear();
  full->close(true);
  EXPECT_TRUE(a->visible());  // nothing FULL above it now
  EXPECT_TRUE(c->isFocus);
  EXPECT_FALSE(a->isFocus);
  EXPECT_EQ(journal(), (std::vector<std::string>{}));  // the closed one was not focused: nobody else told
  // the bottom screen leaves without touching the others
  journal().clear();
  a->close(true);
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(c->isFocus);
}

TEST_F(DirectorTest, SingletonOpenOfAnOpenTypeAnswersAtOnceAndMovesItToTheTop) {
  auto a = open<Dialog>("a");
  a->setContext(std::string("first"));
  auto b = open<Dialog2>("b");
  journal().clear();
  std::vector<bool> answers;
  auto again = Director::openPanelWithSingleton<Dialog>(std::any(), [&](bool r) { answers.push_back(r); });
  // The same object comes back, so a singleton open of an open type builds no second screen.
  EXPECT_EQ(again, a);
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  EXPECT_FALSE(a->context.has_value());  // replaced, also by nothing
  EXPECT_EQ(Director::peekStack(1), a);
  EXPECT_EQ(journal(), (std::vector<std::string>{"b blur", "a focus"}));
  EXPECT_EQ(UiDriver::stack(1).size(), 2u);
  // Layers sit in the root at their own numbers, so child 1 of the root is layer 1. With two
  // screens in it, index 1 is the upper one, which shows that the display order follows the stack
  // order.
  EXPECT_EQ(platform::ui::GRoot::inst()->getChildAt(1)->asCom()->getChildAt(1), a.get());  // drawn on top too
}

TEST_F(DirectorTest, IsOpenedIsExactTypeWhileFindPanelIncludesSubtypes) {
  open<DerivedDialog>("d");
  EXPECT_FALSE(Director::isOpened<Dialog>());
  EXPECT_TRUE(Director::isOpened<DerivedDialog>());
  EXPECT_NE(Director::findPanel<Dialog>(), nullptr);
  EXPECT_TRUE(Director::isOpening<Dialog>());
  // With a layer given, the search is limited to it: the derived dialog is on layer 1, so layer 2
  // answers false.
  EXPECT_FALSE(Director::isOpening<Dialog>(2));
  EXPECT_EQ(Director::findPanelByName("PanelA"), Director::findPanel<Dialog>());

  // two of one type: the map keeps the first, closing either forgets the type
  auto x = open<Dialog2>("x");
  auto y = open<Dialog2>("y");
  y->close(true);
  EXPECT_FALSE(Director::isOpened<Dialog2>());
  // x is still on the stack, which isOpening searches, although isOpened no longer knows the type.
  EXPECT_TRUE(Director::isOpening<Dialog2>());
}

TEST_F(DirectorTest, TwoWaitReasonsNeedTwoHideWait) {
  Director::useWaitScreen<TopDialog>();
  Director::showWait("open_panel");
  // A repeated reason is not counted twice. Three calls leave two reasons and one wait screen, so
  // a single hideWait is enough for "open_panel".
  Director::showWait("open_panel");
  Director::showWait("load_res");
  EXPECT_EQ(UiDriver::stack(2).size(), 1u);
  Director::hideWait("open_panel");
  EXPECT_EQ(UiDriver::stack(2).size(), 1u);
  // Hiding a reason that was not shown has no effect on the others; the screen goes when
  // "load_res", the last one, is removed.
  Director::hideWait("nothing");
  Director::hideWait("load_res");
  EXPECT_TRUE(UiDriver::stack(2).empty());
  EXPECT_TRUE(Director::waitRouters().empty());
}

TEST_F(DirectorTest, OpenByWaitShowsTheWaitScreenUntilTheScreenIsBuilt) {
  Director::useWaitScreen<TopDialog>();
  std::vector<std::string> seen;
  auto p = Director::openPanelByWait<Dialog>(std::any(), [&](bool r) {
    // The counts are read inside the callback because the order is what is tested; after the call
    // has returned they would be zero in either order.
    seen.push_back(std::string(r ? "built" : "failed") + " waits:" + std::to_string(Director::waitRouters().size()) +
                   " wait screens:" + std::to_string(UiDriver::stack(2).size()));
  });
  // the reason is gone before the opener hears; the wait screen was opened and closed again
  EXPECT_EQ(seen, (std::vector<std::string>{"built waits:0 wait screens:0"}));
  EXPECT_TRUE(p->isLoaded());
  EXPECT_EQ(logs.count("打开:ui://tst/PanelA True"), 2);  // the wait screen and the screen
}

// Director creates the scene object itself, so the test passes the task in and reads the
// parameters back through static members.
class Scene : public SceneBase {
 public:
  static inline std::vector<std::string> entered;
  static inline std::shared_ptr<TaskManager> nextTask;
  // The exchange hands the task out once and leaves null, so a later scene runs without a task
  // unless the test sets a new one.
  std::shared_ptr<TaskManager> getTaskManager() override { return std::exchange(nextTask, nullptr); }
  void onEnter(const std::any& p) override { entered.push_back(std::any_cast<std::string>(p)); }
};
class BadScene : public SceneBase {
 public:
  // The throw stands for a scene that cannot be created, a failure that happens before any task or
  // onEnter is reached.
  BadScene() { throw std::runtime_error("no scene today"); }
};

TEST_F(DirectorTest, SceneOpenIdsCountUpAndEachRunEndsWithItsId) {
  Scene::entered.clear();
  std::vector<int> ends;
  CommonLisener l;
  QFEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, &l, [&](const std::any& a) { ends.push_back(std::any_cast<int>(a)); });
  for (int i = 0; i < 3; ++i) {
    // The parameter has to be a std::string: onEnter casts the std::any to exactly that type, and
    // a string literal would make the cast throw.
    Director::runScene<Scene, Dialog>(std::string("p") + std::to_string(i));
    EXPECT_FALSE(Director::isSceneOpening());
  }
  EXPECT_EQ(ends, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Scene::entered, (std::vector<std::string>{"p0", "p1", "p2"}));
  EXPECT_TRUE(logs.contains("mgrScene 加载完成.True"));
  // The handler refers to the local vector, so it has to be removed before the test returns.
  QFEventDispatcher::RemoveEvent(&l);
}

TEST_F(DirectorTest, FailedSceneTaskOrCreationClearsTheBusyFlag) {
  auto task = TaskManager::create("scene");
  task->addCall([](TaskManager::SuccessCallback) { throw std::runtime_error("boom"); });
  Scene::nextTask = task;
  Director::runScene<Scene, Dialog>(std::string("x"));
  // The task does not fail inside runScene; time has to pass before its exception is reported and
  // the flag is cleared.
  runSeconds(0.5f);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mgrSceen.onResComplete error."));
  EXPECT_FALSE(Director::isSceneOpening());
  EXPECT_EQ(Director::runningScene(), nullptr);

  Director::runScene<BadScene, Dialog>();
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mgrScene.runScene:no scene today"));
  EXPECT_FALSE(Director::isSceneOpening());

  // and a later run is accepted
  Scene::entered.clear();
  Director::runScene<Scene, Dialog>(std::string("ok"));
  EXPECT_EQ(Scene::entered, (std::vector<std::string>{"ok"}));
  // Failed runs use up ids too: 1 went to the failed task, 2 to BadScene and 3 to the run that
  // succeeded.
  EXPECT_EQ(Director::sceneOpenId(), 3);
}

TEST_F(DirectorTest, BusySceneRunIsRefused) {
  auto task = TaskManager::create("slow");
  // Since done is not called, the first run stays open and the second meets the busy flag.
  task->addCall([](TaskManager::SuccessCallback done) { (void)done; });  // never finishes
  Scene::nextTask = task;
  Director::runScene<Scene, Dialog>(std::string("x"));
  Director::runScene<Scene, Dialog>(std::string("y"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mgr scene is busy"));
  // The refused run took no id, so the counter still shows the first run.
  EXPECT_EQ(Director::sceneOpenId(), 1);
}

TEST_F(DirectorTest, OpenPanelWithLoadingRunsTheTaskThenOpensAndEndsTheLoad) {
  std::vector<std::string> seen;
  CommonLisener l;
  QFEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, &l, [&](const std::any& a) {
    int id = std::any_cast<int>(a);
    // Loads started for a panel carry a five-digit id, from 10000 to 99999 inclusive, unlike the
    // ids counted up from 1 for scenes.
    seen.push_back(id >= 10000 && id <= 99999 ? "end" : "bad id");
  });
  bool opened = false;
  Director::openPanelWithLoading<Dialog2, TopDialog>(nullptr, [&](bool r) { opened = r; });
  EXPECT_TRUE(opened);
  EXPECT_EQ(seen, (std::vector<std::string>{"end"}));
  EXPECT_TRUE(Director::isOpened<Dialog2>());
  QFEventDispatcher::RemoveEvent(&l);
}

TEST_F(DirectorTest, CloseTopSkipsHiddenScreensAndDebugListsEveryScreen) {
  auto a = open<Dialog>("a");
  auto b = open<TopDialog>("b");
  b->hide();
  // With -1 the search is not tied to one layer: it passes over the hidden screen on layer 2 and
  // closes the visible one on layer 1.
  Director::closeTop(-1);
  EXPECT_TRUE(logs.contains("close top:ui://tst/PanelA"));
  EXPECT_TRUE(UiDriver::stack(1).empty());
  EXPECT_EQ(UiDriver::stack(2).size(), 1u);
  Director::debugPanels();
  // Both screens use the same item and so have the same name; the layer number and the False tell
  // that this is the hidden one.
  EXPECT_TRUE(logs.contains("layer:[2]  name:[ui://tst/PanelA] visible:[False]"));
}

}  // namespace
