// Fixture of the screen tests: the director's layers, the shipped UI packages loaded on
// demand from the source tree, the framework wiring of start-up, and a recorder of bus messages.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/RegisterFui.h"
#include "framework/ui/ViewBase.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

namespace testing_support {
// The design size, the director's layers, the widget rows, silent clicks and the shipped UI
// packages loaded on demand (a frame later, as the resource loader answers).
inline void setUpScreens(const std::vector<RegisterFui::Row>& rows = {}) {
  platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
  Director::init();
  RegisterFui::registerClass(rows);
  ExportViewTool::playSound = [](const std::string&) {};
  ViewBase::packageLoader = [](const std::string& path, std::function<void(bool)> done) {
    std::string name = path.substr(path.rfind('/') + 1);
    platform::Frame::postToMainThread([name, done] { done(UiDriver::addShippedPackage(name) != nullptr); });
  };
}
}  // namespace testing_support

class ScreensTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    testing_support::setUpScreens();
  }
  void TearDown() override {
    QFEventDispatcher::RemoveEvent(&listener);
    GameTest::TearDown();
  }
  // Counts the messages of `id` from now on.
  void watch(std::string_view id) {
    QFEventDispatcher::RegisterEvent(id, &listener, [this, name = std::string(id)](const std::any&) { seen.push_back(name); });
  }
  int seenCount(const std::string& id) const {
    int n = 0;
    for (auto& s : seen) n += s == id;
    return n;
  }
  std::vector<std::string> seen;
  CommonLisener listener;
};
