// The previewers and editors nobody opens: each builds with every child bound, its buttons only
// log and it stays open; the Debug ones on the top layer, the Editor ones plain screens. The test
// screen of the package "main" and its two test widgets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/widgets/CustomEditorWidgets.h"
#include "devtools/inactive/InactivePanels.h"
#include "devtools/inactive/LogOnlyButtons.h"
#include "devtools/testing/CustomListItemTest.h"
#include "devtools/testing/CustomSkillItemBuyTest.h"
#include "devtools/testing/Panel_test.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "tests/devtools/DevScreensFixture.h"

namespace {

using testing_support::UiDriver;

// Opens the idle developer panels through the Director and checks that they load, sit on the
// expected layer and answer a tap with a log line only. The package "main" test screen is the
// exception, as its buttons switch a page and go back. Two derived fixtures split off the tests of
// that screen and of its widgets, and the widget fixture adds class registrations to the set-up.
// Taps go through tap(), which also waits out the click's debounce, so a second tap on the same
// button counts.
class DevInactivePanels : public DevScreensTest {
 protected:
  // The panel together with its URL, which the checks print so that a failure inside a loop names
  // the panel.
  struct Opened {
    std::string name;
    std::shared_ptr<PanelBase> panel;
  };
  // Loads T completely before returning. The calls inside a braced list run from left to right, so
  // the panels open one after the other in the written order.
  template <class T>
  Opened open() {
    return {T::URL, openBuilt<T>()};
  }
};

// The panels are left open together on purpose, 6 on the top layer and 7 on the UI layer, so the
// stack sizes at the end can be compared with the two lists.
TEST_F(DevInactivePanels, AllThirteenBuildWithEveryChildOnTheirLayer) {
  const std::vector<Opened> debug = {open<DebugMeshUvPicker>(), open<DebugModelAnim>(), open<DebugOffScreenRender>(),
                                     open<DebugSoundIdPreview>(), open<DebugSpinePreview>(), open<DebugTest>()};
  const std::vector<Opened> editor = {open<EditorBoneSearch>(),      open<EditorDynamicBone>(),
                                      open<EditorDynamicBoneElse>(), open<EditorHumanBone>(),
                                      open<EditorModelMaterial>(),   open<EditorSelectorColor>(),
                                      open<EditorSelectorTexture>()};
  for (const auto& o : debug) {
    ASSERT_TRUE(o.panel) << o.name;
    EXPECT_TRUE(o.panel->isLoaded()) << o.name;
    EXPECT_EQ(o.panel->panelLayer, PANEL_LAYER::TOP) << o.name;
    EXPECT_EQ(o.panel->PANEL_NAME(), "debugbase") << o.name;
  }
  for (const auto& o : editor) {
    ASSERT_TRUE(o.panel) << o.name;
    EXPECT_TRUE(o.panel->isLoaded()) << o.name;
    EXPECT_EQ(o.panel->panelLayer, PANEL_LAYER::UI) << o.name;
    EXPECT_EQ(o.panel->PANEL_NAME(), "无效界面") << o.name;
  }
  // Equal sizes show that no panel closed itself while the others opened, and that nothing else
  // was stacked on these layers.
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::TOP).size(), debug.size());
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::UI).size(), editor.size());
  // A binding that misses a child logs its name; none did.
  EXPECT_FALSE(logs.contains("bound child not found"));
}

// The members are pointers to the widget classes, so a non-null value with its own children bound
// shows that the nested component was built as that class and not as a plain one.
TEST_F(DevInactivePanels, TheTwoEditorWidgetsInsidePanelsAreTheirClasses) {
  auto anim = openBuilt<DebugModelAnim>();
  auto bones = openBuilt<EditorHumanBone>();
  ASSERT_TRUE(anim && anim->isLoaded());
  ASSERT_TRUE(bones && bones->isLoaded());
  ASSERT_NE(anim->speedSliderNode, nullptr);
  EXPECT_TRUE(anim->speedSliderNode->exportsBound());
  EXPECT_NE(anim->speedSliderNode->slider, nullptr);
  ASSERT_NE(bones->comScaleChild, nullptr);
  EXPECT_NE(bones->comScaleChild->imageGou, nullptr);
}

TEST_F(DevInactivePanels, ButtonsOnlyLogTheirHandlerAndThePanelStaysOpen) {
  // One at a time: the top-layer panel would take the other's taps.
  auto anim = openBuilt<DebugModelAnim>();
  ASSERT_TRUE(anim && anim->isLoaded());
  ASSERT_TRUE(tap(anim->btnPlayEffect));
  // An exact count, not just contains, so that a handler bound twice to the button would fail
  // here.
  EXPECT_EQ(logs.count("---> on_click_btnPlayEffect"), 1);
  EXPECT_FALSE(anim->isClosing());
  anim->close(true);
  runFrames(2);

  auto bones = openBuilt<EditorBoneSearch>();
  ASSERT_TRUE(bones && bones->isLoaded());
  ASSERT_TRUE(tap(bones->buttonAddAll));
  EXPECT_EQ(logs.count("---> on_click_buttonAddAll"), 1);
  EXPECT_FALSE(bones->isClosing());
  // Still 1 from the first half: the tap on the second panel did not reach the handler of the
  // closed one.
  EXPECT_EQ(logs.count("---> on_click_btnPlayEffect"), 1);
}

// The close button of such a panel is wired like its other buttons: a tap writes the log line, and
// the panel stays open and can still be found.
TEST_F(DevInactivePanels, CloseButtonsLogToo) {
  auto color = openBuilt<EditorSelectorColor>();
  ASSERT_TRUE(color && color->isLoaded());
  ASSERT_TRUE(tap(color->btnClose));
  EXPECT_EQ(logs.count(std::string(LogOnlyButtons::kClickLog) + "btnClose"), 1);
  EXPECT_FALSE(color->isClosing());
  EXPECT_NE(Director::findPanel<EditorSelectorColor>(), nullptr);
}

// Adds nothing to the fixture; it gives the screen's test a suite name of its own, without the
// registrations of the widget fixture.
class DevInactivePanelsTestScreen : public DevInactivePanels {};

TEST_F(DevInactivePanelsTestScreen, TestScreenListsTenSkillsAndSwitchesPagesAndGoesBack) {
  auto screen = openBuilt<Panel_test>();
  ASSERT_TRUE(screen && screen->isLoaded());
  EXPECT_EQ(screen->PANEL_NAME(), "Panel_test");
  ASSERT_EQ(screen->skillItem.size(), 10u);
  // The ten entries are generated by index: entry 3 has id 3 and the name "3__".
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(screen->skillItem[i].id, i);
    EXPECT_EQ(screen->skillItem[i].name, std::to_string(i) + "__");
  }
  EXPECT_EQ(screen->listSkill->numItems(), 10);

  platform::ui::Controller* page = screen->GetResControllerAt(0);
  ASSERT_NE(page, nullptr);
  // Collects the page at the start and after each tap, so one comparison covers the way there and
  // back: 0, then 1, then 0 again.
  std::vector<int> pages{page->selectedIndex()};
  ASSERT_TRUE(tap(screen->buttonBuyRetry));
  pages.push_back(page->selectedIndex());
  ASSERT_TRUE(tap(screen->buttonBuyRetry));
  pages.push_back(page->selectedIndex());
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 0}));

  ASSERT_TRUE(tap(screen->buttonSkill));
  ASSERT_TRUE(tap(screen->buttonYaoshui));
  EXPECT_EQ(logs.count("---> on_click_buttonSkill"), 1);
  EXPECT_EQ(logs.count("---> on_click_buttonYaoshui"), 1);
  EXPECT_FALSE(screen->isClosing());

  // Unlike the two buttons before it, this one acts: the screen must be gone after the extra
  // frames.
  ASSERT_TRUE(tap(screen->buttonBack));
  runFrames(30);
  EXPECT_EQ(Director::findPanel<Panel_test>(), nullptr);
}

// The test widgets, registered here only: the game never builds them.
class DevInactivePanelsTestWidgets : public DevInactivePanels {
 protected:
  // The base set-up comes first because it prepares the UI. The classes have to be registered
  // before an object of their URLs is created, as the factory picks the class at creation. A
  // failed ASSERT in SetUp keeps the test body from running without the package.
  void SetUp() override {
    DevInactivePanels::SetUp();
    platform::ui::UIObjectFactory::setPackageItemExtension(CustomListItemTest::URL,
                                                           [] { return std::make_shared<CustomListItemTest>(); });
    platform::ui::UIObjectFactory::setPackageItemExtension(CustomSkillItemBuyTest::URL,
                                                           [] { return std::make_shared<CustomSkillItemBuyTest>(); });
    ASSERT_NE(UiDriver::addShippedPackage("main"), nullptr);
  }
};

TEST_F(DevInactivePanelsTestWidgets, ListItemBindsItsPictureAndTexts) {
  // The cast gives null if the factory built a plain component, so the ASSERT after it also checks
  // the registration made in SetUp.
  auto row = std::dynamic_pointer_cast<CustomListItemTest>(
      platform::ui::UIPackage::createObjectFromURL(CustomListItemTest::URL));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->exportsBound());
  EXPECT_NE(row->spriteIcon, nullptr);
  EXPECT_NE(row->textDesc, nullptr);
}

TEST_F(DevInactivePanelsTestWidgets, SkillCardHidesItsCheckKeepsItsShopAndSwitchesItsPage) {
  auto screen = openBuilt<Panel_test>();
  ASSERT_TRUE(screen && screen->isLoaded());
  // The screen's list rows are the cards now.
  ASSERT_GT(screen->listSkill->numChildren(), 0);
  auto* card = dynamic_cast<CustomSkillItemBuyTest*>(screen->listSkill->getChildAt(0));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->exportsBound());
  EXPECT_FALSE(card->spriteCheck->visible());
  EXPECT_TRUE(card->iconVisible);
  // The card is row 0 of the list, so an index of 3 can only come from this call and not from its
  // position.
  card->buildUi(3, screen);
  EXPECT_EQ(card->itemIdx, 3);
  // The shop is reached through lock(), so the card holds it weakly: it does not keep the screen
  // alive, and code using it has to expect an empty pointer once the screen is gone.
  EXPECT_EQ(card->panelShop.lock(), screen);

  platform::ui::Controller* page = card->getControllerAt(0);
  ASSERT_NE(page, nullptr);
  std::vector<int> pages{page->selectedIndex()};
  ASSERT_TRUE(tap(card->buttonBuy));
  pages.push_back(page->selectedIndex());
  ASSERT_TRUE(tap(card->buttonBuy));
  pages.push_back(page->selectedIndex());
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 0}));
}

}  // namespace
