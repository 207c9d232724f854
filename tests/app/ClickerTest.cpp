// The interface clicker of the self-playing runs, and the story option of the game's runner.
#include "app/Clicker.h"

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "tests/support/GameTest.h"

namespace {

using platform::ui::GComponent;
using platform::ui::GRoot;

// Gives the tests named boxes whose buttons write the box's name to `tapped`, so a test can tell
// which of several buttons called "btn" was really hit.
class Clicker : public testing_support::GameTest {
 protected:
  // A 100 x 50 component `name` at (x, 0) of the root holding a tappable child "btn".
  GComponent* addBox(const std::string& name, float x) {
    auto box = std::make_shared<GComponent>();
    box->setName(name);
    box->setSize(100, 50);
    box->setXY(x, 0);
    auto btn = std::make_shared<platform::ui::GButton>();
    btn->setName("btn");
    btn->setSize(100, 50);
    btn->onClick().add([this, name] { tapped.push_back(name); });
    box->addChild(btn);
    GRoot::inst()->addChild(box);
    // The raw pointer outlives the local shared one because the box is now a child of the root.
    return box.get();
  }
  std::vector<std::string> tapped;
};

TEST_F(Clicker, TapsTheFirstShownNodeThePathNamesAndCountsTaps) {
  GRoot::inst()->setContentScaleFactor(1024, 576);
  // Added first and then hidden, so a search that ignored visibility would find this box's button
  // before b's.
  addBox("a", 0)->setVisible(false);
  addBox("b", 200);
  app::Clicker clicker;
  EXPECT_TRUE(clicker.click("btn"));  // the hidden box's button is passed over
  EXPECT_TRUE(clicker.click("b.btn"));
  // The button itself was never hidden; its hidden parent is enough to keep the path from
  // matching.
  EXPECT_FALSE(clicker.click("a.btn"));
  EXPECT_FALSE(clicker.click("nothing"));
  EXPECT_EQ(tapped, (std::vector<std::string>{"b", "b"}));
  // Four clicks were tried and two found a target; failed ones do not count as taps.
  EXPECT_EQ(clicker.taps(), 2);
  EXPECT_EQ(app::Clicker::findShown("a"), nullptr);
}

// The rows that must be passed over stand before the right one, and another match stands after it,
// so neither a skipped check nor a search from the end would return "first".
TEST_F(Clicker, FirstRowIsTheFirstShownRowThatHoldsWhatIsAsked) {
  GRoot::inst()->setContentScaleFactor(1024, 576);
  auto list = std::make_shared<GComponent>();
  list->setName("list");
  list->setSize(400, 50);
  GRoot::inst()->addChild(list);
  auto row = [&](const std::string& name, bool shown, bool marked) {
    auto r = std::make_shared<GComponent>();
    r->setName(name);
    r->setVisible(shown);
    auto mark = std::make_shared<GComponent>();
    mark->setName("mark");
    mark->setVisible(marked);
    r->addChild(mark);
    list->addChild(r);
  };
  // Holds a shown mark but is hidden itself, so only the row's own visibility rules it out; the
  // next row is the reverse case.
  row("hidden", false, true);
  row("unmarked", true, false);
  row("first", true, true);
  row("second", true, true);
  // The second argument limits the search to what lies under that row, so a mark in another row
  // cannot answer for it.
  auto marked = [](GComponent& r) { return app::Clicker::findShown("mark", &r) != nullptr; };
  auto* found = app::Clicker::firstRow("list", nullptr, marked);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "first");
  EXPECT_EQ(app::Clicker::firstRow("nothing", nullptr, marked), nullptr);
  app::Clicker clicker;
  // The cast selects the overload that takes a node instead of a path. A null node is refused
  // without counting a tap, so a failed firstRow result can be passed straight in.
  EXPECT_FALSE(clicker.click(static_cast<platform::ui::GObject*>(nullptr)));
  EXPECT_EQ(clicker.taps(), 0);
}

TEST(AutoPlay, TheAutoplayOptionIsAFlagThatDoesNotGoWithAStory) {
  std::string error;
  auto o = app::parseOptions({"--headless", "--autoplay", "--frames", "10"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->autoplay);
  EXPECT_FALSE(app::parseOptions({}, error)->autoplay);
  // Each option is valid alone, so the refusal comes from the pair, and the message names both.
  EXPECT_FALSE(app::parseOptions({"--autoplay", "--story", "story3"}, error));
  EXPECT_EQ(error, "--autoplay and --story cannot be used together");
  EXPECT_NE(app::usageText().find("--autoplay"), std::string::npos);
}

TEST(AutoPlay, TheRoadOptionNamesMainOrClimbAndNeedsTheAutoplay) {
  std::string error;
  // The road has a default, so --autoplay alone is enough to get "main".
  EXPECT_EQ(app::parseOptions({"--autoplay"}, error)->road, "main");
  auto o = app::parseOptions({"--autoplay", "--road", "climb"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->road, "climb");
  EXPECT_FALSE(app::parseOptions({"--autoplay", "--road", "tower"}, error));
  EXPECT_EQ(error, "--road needs main or climb, got 'tower'");
  // The name climb was accepted above, so what fails here is the missing --autoplay.
  EXPECT_FALSE(app::parseOptions({"--road", "climb"}, error));
  EXPECT_EQ(error, "--road needs --autoplay");
  EXPECT_NE(app::usageText().find("--road NAME"), std::string::npos);
}

TEST(StoryRun, TheStoryOptionTakesTheStoryName) {
  std::string error;
  auto o = app::parseOptions({"--headless", "--story", "story3"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->story, "story3");
  // The story is optional and stays unset by default, which differs from an empty name.
  EXPECT_FALSE(app::parseOptions({}, error)->story);
  EXPECT_FALSE(app::parseOptions({"--story"}, error));
  EXPECT_EQ(error, "option --story needs a value");
  EXPECT_NE(app::usageText().find("--story NAME"), std::string::npos);
}

}  // namespace
