#include "channel/ads/ComNativeAd.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/web/QFWebRequest.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"
#include "tests/channel/ads/AdFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UiDriver.h"

using namespace platform::ui;
using platform::Json;
using testing_support::runFramesUntil;
using testing_support::UiDriver;

namespace {

// A card's ad slot: the node with its picture loader, title, description and click area.
class NativeAdCell : public ad_test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    server.serve("/wide", testing_support::makePng(8, 16), "image/png");
    server.serve("/Pic", testing_support::makePng(8, 16), "image/png");
    server.serve("/dot", testing_support::makePng(8, 8), "image/png");
    ASSERT_TRUE(server.start());
    QFWebRequest::Init();
    ASSERT_TRUE(UiDriver::addShippedPackage("base"));  // holds the white dot
    ASSERT_TRUE(UiDriver::addShippedPackage("channel"));  // holds the demo network's picture
    mgrAdv::hotfixVex();

    node = std::make_shared<GComponent>();
    icon = std::make_shared<GLoader>();
    title = std::make_shared<GTextField>();
    desc = std::make_shared<GTextField>();
    button = std::make_shared<GComponent>();
    for (const auto& child : std::vector<std::shared_ptr<GObject>>{icon, title, desc, button}) node->addChild(child);
  }

  std::unique_ptr<ComNativeAd> bind(const std::string& point = "cell") {
    return std::make_unique<ComNativeAd>(point, node.get(), icon.get(), title.get(), desc.get(), button.get(), nullptr);
  }
  // The SDK's native answer for a point, with a picture at `path` of the server.
  // An address that does not start with "/" is sent as it stands.
  void nativeAnswer(const std::string& point, const std::string& path) {
    const std::string url = path.rfind('/', 0) == 0 ? server.url(path) : path;
    answer("/c/openNativeAdvResult", {{"code", 1},
                                      {"userData", userText(point)},
                                      {"nativeData", {{"url", url}, {"desc", "d"}, {"title", "t"}}}});
  }
  bool waitShown() {
    return runFramesUntil([this] { return node->visible(); });
  }
  // Runs frames until the download of the picture at `path` has ended and everyone waiting for
  // it has been answered, however long the machine takes.
  bool waitDownloaded(const std::string& path) {
    return runFramesUntil([&] { return QFWebRequest::texture2dCallbacks.count(server.url(path)) == 0; });
  }
  void click() { button->dispatchSimple(kEventClick); }

  testing_support::LoopbackServer server;
  std::shared_ptr<GComponent> node, button;
  std::shared_ptr<GLoader> icon;
  std::shared_ptr<GTextField> title, desc;
};

TEST_F(NativeAdCell, StaysHiddenUntilItsPointsContentArrives) {
  auto cell = bind();
  EXPECT_FALSE(node->visible());
  EXPECT_TRUE(logs.contains("打开原生嵌入式...cell"));
  auto opens = sent("/c/openAdv");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0]["advId"], "id_cell");

  // Another point's content, with a picture of its own: a picture already downloaded would be
  // handed over at once and show the cell inside the answer.
  nativeAnswer("plain", "/Pic");
  ASSERT_TRUE(waitDownloaded("/Pic"));
  EXPECT_FALSE(node->visible());

  nativeAnswer("cell", "/wide");
  EXPECT_FALSE(node->visible());  // the picture is checked first
  ASSERT_TRUE(waitShown());
  EXPECT_EQ(icon->url(), server.url("/wide"));
  EXPECT_EQ(title->text(), "t");
  EXPECT_EQ(desc->text(), "d");
  EXPECT_TRUE(logs.contains("ComNativeAd fill native icon"));
}

TEST_F(NativeAdCell, PictureAddressesAreCheckedBeforeTheCellShowsThem) {
  struct Case {
    const char* sent;
    std::string shown;  // "" for the server's address of `sent` without its ending
  } cases[] = {
      {"/wide.SHORT.WEBP", "/wide"},       // the ending in any case is cut
      {"/Pic.Short.Webp", "/Pic"},          // the rest keeps its case
      {"/wide", "/wide"},                   // 8 x 16 is a real picture
      {"/dot", mgrAdv::kWhiteDot},          // 8 x 8 is the SDK's placeholder
      {"/missing", mgrAdv::kWhiteDot},      // a failed download
      // A picture of the game's packages is shown without a download; anything else that is
      // no web address is never fetched.
      {"ui://channel/demo_ad_icon", "ui://channel/demo_ad_icon"},
      {"ui://channel/no_such_picture", mgrAdv::kWhiteDot},
      {"ui://channel/ChannelButton", mgrAdv::kWhiteDot},  // a component, no picture
      {"file:///etc/hosts", mgrAdv::kWhiteDot},
      {"../../secret.png", mgrAdv::kWhiteDot},
  };
  for (const auto& c : cases) {
    node->setVisible(true);
    auto cell = bind();
    nativeAnswer("cell", c.sent);
    ASSERT_TRUE(waitShown()) << c.sent;
    std::string expected = c.shown.rfind("ui://", 0) == 0 ? c.shown : server.url(c.shown);
    EXPECT_EQ(icon->url(), expected) << c.sent;
    if (c.shown.rfind("ui://", 0) == 0) {
      EXPECT_FALSE(icon->loadFailed()) << c.sent;
    }
    cell->close(false);
  }
}

TEST_F(NativeAdCell, AFailedOrEmptyAnswerLeavesItHidden) {
  auto cell = bind();
  answer("/c/openNativeAdvResult", {{"code", 0}, {"userData", userText("cell")}, {"msg", "no fill"}});
  answer("/c/openNativeAdvResult", {{"code", 1}, {"userData", userText("missing")}});
  answer("/c/openNativeAdvResult", {{"code", 1}, {"userData", userText("cell")}});  // no content
  runFrames(30);
  EXPECT_FALSE(node->visible());
  EXPECT_TRUE(logs.contains("打开原生广告失败:no fill"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mgrAdv.openNativeAdvResult userData数据异常"));
  EXPECT_TRUE(logs.contains("ComNativeAd nativeData is nil"));
}

TEST_F(NativeAdCell, AClickOnShownContentIsReportedAsClicked) {
  auto cell = bind();
  click();
  EXPECT_TRUE(sent("/c/clickNativeAdv").empty());  // nothing shown yet
  nativeAnswer("cell", "/wide");
  ASSERT_TRUE(waitShown());
  click();
  auto clicks = sent("/c/clickNativeAdv");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (Json{{"advId", "id_cell"},
                             {"userData", R"({"advName":"cell","param":null,"bClick":true})"},
                             {"tag", "t_cell"}}));
  // The SDK's click answer leaves an embedded cell shown.
  answer("/c/clickAdvResult", {{"code", 1}, {"userData", userText("cell")}});
  EXPECT_TRUE(node->visible());
}

TEST_F(NativeAdCell, ClosingByThePlayerClosesTheAdThenTheNativeAdThenTellsTheLists) {
  auto cell = bind();
  nativeAnswer("cell", "/wide");
  ASSERT_TRUE(waitShown());
  sdk->requests.clear();
  noteRequestsAtNativeClose();
  cell->close(true);
  EXPECT_FALSE(node->visible());
  EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/c/closeAdv", "/c/closeNativeAdv"}));
  EXPECT_EQ(sent("/c/closeNativeAdv")[0]["closeType"], 1);
  EXPECT_EQ(events, (std::vector<std::string>{"ADV_CLOSE_NATIVE cell", "requests so far 2"}));

  // A closed cell hears nothing more and closes once.
  EXPECT_FALSE(cell->isListenerValid());
  nativeAnswer("cell", "/wide");
  runFrames(30);
  EXPECT_FALSE(node->visible());
  cell->close(true);
  EXPECT_EQ(sdk->requests.size(), 2u);
}

TEST_F(NativeAdCell, TheListsCloseMessageHidesOnlyItsOwnPoint) {
  auto cell = bind();
  nativeAnswer("cell", "/wide");
  ASSERT_TRUE(waitShown());
  mgrAdv::closeNativeAdv("plain", false);
  EXPECT_TRUE(node->visible());
  mgrAdv::closeNativeAdv("cell", false);
  EXPECT_FALSE(node->visible());
  EXPECT_TRUE(cell->isListenerValid());  // hidden, not closed
}

TEST_F(NativeAdCell, ACellWhoseNodeIsDisposedStopsListeningButStillClosesItsAd) {
  auto cell = bind();
  node->dispose();
  EXPECT_FALSE(cell->isListenerValid());
  nativeAnswer("cell", "/wide");
  ASSERT_TRUE(waitDownloaded("/wide"));  // delivered to no one
  sdk->requests.clear();
  cell->close(false);
  EXPECT_EQ(sent("/c/closeAdv").size(), 1u);
  ASSERT_EQ(sent("/c/closeNativeAdv").size(), 1u);
  EXPECT_EQ(sent("/c/closeNativeAdv")[0]["closeType"], 0);
}

TEST_F(NativeAdCell, AClickAfterTheCellIsGoneDoesNothing) {
  auto cell = bind();
  nativeAnswer("cell", "/wide");
  ASSERT_TRUE(waitShown());
  cell.reset();
  click();
  EXPECT_TRUE(sent("/c/clickNativeAdv").empty());
}

}  // namespace
