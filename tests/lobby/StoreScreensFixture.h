// Fixture of the store, gift-code and star-map screen tests: the progression fixture (save record
// and SDK side faked, reward popups and the managers' statistics recorded, days on a fixed UTC
// clock), the shipped configuration with a per-test patch, the managers these screens read, the
// SDK facade on the fake SDK side, and the director's layers with the shipped UI packages and the
// composition's widget rows. Tips are recorded.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "channel/statistics/GameStatistics.h"
#include "framework/core/IEventListener.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/RegisterFui.h"
#include "framework/ui/ViewBase.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GRoot.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrTower.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrStore.h"
#include "tests/support/ProgressionFixture.h"
#include "tests/support/UiDriver.h"

namespace lobby_test {

class StoreScreensTest : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    Director::init();
    RegisterFui::registerClass(compose::widgetRows());
    ExportViewTool::playSound = [](const std::string&) {};
    ViewBase::packageLoader = [](const std::string& path, std::function<void(bool)> done) {
      std::string name = path.substr(path.rfind('/') + 1);
      platform::Frame::postToMainThread(
          [name, done] { done(testing_support::UiDriver::addShippedPackage(name) != nullptr); });
    };
    // Loaded by start-up before any screen opens.
    testing_support::UiDriver::addShippedPackage("icon");
    mgrStore::channel.openPay = [](const std::string& payCode, const std::string& goodsId) {
      mgrSdk::openPay(payCode, goodsId);
    };
    mgrSdk::addItem = [](const std::string& itemId, int count, int reason) {
      if (mItem::Inst) mItem::Inst->addItem(itemId, count, reason);
    };
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
  }
  void TearDown() override {
    QFEventDispatcher::RemoveEvent(&listener);
    ProgressionTest::TearDown();
  }

  // The shipped configuration with `patch` merged in (members set to null are removed), then the
  // managers these screens read, started in the game's order.
  void start(const platform::Json& patch = platform::Json::object()) {
    auto cfg = platform::codec::parseJson(testing_support::shippedCfgText());
    cfg.merge_patch(patch);
    SdkBridge::init();
    startManagers<mgrSdk, mItem, mGoal, mQuest, mgrRole, mgrHuodongSign, mgrStore>(platform::codec::dumpJson(cfg));
    mgrMap::init();
    mgrTower::init();
    tips.clear();
  }

  // Opens a screen and runs until it is built and its open animation is over.
  template <class T>
  std::shared_ptr<T> open(std::any context = {}) {
    auto panel = Director::openPanel<T>(std::move(context), nullptr);
    runFrames(60);
    return panel;
  }
  // A message from the SDK side, then one frame.
  void answer(const std::string& text) {
    sdk->sendToGame(text);
    runFrames(1);
  }
  static void moveClock(int64_t ms) { platform::LocalTime::setNowForTests(testing_support::kNowUnixMs + ms); }

  static int page(platform::ui::GComponent* com, int controller) {
    auto* c = com ? com->getControllerAt(controller) : nullptr;
    return c ? c->selectedIndex() : -1;
  }
  template <class Row>
  static Row* row(platform::ui::GComponent* list, int index) {
    return dynamic_cast<Row*>(list->getChildAt(index));
  }
  static std::string lang(const std::string& id) { return ObjExtentions::Lang(id); }
  // The statistics lists sent to the SDK, each joined by "-" (the last field is the guide flag).
  std::vector<std::string> sentStatistics(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : sdk->requestsOf("/c/postBulkstat")) {
      if (e["data"].empty() || e["data"][0] != kind) continue;
      std::string joined;
      for (const auto& v : e["data"]) joined += (joined.empty() ? "" : "-") + v.get<std::string>();
      out.push_back(joined);
    }
    return out;
  }
  static void click(platform::ui::GObject* obj) { ASSERT_TRUE(testing_support::UiDriver::click(obj)); }
  // Clicks, then runs past the click debounce.
  void press(platform::ui::GObject* obj) {
    ASSERT_NO_FATAL_FAILURE(click(obj));
    runFrames(30);
  }

  std::vector<std::string> tips;
  CommonLisener listener;
};

}  // namespace lobby_test
