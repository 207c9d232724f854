// The lobby screens bind through ExportViewTool: children found depth first by "cc_" name, the
// widget classes of the composition's rows, and button handlers with the node's debounce and the
// click sound.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/core/Time.h"
#include "tests/support/ScreensFixture.h"

using testing_support::UiDriver;

namespace {

// Opens the main menu and the notice and drives their buttons with simulated clicks. SetUp
// registers the widget rows before a screen is opened, because the class of a child is settled
// when its screen is built. Each accepted click leaves two traces that the tests compare: a line
// in the fixture's log and a name in sounds, filled through the replaced playSound hook. Time
// moves by clickAt where the debounce matters and by running frames elsewhere.
class LobbyButtons : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    RegisterFui::registerClass(compose::widgetRows());
    ExportViewTool::playSound = [this](const std::string& s) { sounds.push_back(s); };
  }
  template <class T>
  std::shared_ptr<T> open() {
    auto p = Director::openPanel<T>();
    runFrames(2);  // package load and build
    return p;
  }
  // Takes an absolute time: beginFrame wants a step, so the current time is subtracted first.
  // Calls must therefore use rising times.
  void clickAt(float t, platform::ui::GObject* o) {
    platform::Time::beginFrame(t - platform::Time::time());
    UiDriver::click(o);
  }
  std::vector<std::string> sounds;
};

TEST_F(LobbyButtons, MainMenuButtonsDebounceAndPlayTheClickSound) {
  auto menu = open<Panel_zhuejiemian>();
  ASSERT_TRUE(menu->isLoaded());
  ASSERT_NE(menu->buttonCollect, nullptr);
  menu->buttonCollect->clickDeltaTime = 0.5f;
  // With an interval of 0.5 the click at 10.0 counts and the one at 10.3 is dropped. The one at
  // 10.6 counts although it is only 0.3 after the dropped click, so the interval runs from the
  // last accepted click.
  clickAt(10.0f, menu->buttonCollect);
  clickAt(10.3f, menu->buttonCollect);  // inside the interval: dropped
  clickAt(10.6f, menu->buttonCollect);
  EXPECT_EQ(logs.count("---> on_click_buttonCollect"), 2);
  EXPECT_EQ(sounds, (std::vector<std::string>{"click", "click"}));

  // Only 0.4 after the last accepted click, but on another node, so the debounce of buttonCollect
  // does not hold it back.
  clickAt(11.0f, menu->buttonGongGao);
  runFrames(2);
  EXPECT_NE(Director::findPanel<Panel_gonggao>(), nullptr);
  EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(LobbyButtons, NoticeButtonsPlayTheClickSoundAndBackCloses) {
  auto notice = open<Panel_gonggao>();
  ASSERT_TRUE(notice->isLoaded());
  runSeconds(1);  // the open animation
  // Set after the notice was built and still heard below, so the default sound is looked up at the
  // click and not when the handler is bound.
  ExportViewTool::setDefaultClickSound("btn.ogg");
  UiDriver::click(notice->textCom);
  EXPECT_TRUE(logs.contains("---> on_click_textCom"));
  UiDriver::click(notice->buttonBack);
  EXPECT_TRUE(notice->isClosing());
  runSeconds(1);  // the close animation
  EXPECT_TRUE(notice->isDisposed());
  EXPECT_EQ(sounds, (std::vector<std::string>{"btn.ogg", "btn.ogg"}));
}

TEST_F(LobbyButtons, MainMenuBuildsTheWidgetClassesOfTheRowsWithTheirChildrenBound) {
  auto menu = open<Panel_zhuejiemian>();
  ASSERT_NE(menu->barTuPoShi, nullptr);
  EXPECT_NE(menu->barTuPoShi->spriteIcon, nullptr);
  EXPECT_NE(menu->barTuPoShi->textValue, nullptr);
  EXPECT_EQ(menu->barTuPoShi->itemId(), Panel_zhuejiemian::kSapphireItemId);
  EXPECT_NE(menu->buttonCdk, nullptr);
}

}  // namespace
