// Fixture of the channel screen tests: the ad fixture's fake SDK side, ad points and recorded
// messages, plus the director's layers, the shipped UI packages loaded on demand from the source
// tree, the game's widget classes, the SDK facade's answers, items "2" and "15", and a loopback
// server for pictures.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "channel/facade/mgrSdk.h"
#include "channel/web/QFWebRequest.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/CfgLoader.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/RegisterFui.h"
#include "framework/ui/ViewBase.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"
#include "tests/channel/ads/AdFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UiDriver.h"

namespace channel_test {

// The director's layers, the game's widget classes and the shipped packages loaded on demand.
inline void setUpScreens() {
  platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
  Director::init();
  RegisterFui::registerClass(compose::widgetRows());
  ExportViewTool::playSound = [](const std::string&) {};
  ViewBase::packageLoader = [](const std::string& path, std::function<void(bool)> done) {
    std::string name = path.substr(path.rfind('/') + 1);
    platform::Frame::postToMainThread(
        [name, done] { done(testing_support::UiDriver::addShippedPackage(name) != nullptr); });
  };
}

class ChannelScreensTest : public ad_test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    auto cfg = platform::codec::parseJson(ad_test::kAdCfg);
    cfg["item_db"] = {{"2", {{"id", "2"}, {"type", 1}}}, {"15", {{"id", "15"}, {"type", 1}}}};
    ASSERT_TRUE(CfgLoader::loadText(platform::codec::dumpJson(cfg)));
    mgrAdv::hotfixVex();
    main->addComponent<mgrSdk>();  // the facade's answers

    setUpScreens();
    ASSERT_TRUE(testing_support::UiDriver::addShippedPackage("base"));  // the white dot
    server.serve("/pic", testing_support::makePng(8, 16), "image/png");
    ASSERT_TRUE(server.start());
    QFWebRequest::Init();
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_PANEL_CLOSED, &listener, [this](const std::any&) { ++closedScreens; });
  }
  void TearDown() override {
    QFEventDispatcher::RemoveEvent(&listener);
    server.stop();
    AdTest::TearDown();
  }

  // Opens a screen and runs past its package load, build and open animation.
  template <class T>
  std::shared_ptr<T> open(std::any context = {}) {
    auto screen = Director::openPanel<T>(std::move(context), nullptr);
    runFrames(40);
    return screen;
  }
  // The SDK's native answer for a point, with the server's 8 x 16 picture.
  void nativeAnswer(const std::string& point, const std::string& title = "t") {
    answer("/c/openNativeAdvResult", {{"code", 1},
                                      {"userData", userText(point)},
                                      {"nativeData", {{"url", server.url("/pic")}, {"desc", "d"}, {"title", title}}}});
  }
  // Runs frames until the picture check of a native answer has ended (it waits for a download).
  bool runUntil(const std::function<bool()>& pred) { return testing_support::runFramesUntil(pred); }
  // Taps the object (false when it is not shown) and runs past its click debounce.
  bool tap(platform::ui::GObject* obj) {
    bool shown = testing_support::UiDriver::click(obj);
    runFrames(2);
    return shown;
  }

  // The commands sent so far but the save's cloud upload, which the record's own save timer
  // may send on any frame.
  std::vector<std::string> screenRequests() const {
    std::vector<std::string> out;
    for (auto& path : sentPaths())
      if (path != "/c/setUserCloudStorage") out.push_back(path);
    return out;
  }

  testing_support::LoopbackServer server;
  int closedScreens = 0;
};

}  // namespace channel_test
