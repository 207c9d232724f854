// The local native interstitial: opened by an interstitial point's native answer, one at a time,
// its click areas by native_insert_mode, clicked only while filled, closed without a word to the
// SDK.
#include "channel/screens/PanelLocalInterstitial.h"

#include <gtest/gtest.h>

#include "channel/screens/PanelLocalBanner.h"
#include "framework/data/vex_db.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/channel/screens/ChannelScreensFixture.h"

namespace {

using testing_support::UiDriver;

// The helpers return shared pointers, so a test can still ask a screen whether it is closing or
// disposed after the Director no longer finds it.
class LocalInterstitialScreen : public channel_test::ChannelScreensTest {
 protected:
  static std::shared_ptr<PanelLocalInterstitial> find() { return Director::findPanel<PanelLocalInterstitial>(); }
  // Answers the point's native request and waits until its screen is open and built.
  std::shared_ptr<PanelLocalInterstitial> answered(const std::string& point = "inst_a", bool withContent = true) {
    // Without content the answer still has code 1 and the point's userData, so the screen opens
    // but stays in its Empty state.
    if (withContent)
      nativeAnswer(point);
    else
      answer("/c/openNativeAdvResult", {{"code", 1}, {"userData", userText(point)}});
    // The screen is looked up anew on each try, since it may be missing at first and then be found
    // before it is built.
    if (!runUntil([] { return find() && find()->isLoaded(); })) return nullptr;
    runFrames(30);  // the open animation
    return find();
  }
};

TEST_F(LocalInterstitialScreen, TheInsertModeChoosesTheClickAreas) {
  struct Case {
    int mode;
    // Modes 2 and 4 show the small area and mode 3 the full one; 1 and 7 show neither, and in
    // those btnClick is still there to take the click. buttonPanel stays hidden in all five.
    bool full, small;
  } cases[] = {{1, false, false}, {2, false, true}, {3, true, false}, {4, false, true}, {7, false, false}};
  for (const auto& c : cases) {
    db::vex_db::native_insert_mode = c.mode;
    auto screen = answered();
    ASSERT_NE(screen, nullptr) << c.mode;
    EXPECT_EQ(screen->state, PanelLocalInterstitial::PanelState::Fill) << c.mode;
    EXPECT_EQ(screen->buttonFull->visible(), c.full) << c.mode;
    EXPECT_EQ(screen->buttonPanelSmall->visible(), c.small) << c.mode;
    EXPECT_FALSE(screen->buttonPanel->visible()) << c.mode;
    EXPECT_TRUE(screen->btnClick->visible()) << c.mode;
    EXPECT_TRUE(screen->button_close->visible()) << c.mode;
    // Each round needs a new screen: an answer that finds one open keeps the old content, so the
    // next mode would not be tried on a fresh opening.
    screen->close(true);
    runFrames(2);
  }
}

TEST_F(LocalInterstitialScreen, FilledWithItsContentOnItsLayer) {
  auto screen = answered();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->panelLayer, PANEL_LAYER::FUNCTION);
  EXPECT_EQ(screen->panelStyle, PANEL_STYLE::SPECIAL);
  // This screen has a mask behind it, which the banner on the same layer and with the same style
  // does not.
  EXPECT_NE(screen->panelMask, nullptr);
  EXPECT_EQ(screen->advName, "inst_a");
  EXPECT_EQ(screen->advTitle->text(), "t");
  EXPECT_EQ(screen->advIcon->url(), server.url("/pic"));
  EXPECT_TRUE(logs.contains("打开原生插屏广告..."));
  EXPECT_TRUE(logs.contains("PanelNativeAdv fill native icon"));
}

TEST_F(LocalInterstitialScreen, ASecondAnswerKeepsTheContentAndBringsItToTheTop) {
  auto screen = answered();
  ASSERT_NE(screen, nullptr);
  mgrAdv::dispatchAdv("banner_a", std::nullopt, true, false);  // a banner above it on the layer
  runFrames(10);
  // The banner has to be on top first, or the wait below would be met without the interstitial
  // having moved.
  ASSERT_EQ(UiDriver::stack(PANEL_LAYER::FUNCTION).back(), PanelLocalBanner::URL);

  nativeAnswer("inst_b", "second");
  ASSERT_TRUE(runUntil([] { return UiDriver::stack(PANEL_LAYER::FUNCTION).back() == PanelLocalInterstitial::URL; }));
  // The same object with two entries on the layer means the second answer moved the open screen up
  // and opened no other; its title "second" and its point inst_b are dropped.
  EXPECT_EQ(find(), screen);
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::FUNCTION).size(), 2u);
  EXPECT_EQ(screen->advTitle->text(), "t");
  EXPECT_EQ(screen->advName, "inst_a");
}

TEST_F(LocalInterstitialScreen, ATapWhileEmptySendsNothingAndOneWhileFilledIsReported) {
  auto screen = answered("inst_a", false);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->state, PanelLocalInterstitial::PanelState::Empty);
  EXPECT_FALSE(screen->advIcon->visible());
  EXPECT_TRUE(logs.contains("插屏PanelNativeAdv nativeData is nil"));
  EXPECT_TRUE(logs.contains("PanelNativeAdv fill native empty"));
  sdk->requests.clear();
  ASSERT_TRUE(tap(screen->btnClick));
  // The full area's handler is called directly, so both click paths are shown to send nothing
  // while the state is Empty.
  screen->on_click_buttonFull();
  EXPECT_TRUE(screenRequests().empty());

  // Its own point's content replaces what it shows; another point's is not for it.
  NativeAdvLoadedData other{mgrAdv::NativeData{"u", "d", "other", ""}, AdvUserData{"inst_b", std::nullopt, false}};
  // Sent as an immediate event, so the state can be checked without running frames.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, other);
  EXPECT_EQ(screen->state, PanelLocalInterstitial::PanelState::Empty);
  // The param "p" is new here: finding it in the click's userData below shows that the screen took
  // over the user data that came with the content, not just its texts.
  NativeAdvLoadedData own{mgrAdv::NativeData{"u", "d", "own", ""}, AdvUserData{"inst_a", "p", false}};
  QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, own);
  EXPECT_EQ(screen->state, PanelLocalInterstitial::PanelState::Fill);
  EXPECT_EQ(screen->advTitle->text(), "own");

  ASSERT_TRUE(tap(screen->btnClick));
  auto clicks = sent("/c/clickNativeAdv");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0]["advId"], "id_inst_a");
  EXPECT_EQ(clicks[0]["userData"], R"({"advName":"inst_a","param":"p","bClick":true})");
}

TEST_F(LocalInterstitialScreen, ASuccessfulClickClosesItAndClosingSendsNothing) {
  auto screen = answered();
  ASSERT_NE(screen, nullptr);
  answer("/c/clickAdvResult", {{"code", 1}, {"userData", userText("inst_b")}});
  // Half a second of frames is far beyond the 0.05 s close delay, so a wrongly matched answer
  // would have closed the screen by now.
  runFrames(30);
  EXPECT_FALSE(screen->isClosing());
  sdk->requests.clear();
  answer("/c/clickAdvResult", {{"code", 1}, {"userData", userText("inst_a")}});
  EXPECT_FALSE(screen->isClosing());  // 0.05 s later
  // Four frames are about 0.067 s, just past the 0.05 s delay. The screen is then closing but not
  // yet disposed; the 30 frames further down let it finish.
  runFrames(4);
  EXPECT_TRUE(screen->isClosing());
  runFrames(30);
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_EQ(find(), nullptr);

  // The first screen is gone by now, so this answer opens a new one, this time closed by its
  // button.
  auto again = answered();
  ASSERT_NE(again, nullptr);
  sdk->requests.clear();
  ASSERT_TRUE(tap(again->button_close));
  runFrames(30);
  EXPECT_TRUE(again->isDisposed());
  // The list is empty even though the ad was filled, while a filled banner tells the SDK about its
  // close.
  EXPECT_EQ(screenRequests(), std::vector<std::string>{});
}

}  // namespace
