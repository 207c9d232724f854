/*
 * Takes UI packages from registration to behaviour: a description becomes items, an item url
 * becomes a tree of live components, and the controllers, buttons, transitions, lists and clips in
 * that tree are then driven by touches and simulated time. The fixture registers the demo package
 * before each test, and openDemo builds a panel from it under the root. Expected figures such as
 * width 400 or x 300 therefore come from that package's description. Tests of loading and checking
 * write their own descriptions inline instead.
 */
#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/ui/Controller.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace platform::ui;
using testing_support::UiDriver;

namespace {

class UiPackage : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GRoot::inst()->setContentScaleFactor(1024, 576);
    pkg = UiDriver::addShippedPackage("demo");
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can rely
    // on pkg and the demo items.
    ASSERT_NE(pkg, nullptr);
  }
  // Builds a new panel on each call and hangs it under the root. The caller should hold the
  // returned pointer for as long as it uses the raw child pointers taken from the panel.
  std::shared_ptr<GComponent> openDemo() {
    auto obj = std::dynamic_pointer_cast<GComponent>(UIPackage::createObjectFromURL("ui://demo/PanelDemo"));
    GRoot::inst()->addChild(obj);
    return obj;
  }
  UIPackage* pkg = nullptr;
};

TEST_F(UiPackage, BuildsItemsByUrlWithTheirChildren) {
  auto panel = openDemo();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->width(), 400);
  EXPECT_EQ(UiDriver::text("cc_title", panel.get()), "Demo");
  auto* btn = UiDriver::findAs<GButton>("cc_btnOk", panel.get());
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->title(), "OK");
  EXPECT_EQ(btn->getTextField()->text(), "OK");
  // The url names the package item the button was built from, not the child's name in the panel.
  EXPECT_EQ(btn->resourceURL(), "ui://demo/Button");
  EXPECT_NE(UiDriver::findAs<GImage>("onlyOnB", panel.get()), nullptr);
  EXPECT_NE(UiDriver::findAs<GMovieClip>("spin", panel.get()), nullptr);
  // An unknown item in a known package and an unknown package both answer null.
  EXPECT_EQ(UIPackage::createObjectFromURL("ui://demo/Nope"), nullptr);
  EXPECT_EQ(UIPackage::createObjectFromURL("ui://nopkg/PanelDemo"), nullptr);
}

TEST_F(UiPackage, AddingTwiceRegistersOnceAndBadBytesAnswerNull) {
  // The second registration hands back the package already held, so pointers to it stay good and
  // the count stays at 1.
  EXPECT_EQ(UiDriver::addShippedPackage("demo"), pkg);
  EXPECT_EQ(UIPackage::getPackages().size(), 1u);
  EXPECT_EQ(UIPackage::addPackage("{not json", "Assets/Game/fgui/x/x"), nullptr);
  EXPECT_TRUE(logs.contains("does not parse"));
}

TEST_F(UiPackage, LoadAllAssetsAsksOnceAndAnswersLater) {
  int asked = 0;
  auto* p = UIPackage::addPackage(
      R"({"name":"p2","items":[{"name":"a","type":"image","file":"a.png"},{"name":"b","type":"image","file":"b.png"}]})",
      "Assets/Game/fgui/p2/p2",
      [&](const std::string& path, const PackageItem&, UIPackage::AssetCallback done) {
        ++asked;
        // rfind with position 0 can match only at the start, so this tests that the path begins
        // with the package's folder.
        EXPECT_EQ(path.rfind("Assets/Game/fgui/p2/", 0), 0u);
        // The answer is put off to a later frame, which keeps both loads in progress while the
        // second loadAllAssets runs. done is captured by value because the posted task outlives
        // this call.
        platform::Frame::postToMainThread([done] { done(std::make_shared<platform::Object>("tex")); });
      });
  p->loadAllAssets();
  p->loadAllAssets();  // in progress: not asked again
  // Two items with one request each; a second round of requests would have made it 4.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(p->allAssetsLoaded());
  runFrames(1);
  EXPECT_TRUE(p->allAssetsLoaded());
  p->loadAllAssets();
  // Once everything is loaded, a further call requests nothing.
  EXPECT_EQ(asked, 2);
}

TEST_F(UiPackage, ControllerGearsApplyPerPage) {
  auto panel = openDemo();
  auto* c1 = panel->getController("c1");
  ASSERT_NE(c1, nullptr);
  auto* only = panel->getChild("onlyOnB");
  int changes = 0;
  // Added before the first page change, so every change made below is counted.
  c1->onChanged().add([&] { ++changes; });

  EXPECT_EQ(c1->selectedPage(), "a");
  EXPECT_FALSE(only->isShown());
  EXPECT_TRUE(only->visible());  // own flag untouched, the gear hides it
  EXPECT_EQ(only->x(), 10);

  c1->setSelectedPage("b");
  // The same page change drives two gears at once: the one for display shows the object, and the
  // one for position moves it from 10 to 300.
  EXPECT_TRUE(only->isShown());
  EXPECT_EQ(only->x(), 300);
  EXPECT_EQ(UiDriver::page("", "c1", panel.get()), "b");

  c1->setSelectedIndex(1);   // same page: no event
  c1->setSelectedIndex(7);   // out of range: ignored
  c1->setSelectedIndex(0);
  EXPECT_FALSE(only->isShown());
  EXPECT_EQ(only->x(), 10);
  // Of the four selections, only "b" and the return to index 0 changed the page, hence 2.
  EXPECT_EQ(changes, 2);
  // Still 1, the page left last; the refused index 7 did not find its way into the history.
  EXPECT_EQ(c1->previousIndex(), 1);
}

TEST_F(UiPackage, ButtonControllerFollowsPressAndRelease) {
  auto panel = openDemo();
  auto* btn = UiDriver::findAs<GButton>("cc_btnOk", panel.get());
  auto c = UiDriver::centerOf(btn);
  UiDriver::touchBegin(c.x, c.y);
  EXPECT_EQ(UiDriver::page("cc_btnOk", "button", panel.get()), "down");
  // The touch is still held here: leaving the button is enough to bring its page back to "up",
  // before the release.
  UiDriver::touchMove(1000, 10);  // slide off
  EXPECT_EQ(UiDriver::page("cc_btnOk", "button", panel.get()), "up");
  UiDriver::touchEnd(1000, 10);
  // The handler is added after the abandoned press, so the count of 1 belongs to the full click
  // alone.
  int clicks = 0;
  btn->onClick().add([&] { ++clicks; });
  EXPECT_TRUE(UiDriver::click("cc_btnOk", panel.get()));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPackage, TransitionRunsItsTracksThenCompletesOnce) {
  auto panel = openDemo();
  auto* t = panel->getTransition("t0");
  ASSERT_NE(t, nullptr);
  auto* title = panel->getChild("cc_title");
  int done = 0;
  t->play([&] { ++done; });
  EXPECT_TRUE(t->playing());
  runSeconds(0.25f);
  // The tolerance of 3 leaves room for the exact frame on which a quarter of a second lands.
  EXPECT_NEAR(title->x(), 55, 3);
  EXPECT_TRUE(title->visible());
  runSeconds(0.3f);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(title->x(), 100);
  EXPECT_FALSE(title->visible());
  // Time runs on past the end to show that completion is not reported again.
  runSeconds(0.5f);
  EXPECT_EQ(done, 1);

  // twice in a row, then stopped early: completion only when asked
  title->setVisible(true);
  // Plays two rounds. One round was over within 0.55 s above, so after 0.7 s the second is still
  // under way.
  t->play([&] { ++done; }, 2);
  runSeconds(0.7f);
  EXPECT_TRUE(t->playing());
  // The first flag takes the tracks to their end state, which hides the title; the second, false,
  // holds back the completion callback, so done stays at 1.
  t->stop(true, false);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(title->visible());
}

TEST_F(UiPackage, ListRendersEveryRowWhenItsCountIsSet) {
  auto panel = openDemo();
  auto* list = UiDriver::findAs<GList>("cc_list", panel.get());
  ASSERT_NE(list, nullptr);
  std::vector<int> rendered;
  list->itemRenderer = [&](int i, GObject* item) {
    rendered.push_back(i);
    item->asCom()->getChild("title")->setText("row " + std::to_string(i));
  };
  list->setNumItems(3);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->numChildren(), 3);
  // Row 2 stands below two rows with their gaps: 2 * (30 + 2) = 64.
  EXPECT_EQ(list->getChildAt(2)->y(), 64);  // 30 high, gap 2
  rendered.clear();
  auto* firstRow = list->getChildAt(0);
  // Going from 3 rows to 2 moves the last one to the pool and keeps the others as the same
  // objects, so a renderer must be able to fill a row that already has content.
  list->setNumItems(2);  // rows that stay are rendered again too
  EXPECT_EQ(rendered, (std::vector<int>{0, 1}));
  EXPECT_EQ(list->getChildAt(0), firstRow);
  EXPECT_EQ(list->poolCount(), 1);
  list->setNumItems(3);  // the pooled row comes back
  EXPECT_EQ(list->poolCount(), 0);
  EXPECT_EQ(UiDriver::text("cc_list.title", panel.get()), "row 0");

  int clicked = -1;
  list->onClickItem().add([&](EventContext& c) {
    // The event carries the clicked row as a GObject*. any_cast needs exactly that type and throws
    // for any other, even a derived pointer.
    clicked = list->getChildIndex(std::any_cast<GObject*>(c.data));
  });
  UiDriver::click(list->getChildAt(1));
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(UiPackage, ItemExtensionIsBuiltInsideAnotherItem) {
  // Counts its own builds, so the test can tell that the extension class was used and was
  // constructed once.
  struct Badge : GComponent {
    int built = 0;
    void constructFromResource() override {
      // The base call creates the children from the item; code that looks them up has to come
      // after it.
      GComponent::constructFromResource();
      ++built;
    }
  };
  // Has to come before the builds below, since the class is chosen by item url when an object is
  // created.
  UIObjectFactory::setPackageItemExtension("ui://demo/Badge", [] { return std::make_shared<Badge>(); });
  auto item = std::dynamic_pointer_cast<GComponent>(UIPackage::createObjectFromURL("ui://demo/Item"));
  auto* badge = dynamic_cast<Badge*>(item->getChild("badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->built, 1);
  EXPECT_NE(badge->getChild("dot"), nullptr);  // the base build ran first
  EXPECT_EQ(badge->x(), 170);                   // then the entry's placement
  // a list row of Item carries the extension class too
  auto panel = openDemo();
  auto* list = UiDriver::findAs<GList>("cc_list", panel.get());
  list->setNumItems(1);
  EXPECT_NE(dynamic_cast<Badge*>(list->getChildAt(0)->asCom()->getChild("badge")), nullptr);
}

TEST_F(UiPackage, PostConstructionHookRunsForEveryBuiltComponent) {
  std::vector<std::string> built;
  UIConfig::onComponentConstructed = [&](GComponent& c) { built.push_back(c.resourceURL()); };
  UIPackage::createObjectFromURL("ui://demo/Item");
  // The nested Badge is reported before the Item that holds it: a component counts as constructed
  // once its children are.
  EXPECT_EQ(built, (std::vector<std::string>{"ui://demo/Badge", "ui://demo/Item"}));
}

TEST_F(UiPackage, FindChildIsDepthFirstChildBeforeItsSubtree) {
  auto root = std::make_shared<GComponent>();
  auto a = std::make_shared<GComponent>();
  a->setName("a");
  auto deep = std::make_shared<GGraph>();
  deep->setName("x");
  a->addChild(deep);
  auto b = std::make_shared<GGraph>();
  b->setName("x");
  root->addChild(a);
  root->addChild(b);
  // The search goes down into a before it reaches b, so the deeper "x" wins. getChild looks at
  // direct children only and finds b. The order of adding matters: with b first, both would answer
  // b.
  EXPECT_EQ(root->findChild("x"), deep.get());
  EXPECT_EQ(root->getChild("x"), b.get());
}

TEST_F(UiPackage, MovieClipPlaysItsSettingsThenReportsTheEnd) {
  auto panel = openDemo();
  auto* mc = UiDriver::findAs<GMovieClip>("spin", panel.get());
  EXPECT_EQ(mc->frameCount(), 4);
  int ends = 0;
  mc->onPlayEnd().add([&] { ++ends; });
  // One round, after which the clip rests on frame 0, not on its last frame, 3.
  mc->setPlaySettings(0, -1, 1, 0);
  runSeconds(0.45f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(mc->playing());
  EXPECT_EQ(mc->frame(), 0);
}

TEST_F(UiPackage, DescriptionCheckNamesMissingItems) {
  auto problems = UIPackage::checkDescription(
      R"({"name":"p","items":[{"name":"A","children":[
          {"kind":"component","name":"ok","url":"ui://p/B"},
          {"kind":"component","name":"bad","url":"ui://p/C"},
          {"kind":"list","name":"l","defaultItem":"ui://other/X"},
          {"kind":"loader","name":"pic","url":"http://x/y.png"}]},
        {"name":"B"}]})",
      [](const std::string& url) { return url == "ui://other/Y"; });
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("ui://p/C"), std::string::npos);
  EXPECT_NE(problems[1].find("ui://other/X"), std::string::npos);
}

}  // namespace
