/*
 * Follows a view or screen through its life: package request, build, opening animation, close and
 * disposal. packageLoader is replaced by one that answers on the next frame, so a test chooses the
 * path: with the package added first, the build happens inside openPanel, otherwise the screen
 * stays in loading until a frame runs. The journal records the order of the hooks, and closedAt
 * the time of each closed message. Both are needed because a close must send exactly one message,
 * at the right moment, whatever state the screen was in.
 */
#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "tests/framework/ui/TestPanels.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace test_panels;
using testing_support::UiDriver;
using platform::ui::UIPackage;

namespace {

class PanelTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    journal().clear();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    Director::init();
    // Packages come from the test text, on the next frame, as the resource loader would answer.
    ViewBase::packageLoader = [this](const std::string& path, std::function<void(bool)> done) {
      requested.push_back(path);
      // done is copied into the posted function because the loader has returned by the time it
      // runs.
      platform::Frame::postToMainThread([done] { done(UiDriver::addPackage(kPackage) != nullptr); });
    };
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_PANEL_CLOSED, &listener, [this](const std::any&) {
      closedAt.push_back(platform::Time::unscaledTime());
    });
  }
  void TearDown() override {
    // The handler refers to members of this fixture, so it is removed before they are destroyed.
    QFEventDispatcher::RemoveEvent(&listener);
    GameTest::TearDown();
  }
  std::vector<std::string> requested;
  std::vector<float> closedAt;
  CommonLisener listener;
};

// A free-standing view over the same item.
class FreeView : public ViewBase {
 public:
  std::string getSourceName() override { return "ui://tst/PanelA"; }
  void getExportNodeNames() override { journal().push_back("bind"); }
  void onCreate() override { journal().push_back("onCreate"); }
};

TEST_F(PanelTest, ViewOfAPackageNotLoadedLoadsItThenBuilds) {
  auto view = std::make_shared<FreeView>();
  std::vector<bool> answers;
  view->create([&](bool r) {
    answers.push_back(r);
    journal().push_back("callback");
  });
  // Calls made while the view is building are queued and run in order after onCreate.
  view->callIfLoaded([] { journal().push_back("delayed 1"); });
  view->callIfLoaded([] { journal().push_back("delayed 2"); });
  EXPECT_TRUE(view->isLoading());
  EXPECT_EQ(view->viewName, "PanelA");
  // The path is derived from the url: the package name "tst" serves as both folder and file name,
  // and the item name is left out.
  EXPECT_EQ(requested, (std::vector<std::string>{"Assets/Game/fgui/tst/tst"}));
  EXPECT_TRUE(logs.contains("异步加载资源:ui://tst/PanelA"));
  view->create([&](bool r) { answers.push_back(r); });  // building: refused
  runFrames(1);
  EXPECT_TRUE(view->isLoaded());
  ASSERT_TRUE(view->resNode);
  EXPECT_EQ(view->width(), 300);
  // The refusal comes at once and the build a frame later, so false is listed before true although
  // its create was called second.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  // The creator's callback runs after the nodes are bound but before onCreate, so it must not
  // count on what onCreate sets up.
  EXPECT_EQ(journal(), (std::vector<std::string>{"bind", "callback", "onCreate", "delayed 1", "delayed 2"}));
  view->create([&](bool r) { answers.push_back(r); });  // built: refused too
  EXPECT_EQ(answers.back(), false);
  view->callIfLoaded([] { journal().push_back("now"); });
  EXPECT_EQ(journal().back(), "now");
  view->dispose();
  // On a disposed view the function is neither run nor kept for later.
  view->callIfLoaded([] { journal().push_back("never"); });
  EXPECT_EQ(journal().back(), "now");
  EXPECT_FALSE(view->resNode);
  EXPECT_FALSE(view->isListenerValid());
}

TEST_F(PanelTest, LoadedPackageBuildsInsideOpenPanel) {
  UiDriver::addPackage(kPackage);
  bool built = false;
  auto p = Director::openPanel<Dialog>([&](bool r) { built = r; });
  EXPECT_TRUE(built);
  EXPECT_TRUE(p->isLoaded());
  EXPECT_EQ(p->name(), "ui://tst/PanelA");
  EXPECT_TRUE(logs.contains("打开:ui://tst/PanelA True"));
  // centred on its layer, root item centred in it, mask below the content
  EXPECT_FLOAT_EQ(p->x(), 512);
  EXPECT_FLOAT_EQ(p->width(), 300);  // the screen takes its root item's size
  EXPECT_FLOAT_EQ(p->resNode->x(), 150);
  EXPECT_FLOAT_EQ(p->panelMask->width(), 1024);
  EXPECT_EQ(p->getChildAt(0), p->panelMask.get());
  // The package was added beforehand, so the loader was not asked.
  EXPECT_TRUE(requested.empty());
}

TEST_F(PanelTest, MissingItemAnswersFalseAndClosingItLeavesNothingBehind) {
  UiDriver::addPackage(kPackage);
  std::vector<bool> answers;
  auto p = Director::openPanel<MissingItem>([&](bool r) { answers.push_back(r); });
  runFrames(1);  // not in the loaded package: the package is asked for again
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(p->isLoaded());
  EXPECT_TRUE(UiDriver::stack(1).empty());  // the failed build leaves no entry
  p->close(false);
  EXPECT_TRUE(UiDriver::stack(1).empty());
  EXPECT_FALSE(Director::isOpened<MissingItem>());
  EXPECT_TRUE(p->isDisposed());
  // A screen that failed to build still sends its closed message when closed, so listeners can
  // count on it.
  EXPECT_EQ(closedAt.size(), 1u);
}

TEST_F(PanelTest, ClosingAnUnbuiltScreenHandsFocusBackAndLeavesNothing) {
  UiDriver::addPackage(kPackage);
  auto a = Director::openPanel<Dialog>(nullptr);
  a->tag = "a";
  // a is already built and stays usable; removing the packages now only forces b to wait.
  UIPackage::removeAllPackages();  // the next screen has to wait for its package
  auto b = Director::openPanel<Dialog2>(nullptr);
  b->tag = "b";
  EXPECT_TRUE(b->isLoading());
  // Focus moves when the screen enters the stack, not when it is built, so closing it early has to
  // give the focus back.
  EXPECT_TRUE(b->isFocus);
  journal().clear();
  b->close(false);
  EXPECT_EQ(UiDriver::stack(1), (std::vector<std::string>{"ui://tst/PanelA"}));
  EXPECT_FALSE(Director::isOpened<Dialog2>());
  EXPECT_TRUE(a->isFocus);
  EXPECT_EQ(journal(), (std::vector<std::string>{"b blur", "a focus"}));
  runFrames(2);  // the package answer finds a disposed view
  EXPECT_FALSE(b->isLoaded());
  EXPECT_EQ(UiDriver::stack(1).size(), 1u);
  EXPECT_EQ(closedAt.size(), 1u);
}

TEST_F(PanelTest, AnimatedScreenCompletesItsOpeningAbout046sAfterOnLoaded) {
  UiDriver::addPackage(kPackage);
  auto p = Director::openPanel<AnimDialog>(nullptr);
  EXPECT_EQ(journal().back(), "anim loaded");
  EXPECT_FLOAT_EQ(p->resNode->scaleX(), 0);
  float loadedAt = platform::Time::unscaledTime();
  ASSERT_TRUE(platform::Frame::runUntil([&] { return journal().back() == "anim openComplete"; }, 120));
  float took = platform::Time::unscaledTime() - loadedAt;
  // The tolerance is about two frames at 60 frames a second, since the end is noticed only between
  // frames.
  EXPECT_NEAR(took, 0.46f, 0.034f);
  EXPECT_FLOAT_EQ(p->resNode->scaleX(), 1);
  EXPECT_FLOAT_EQ(p->resNode->alpha(), 1);
  EXPECT_NEAR(p->panelMask->alpha(), 0.7f, 1e-5);

  // without animations it completes right after onLoaded
  journal().clear();
  Director::openPanel<PlainDialog>(nullptr);
  // The new screen takes the focus before it is created, so focus code must not rely on anything
  // onCreate prepares.
  EXPECT_EQ(journal(), (std::vector<std::string>{"anim blur", "plain focus", "plain onCreate", "plain loaded",
                                                 "plain openComplete"}));
}

TEST_F(PanelTest, AnimatedCloseSendsOneClosedMessageAbout02sLaterEvenWhenCalledTwice) {
  UiDriver::addPackage(kPackage);
  auto p = Director::openPanel<AnimDialog>(nullptr);
  runSeconds(0.5f);
  float start = platform::Time::unscaledTime();
  p->close(false);
  // The second call arrives while the close animation runs and must not start another close or
  // send another message.
  p->close(false);
  EXPECT_TRUE(closedAt.empty());
  runSeconds(0.4f);
  ASSERT_EQ(closedAt.size(), 1u);
  EXPECT_NEAR(closedAt[0] - start, 0.2f, 0.034f);
  EXPECT_TRUE(UiDriver::stack(1).empty());
  // Even an immediate close has no effect on a screen that is already closed; the count stays at
  // 1.
  p->close(true);
  EXPECT_EQ(closedAt.size(), 1u);

  auto q = Director::openPanel<AnimDialog>(nullptr);
  // No time has passed since the opening, so this cuts the opening animation short and sends the
  // message within the call.
  q->close(true);  // immediate
  EXPECT_EQ(closedAt.size(), 2u);
}

TEST_F(PanelTest, ClosingScreenAcceptsNoMoreClicks) {
  UiDriver::addPackage(kPackage);
  auto p = Director::openPanel<AnimDialog>(nullptr);
  runSeconds(0.5f);
  int clicks = 0;
  p->btn->onClick().add([&] {
    ++clicks;
    p->close(false);
  });
  // The position is taken once, before the close animation can move or scale the button, so both
  // taps hit the same spot.
  auto at = UiDriver::centerOf(p->btn);
  UiDriver::tap(at.x, at.y);
  UiDriver::tap(at.x, at.y);  // second tap of a double tap, while the close animation runs
  runSeconds(0.4f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(closedAt.size(), 1u);
}

class MaskCloser : public Dialog {
 public:
  MaskCloser() { bMaskClose = true; }
};

TEST_F(PanelTest, MaskClosingScreenClosesOnATapOutsideOrOnAnEmptyArea) {
  UiDriver::addPackage(kPackage);
  auto p = Director::openPanel<MaskCloser>(nullptr);
  // A tap on a child counts as a tap on the content, even though the button has no handler here.
  UiDriver::click(p->btn);  // on content: stays
  EXPECT_EQ(closedAt.size(), 0u);
  UiDriver::tap(20, 20);  // outside the content
  EXPECT_EQ(closedAt.size(), 1u);
  auto q = Director::openPanel<MaskCloser>(nullptr);
  // The content is centred at 512, 288. This point is 100 to the right, less than half its width
  // of 300, so it lies inside but hits no child.
  UiDriver::tap(512 + 100, 288 + 50);  // inside the content, where no child is
  EXPECT_EQ(closedAt.size(), 2u);
}

}  // namespace
