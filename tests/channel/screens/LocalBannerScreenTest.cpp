// The local native banner: opened by the first banner request and then shown and hidden, filled
// by "NATIVE_ADV_LOADED" of banner points, clicked only while shown, and its three ways to close.
#include "channel/screens/PanelLocalBanner.h"

#include <gtest/gtest.h>

#include "channel/ads/ComNativeAd.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/channel/screens/ChannelScreensFixture.h"

namespace {

using testing_support::UiDriver;

// filledBanner leaves the request and event lists empty, so a test starting from it counts only
// what it causes itself, while requestBanner leaves its own traffic in them. Both return null when
// the screen or its content does not come, so a test checks the pointer before using it. The
// pointer does not own the screen: after a close, look the banner up again instead of reading
// through it.
class LocalBannerScreen : public channel_test::ChannelScreensTest {
 protected:
  // A banner request as the screen base's banner hook makes it.
  PanelLocalBanner* requestBanner() {
    // The screen is not expected right after the dispatch; the frames below give it time to open
    // before it is looked up.
    mgrAdv::dispatchAdv("banner_a", std::nullopt, true, false);
    runFrames(10);
    return mgrAdv::findLocalBanner();
  }
  // A banner with the content of banner_a shown.
  PanelLocalBanner* filledBanner() {
    PanelLocalBanner* banner = requestBanner();
    if (!banner) return nullptr;
    nativeAnswer("banner_a");
    // The title changes only when the content reaches the screen, so waiting for it also covers
    // the picture request that comes first.
    if (!runUntil([banner] { return banner->advTitle->text() == "t"; })) return nullptr;
    sdk->requests.clear();
    events.clear();
    return banner;
  }
  // The screen may be on while its content root is missing or hidden, so all three are needed; the
  // null check has to come before visible().
  static bool contentShown(PanelLocalBanner* banner) {
    return banner->isShown() && banner->resTransform() && banner->resTransform()->visible();
  }
  void countLoaded() {
    // The pointer form of any_cast gives null instead of throwing on another payload type, which
    // is then noted as "?"; a missing point name is noted as "-".
    QFEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, &listener, [this](const std::any& p) {
      const auto* loaded = std::any_cast<NativeAdvLoadedData>(&p);
      events.push_back("NATIVE_ADV_LOADED " + (loaded ? loaded->userData.advName.value_or("-") : "?"));
    });
  }
};

TEST_F(LocalBannerScreen, ASecondRequestShowsTheSameScreen) {
  PanelLocalBanner* banner = requestBanner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->panelLayer, PANEL_LAYER::FUNCTION);
  EXPECT_EQ(banner->panelStyle, PANEL_STYLE::SPECIAL);
  EXPECT_EQ(banner->panelMask, nullptr);
  EXPECT_TRUE(logs.contains("打开原生banner..."));
  EXPECT_FALSE(contentShown(banner));  // empty until content arrives
  EXPECT_FALSE(banner->buttonFull->visible());

  // Closing the point only hides the screen, which is why the next request must give back the same
  // pointer, and why the layer's stack still holds one entry.
  mgrAdv::closeAdv("banner_a");  // hidden between banners
  EXPECT_FALSE(banner->visible());
  EXPECT_EQ(requestBanner(), banner);
  EXPECT_TRUE(banner->visible());
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::FUNCTION).size(), 1u);
  // It takes no taps beside its strip, so the screens below stay usable.
  EXPECT_EQ(platform::ui::GRoot::inst()->hitTest({100, 100}), platform::ui::GRoot::inst());
}

TEST_F(LocalBannerScreen, ContentOfItsPointIsShownWithTheCheckedPicture) {
  PanelLocalBanner* banner = filledBanner();
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(contentShown(banner));
  EXPECT_EQ(banner->advName, "banner_a");
  EXPECT_EQ(banner->advIcon->url(), server.url("/pic"));
  EXPECT_EQ(banner->advDesc->text(), "d");
  // Content without data empties it.
  answer("/c/openNativeAdvResult", {{"code", 1}, {"userData", userText("banner_a")}});
  // The answer still carries code 1, so it is the absent data and not a failure code that empties
  // the banner.
  ASSERT_TRUE(runUntil([&] { return !contentShown(banner); }));
  EXPECT_TRUE(logs.contains("PanelNativeBanner nativeData is nil"));
}

// One tap gives three requests in a fixed order: a native close with closeType 0, the ad's close,
// then a second native close with closeType 1. The noted counts tie the events to them: 1 at the
// first event and 3 at the second, so each request is already out when its event is heard.
TEST_F(LocalBannerScreen, CloseButtonClosesTheAdThenTheNativeAdAsClosedByThePlayer) {
  PanelLocalBanner* banner = filledBanner();
  ASSERT_NE(banner, nullptr);
  noteRequestsAtNativeClose();
  ASSERT_TRUE(tap(banner->button_close));
  EXPECT_EQ(mgrAdv::findLocalBanner(), nullptr);
  EXPECT_EQ(screenRequests(), (std::vector<std::string>{"/c/closeNativeAdv", "/c/closeAdv", "/c/closeNativeAdv"}));
  auto natives = sent("/c/closeNativeAdv");
  EXPECT_EQ(natives[0]["closeType"], 0);
  EXPECT_EQ(natives[1]["closeType"], 1);
  EXPECT_EQ(events, (std::vector<std::string>{"ADV_CLOSE_NATIVE banner_a", "requests so far 1",
                                              "ADV_CLOSE_NATIVE banner_a", "requests so far 3"}));
  // The next banner request opens a new one.
  EXPECT_NE(requestBanner(), nullptr);
}

TEST_F(LocalBannerScreen, ContentWithNoBannerOpenIsDropped) {
  countLoaded();
  nativeAnswer("banner_a");
  // Waiting for the picture request proves that the content got as far as its picture check;
  // without it the test could pass just because nothing had arrived yet. The 30 frames after it
  // leave time for a wrong opening or event to show up.
  ASSERT_TRUE(runUntil([this] { return server.requestCount("/pic") > 0; }));
  runFrames(30);
  EXPECT_EQ(mgrAdv::findLocalBanner(), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(LocalBannerScreen, AnEmbeddedPointsContentLeavesItAndItsCell) {
  PanelLocalBanner* banner = filledBanner();
  ASSERT_NE(banner, nullptr);
  // The cell is given bare pointers to these two, so they are declared before it and therefore
  // outlive it.
  auto node = std::make_shared<platform::ui::GComponent>();
  auto icon = std::make_shared<platform::ui::GLoader>();
  node->addChild(icon);
  ComNativeAd cell("cell", node.get(), icon.get(), nullptr, nullptr, nullptr, nullptr);
  nativeAnswer("cell", "cell title");
  ASSERT_TRUE(runUntil([&] { return node->visible(); }));
  // The cell's answer has its own title, "cell title", so a banner that took in content of other
  // points would show it here.
  EXPECT_EQ(banner->advName, "banner_a");
  EXPECT_EQ(banner->advTitle->text(), "t");

  // The banner's click and close act on its own point: the cell stays.
  sdk->requests.clear();
  ASSERT_TRUE(tap(banner->buttonPanel));
  ASSERT_EQ(sent("/c/clickNativeAdv").size(), 1u);
  // The id sent belongs to the banner's point even though the cell was filled last, so a click
  // follows the screen's own point and not the latest content.
  EXPECT_EQ(sent("/c/clickNativeAdv")[0]["advId"], "id_banner");
  banner->close(true);
  EXPECT_TRUE(node->visible());
  cell.close(false);
}

TEST_F(LocalBannerScreen, ClicksCountOnlyWhileShownAndASuccessfulClickClosesIt) {
  PanelLocalBanner* banner = requestBanner();
  ASSERT_NE(banner, nullptr);
  // The handler is called directly so that its own check is tested, whether or not the button
  // could be hit at this moment.
  banner->on_click_buttonPanel();  // nothing shown yet
  EXPECT_TRUE(sent("/c/clickNativeAdv").empty());
  nativeAnswer("banner_a");
  ASSERT_TRUE(runUntil([banner] { return banner->advTitle->text() == "t"; }));
  ASSERT_TRUE(tap(banner->buttonPanel));
  auto clicks = sent("/c/clickNativeAdv");
  ASSERT_EQ(clicks.size(), 1u);
  // The request was made with no param, which is written as a JSON null and not left out; bClick
  // turns true for the click.
  EXPECT_EQ(clicks[0]["userData"], R"({"advName":"banner_a","param":null,"bClick":true})");

  answer("/c/clickAdvResult", {{"code", 1}, {"userData", userText("plain")}});  // another point's
  runFrames(5);
  // A successful click on "plain" must leave the banner open, as the answer is matched by the
  // point name in its userData.
  ASSERT_EQ(mgrAdv::findLocalBanner(), banner);
  sdk->requests.clear();
  answer("/c/clickAdvResult", {{"code", 1}, {"userData", userText("banner_a")}});
  EXPECT_EQ(mgrAdv::findLocalBanner(), banner);  // 0.01 s later
  // Two frames at 60 a second are about 0.033 s, enough for the 0.01 s delay to run out.
  runFrames(2);
  EXPECT_EQ(mgrAdv::findLocalBanner(), nullptr);
  EXPECT_EQ(sent("/c/closeAdv").size(), 1u);
  EXPECT_EQ(sent("/c/closeNativeAdv").back()["closeType"], 0);
}

TEST_F(LocalBannerScreen, TheNativeBannerCloseMessageClosesOnlyTheScreenAndItsNativeAd) {
  PanelLocalBanner* banner = filledBanner();
  ASSERT_NE(banner, nullptr);
  // The event is dispatched at once, so the screen must be gone on the next line with no frame in
  // between. Unlike the close button, this way sends no "/c/closeAdv" and just one native close.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLOSE_NATIVE_BANNER);
  EXPECT_EQ(mgrAdv::findLocalBanner(), nullptr);
  EXPECT_EQ(screenRequests(), std::vector<std::string>{"/c/closeNativeAdv"});
  EXPECT_EQ(sent("/c/closeNativeAdv")[0]["closeType"], 0);
}

TEST_F(LocalBannerScreen, HidingEmptiesItAndAClosedBannerBeforeContentOnlyCloses) {
  PanelLocalBanner* banner = filledBanner();
  ASSERT_NE(banner, nullptr);
  mgrAdv::closeAdv("banner_a");
  EXPECT_FALSE(banner->visible());
  EXPECT_FALSE(banner->resTransform()->visible());
  // Hiding sends the native close before the ad's close, and only once, where the close button
  // sends a second one.
  EXPECT_EQ(screenRequests(), (std::vector<std::string>{"/c/closeNativeAdv", "/c/closeAdv"}));

  // A new screen that never got content closes without telling the SDK anything.
  banner->close(true);
  PanelLocalBanner* fresh = requestBanner();
  ASSERT_NE(fresh, nullptr);
  // Cleared after the request so that only what close() sends is left to check.
  sdk->requests.clear();
  fresh->close(true);
  EXPECT_EQ(mgrAdv::findLocalBanner(), nullptr);
  EXPECT_TRUE(screenRequests().empty());
}

}  // namespace
