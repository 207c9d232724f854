// What the lobby screen fixtures share: the progression fixture (save record and SDK side faked,
// reward popups and the managers' statistics recorded, days on a fixed UTC clock), the shipped
// configuration with a per-test patch, and the director's layers with the shipped UI packages and
// the composition's widget rows. Tips are recorded.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "channel/bridge/SdkBridge.h"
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
#include "progression/quest/mQuest.h"
#include "tests/support/ProgressionFixture.h"
#include "tests/support/UiDriver.h"

namespace lobby_test {

class LobbyUiTest : public testing_support::ProgressionTest {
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
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
  }
  void TearDown() override {
    QFEventDispatcher::RemoveEvent(&listener);
    ProgressionTest::TearDown();
  }

  // The shipped configuration with `patch` merged in (members set to null are removed), then the
  // managers, started in the order given (the game's).
  template <class... Managers>
  void startWith(const platform::Json& patch) {
    auto cfg = platform::codec::parseJson(testing_support::shippedCfgText());
    cfg.merge_patch(patch);
    SdkBridge::init();
    startManagers<Managers...>(platform::codec::dumpJson(cfg));
  }

  // Opens a screen and runs until it is built and its open animation is over.
  template <class T>
  std::shared_ptr<T> open(std::any context = {}) {
    auto panel = Director::openPanel<T>(std::move(context), nullptr);
    runFrames(60);
    return panel;
  }
  // Quest records as the save record holds them (before start).
  void storeQuests(const std::map<std::string, QUEST_STATE>& states) {
    std::map<std::string, QuestRecordItem> records;
    for (const auto& [id, state] : states) records[id] = QuestRecordItem{state, true};
    store({{mQuest::kSaveKey, platform::codec::dumpJson(platform::Json(records))}});
  }

  // Times the common event (id, param1, param2) was sent (no guide running).
  static int commonEvents(const std::string& id, const std::string& p1, const std::string& p2) {
    auto it = GameStatistics::test_data.find("commonEvent-" + id + "-" + p1 + "-" + p2 + "-0");
    return it == GameStatistics::test_data.end() ? 0 : it->second;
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
  static void click(platform::ui::GObject* obj) { ASSERT_TRUE(testing_support::UiDriver::click(obj)); }

  std::vector<std::string> tips;
  CommonLisener listener;
};

}  // namespace lobby_test
