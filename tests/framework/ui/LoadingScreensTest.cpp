/*
 * Feeds the loading screens the events a loader would send, progress values and a load-end id, and
 * checks the bar, the texts and the moment of closing. A screen is opened with the id of its load
 * and reacts to the load end that carries the same id. Some screens need more before they close: a
 * tap when there is a licence, or the end of a fade. Channel information has to be set before the
 * screen is opened, and frames are stepped by hand because bar and fades move with time.
 */
#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "channel/facade/mgrSdk.h"
#include "framework/core/MSG.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelLoading.h"
#include "framework/ui/PanelWait.h"
#include "platform/core/Time.h"
#include "platform/ui/Controller.h"
#include "tests/support/ScreensFixture.h"

using testing_support::UiDriver;

namespace {

class LoadingTest : public ScreensTest {
 protected:
  // The screens read the channel's information through the composition's seams.
  void SetUp() override {
    ScreensTest::SetUp();
    compose::installSeams();
  }
  template <class T>
  std::shared_ptr<T> open(int id) {
    auto p = Director::openPanel<T>(std::any(id), nullptr);
    runFrames(1);  // package load and build
    return p;
  }
  // DispatchEventImm runs the listeners before it returns, so a test can check the screen on the
  // next line.
  static void progress(float p) { QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, p); }
  static void loadEnd(int id) { QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, id); }
  void TearDown() override {
    // The channel information is static and would otherwise reach the next test, where a licence
    // would keep a first loading screen open.
    mgrSdk::baseChannelInfo.reset();
    ScreensTest::TearDown();
  }
};

TEST_F(LoadingTest, BarClimbsOnePercentAFrameAndItsTargetNeverDrops) {
  auto p = open<PanelLoading>(7);
  ASSERT_TRUE(p->isLoaded());
  EXPECT_FLOAT_EQ(p->destPercent, 0.1f);
  runFrames(20);
  EXPECT_NEAR(p->curPercent, 0.1f, 1e-5);  // towards 10 % before any progress arrives
  progress(0.7f);
  // The lower value is ignored; the target stays at the highest progress seen.
  progress(0.5f);
  EXPECT_FLOAT_EQ(p->destPercent, 0.7f);
  runFrames(30);
  // 30 frames at 1 % each lift the bar from 0.1 to 0.4. The tolerance allows for one frame more or
  // less.
  EXPECT_NEAR(p->curPercent, 0.4f, 0.011f);
  // 30 frames would cover the remaining 0.3; the extra ones show that the bar stops at its target.
  runFrames(40);
  EXPECT_FLOAT_EQ(p->curPercent, 0.7f);
  EXPECT_EQ(p->labelProgress->text(), "70%");
}

TEST_F(LoadingTest, LabelTruncatesTheShownFraction) {
  auto p = open<PanelLoading>(7);
  p->curPercent = 0.999f;
  p->updateProgress();
  // 0.999 is 99.9 %, which the label cuts to 99, so "100%" does not appear before the bar is full.
  // The bar itself keeps the fraction.
  EXPECT_EQ(p->labelProgress->text(), "99%");
  EXPECT_NEAR(p->progressBardLoading->value(), 99.9, 1e-3);
}

TEST_F(LoadingTest, OnlyItsOwnLoadEndFillsTheBarAndClosesIt) {
  watch(PanelLoading::WAIT_LOADING_CLOSE);
  auto p = open<PanelLoading>(7);
  loadEnd(8);
  EXPECT_FALSE(p->isDisposed());
  EXPECT_EQ(seenCount(PanelLoading::WAIT_LOADING_CLOSE), 0);
  loadEnd(7);
  // Its own load end sets the bar to full at once, without the climb of 1 % a frame.
  EXPECT_FLOAT_EQ(p->curPercent, 1.0f);
  EXPECT_TRUE(p->isDisposed());  // its children are gone with it
  EXPECT_EQ(seenCount(PanelLoading::WAIT_LOADING_CLOSE), 1);
}

TEST_F(LoadingTest, LogoPageFollowsTheGameNameAndTheAgeTipTheSwitch) {
  struct Case {
    const char* name;
    int page;
  };
  // The last case shows the fallback: a name that is not known selects page 0, the same page as
  // the first name.
  for (Case c : {Case{"洞窟新生版", 0}, Case{"Lantern Siege:Nightfall", 1}, Case{"突围演练场", 2}, Case{"other", 0}}) {
    mgrSdk::baseChannelInfo = SdkStruct::R_getBaseChannelInfoResult{};
    mgrSdk::baseChannelInfo->gameName = c.name;
    auto p = open<PanelLoading>(1);
    EXPECT_EQ(p->resNode->getController("logo")->selectedIndex(), c.page) << c.name;
    p->close(true);
  }
  auto p = open<PanelLoading>(1);
  EXPECT_FALSE(p->buttonAgeTip->visible());
  db::vex_db::open_age_tip = 1;
  // Changing the value alone does not refresh an open screen; the message makes it read the switch
  // again.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VEX_CHANGED);
  EXPECT_TRUE(p->buttonAgeTip->visible());
  // The switch is static, so it is put back for the tests that follow.
  db::vex_db::open_age_tip = 0;
}

TEST_F(LoadingTest, FirstLoadingWithALicenceWaitsForATap) {
  watch(PanelLoading::WAIT_LOADING_CLOSE);
  mgrSdk::baseChannelInfo = SdkStruct::R_getBaseChannelInfoResult{};
  mgrSdk::baseChannelInfo->licenceInfo = "Licence 123";
  auto p = open<PanelLoadingFirst>(3);
  loadEnd(3);
  EXPECT_FALSE(p->isDisposed());
  EXPECT_EQ(p->labelProgress->text(), "100%");
  EXPECT_TRUE(p->textLicenceInfo->isShown());
  EXPECT_EQ(p->textLicenceInfo->text(), "Licence 123");
  EXPECT_TRUE(p->labelClickTip->isShown());
  // The position belongs to no particular button: a tap there is enough once the load has ended.
  UiDriver::tap(500, 300);
  EXPECT_TRUE(p->isDisposed());
  EXPECT_EQ(seenCount(PanelLoading::WAIT_LOADING_CLOSE), 1);

  mgrSdk::baseChannelInfo.reset();
  auto q = open<PanelLoadingFirst>(4);
  loadEnd(4);
  EXPECT_TRUE(q->isDisposed());
  // The watch spans both screens, so the second close brings the count to 2.
  EXPECT_EQ(seenCount(PanelLoading::WAIT_LOADING_CLOSE), 2);
}

TEST_F(LoadingTest, WaitScreenAnswersLateAndClosesAfterFadeAndSceneEnd) {
  bool built = false;
  float builtAt = -1;
  auto w = Director::openPanel<PanelWait>(std::any(5), [&](bool r) {
    built = r;
    builtAt = platform::Time::unscaledTime();
  });
  float start = platform::Time::unscaledTime();
  runSeconds(0.2f);
  EXPECT_FALSE(built);
  runSeconds(0.2f);
  EXPECT_TRUE(built);
  // The answer is expected one frame after 0.3 s, about 0.317 s at 60 frames a second, give or
  // take 0.04.
  EXPECT_NEAR(builtAt - start, 0.3f + 1.0f / 60, 0.04f);
  EXPECT_TRUE(w->bAnimPlayEnd);
  // The end of the opening animation is not enough; the screen also waits for the load end with
  // its own id, 5.
  EXPECT_FALSE(w->tryCloseLoadingPanel());
  loadEnd(6);  // another scene
  EXPECT_FALSE(w->bSceneLoadEnded);
  loadEnd(5);
  EXPECT_TRUE(w->bSceneLoadEnded);
  // Half-way through the closing fade the image is partly transparent but the screen still exists;
  // the next 0.2 s finish it.
  runSeconds(0.2f);
  EXPECT_FALSE(w->isDisposed());
  EXPECT_LT(w->imageLoading->alpha(), 1.0f);
  runSeconds(0.2f);
  EXPECT_TRUE(w->isDisposed());
}

TEST_F(LoadingTest, WaitIndicatorIgnoresSceneLoadEnds) {
  Director::showWait("load_res");
  runSeconds(0.5f);
  auto* w = dynamic_cast<PanelWait*>(Director::findPanel<PanelWait>().get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->panelLayer, PANEL_LAYER::TOP);
  // Opened by showWait, the screen belongs to no scene load, so this event must not close it;
  // removing the wait reason does.
  loadEnd(0);
  runSeconds(1);
  EXPECT_FALSE(w->isDisposed());
  Director::hideWait("load_res");
  EXPECT_FALSE(Director::findPanel<PanelWait>());
}

}  // namespace
