// Fixture of the developer screens that need no battle: the director's layers, the composition's
// widget rows and the shipped UI packages; screens opened as the Director opens them.
#pragma once

#include <memory>

#include "app/compose/Compose.h"
#include "framework/ui/Director.h"
#include "tests/support/ScreensFixture.h"
#include "tests/support/UiDriver.h"

class DevScreensTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    testing_support::setUpScreens(compose::widgetRows());
  }

  // The screen T, opened and given the frames its package load and build take.
  template <class T>
  std::shared_ptr<T> openBuilt() {
    Director::openPanel<T>();
    runFrames(3);
    return Director::findPanel<T>();
  }
  // Taps obj and lets the click's debounce pass.
  bool tap(platform::ui::GObject* obj) {
    const bool clicked = testing_support::UiDriver::click(obj);
    runFrames(30);
    return clicked;
  }
};
