// Hostile UI package descriptions: each fault gives one error line naming package, item and
// member, and a safe result; nothing throws and nothing recurses without end.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "tests/support/GameTest.h"

using namespace platform::ui;

namespace {

class HostileContent : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GRoot::inst();
  }
  // Adds package "h" with these items (JSON array text).
  static UIPackage* addItems(const std::string& items) {
    // The items text is spliced in without being parsed, so a case can pass wrong types or a wrong
    // shape and have the package loader meet them first.
    return UIPackage::addPackage(R"({"name": "h", "items": )" + items + "}", "Assets/Game/fgui/h/h");
  }
  // Gives null both when nothing is built and when the built object is not a component, so the
  // cases test the pointer before they use it. The package has to be added first.
  static std::shared_ptr<GComponent> build(const std::string& item) {
    return std::dynamic_pointer_cast<GComponent>(UIPackage::createObjectFromURL("ui://h/" + item));
  }
};

// One row of the table: run answers with a bool instead of asserting, so that the loop can apply
// the same checks to every row.
struct Case {
  const char* name;
  // Runs the hostile input; true when the result is the safe one.
  std::function<bool()> run;
  const char* line;  // part of the error line it must give
  // An exact count, not a minimum: a fault reported once too often fails the row as well.
  int times = 1;     // how often the case gives it
};

TEST_F(HostileContent, UiPackageDescriptionsGiveTheirLineAndASafeResult) {
  const Case cases[] = {
      {"SelfContainingComponent",
       [] {
         // A contains B contains A: the inner A is refused, the rest is built.
         addItems(R"([{"name": "A", "children": [{"kind": "component", "name": "b", "url": "B"}]},
                      {"name": "B", "children": [{"kind": "component", "name": "a", "url": "ui://h/A"}]}])");
         auto a = build("A");
         auto* b = a ? dynamic_cast<GComponent*>(a->getChild("b")) : nullptr;
         return b && b->numChildren() == 0;
       },
       "ui://h/A: the component contains itself; not built (ui://h/A > ui://h/B > ui://h/A)"},
      {"FontItemBuiltAsAChild",
       [] {
         addItems(R"([{"name": "P", "children": [{"kind": "component", "name": "f", "url": "Font"},
                                                  {"kind": "text", "name": "t"}]},
                      {"name": "Font", "type": "font", "file": "f.ttf"}])");
         auto p = build("P");
         // The font is asked for twice, once as P's child and once directly, which is why this row
         // expects its line two times. The direct request stands last in the && chain, so it is
         // not made if the panel is already wrong.
         return p && p->numChildren() == 1 && p->getChild("t") && !UIPackage::createObjectFromURL("ui://h/Font");
       },
       "UI package h, item Font: a font item is not drawable; nothing is built", 2},
      {"WidthAsText",
       [] {
         addItems(R"([{"name": "P", "width": 50, "children": [{"kind": "graph", "name": "g", "width": "w", "height": 7}]}])");
         auto p = build("P");
         auto* g = p ? p->getChild("g") : nullptr;
         // The bad width costs only itself: it becomes 0, while the height of 7 in the same entry
         // is still applied.
         return g && g->width() == 0 && g->height() == 7;
       },
       "UI package h, item P, child g: member \"width\": expected a number, found string; using 0"},
      {"PackageNameThatIsANumber",
       [] { return UIPackage::addPackage(R"({"name": 5, "items": []})", "Assets/Game/fgui/h/h") == nullptr; },
       "UIPackage: description of Assets/Game/fgui/h/h has no name that is a text"},
      {"ChildNameThatIsANumber",
       [] {
         addItems(R"([{"name": "P", "children": [{"kind": "graph", "name": 5, "x": 3}]}])");
         auto p = build("P");
         // The child is fetched by index because its name was refused. It is still built, and its
         // x of 3 is kept.
         return p && p->numChildren() == 1 && p->getChildAt(0)->x() == 3;
       },
       "UI package h, item P: member \"name\": expected a string, found number"},
      {"GearKeyOutOfRange",
       [] {
         addItems(R"([{"name": "P", "controllers": [{"name": "c", "pages": ["a", "b"]}],
                       "children": [{"kind": "graph", "name": "g", "x": 1,
                                     "gears": {"xy": {"controller": "c",
                                                      "values": {"99999999999": [5, 5], "1": [9, 9]}}}}]}])");
         auto p = build("P");
         auto* g = p ? p->getChild("g") : nullptr;
         if (!g || !g->gearXY()) return false;
         p->getController("c")->setSelectedIndex(1);
         // The first key is too large for an int and is dropped, which leaves one value, the one
         // for page 1. Selecting index 1 therefore moves g from x 1 to x 9, which shows that the
         // good entry outlives its bad neighbour.
         return g->gearXY()->values.size() == 1 && g->x() == 9;
       },
       "UI package h, item P, child g: member \"gears.xy.values.99999999999\": \"99999999999\" is neither a page of "
       "controller c nor a page index; skipped"},
      {"FramesOutOfRange",
       [] {
         addItems(R"([{"name": "clip", "type": "movieclip", "frames": 1e10, "interval": 0}])");
         PackageItem* item = UIPackage::getItemByURL("ui://h/clip");
         // Read from the item itself, with no object built. The interval of 0 in the same entry
         // ends as 0.1 too.
         return item && item->frameCount == 1 && item->interval == 0.1f;
       },
       "UI package h, item clip: member \"frames\": 10000000000 is out of range for int; using 1"},
      {"IntervalTooShort",
       [] {
         addItems(R"([{"name": "clip", "type": "movieclip", "interval": 1e-30}])");
         PackageItem* item = UIPackage::getItemByURL("ui://h/clip");
         // 1e-30 is greater than zero, so a test for a positive number alone would accept it; the
         // lower bound of 0.001 is what refuses it.
         return item && item->interval == 0.1f;
       },
       "UI package h, item clip: member \"interval\": 1e-30 is outside 0.001..3600; using 0.1"},
      {"ListOfABillionRows",
       [] {
         addItems(R"([{"name": "Row"}, {"name": "P", "children": [
                       {"kind": "list", "name": "l", "defaultItem": "ui://h/Row", "numItems": 1000000000}]}])");
         auto p = build("P");
         auto* l = p ? dynamic_cast<GComponent*>(p->getChild("l")) : nullptr;
         // A count above the limit is not cut down to 1000 but replaced by 0, so the list exists
         // and has no rows.
         return l && l->numChildren() == 0;
       },
       "UI package h, item P, child l: member \"numItems\": 1000000000 is outside 0..1000; using 0"},
      {"ChildrenNotAnArray",
       [] {
         addItems(R"([{"name": "P", "children": {"kind": "graph"}}])");
         auto p = build("P");
         // The wrong shape counts as no children at all, and the component itself is still built.
         return p && p->numChildren() == 0;
       },
       "UI package h, item P: member \"children\": expected an array, found object; ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows reuse the package name "h", so the previous package has to go before the next is
    // added. The log is emptied for the same reason: the count below must cover this row alone.
    UIPackage::removeAllPackages();
    logs.clear();
    // Starts as false so that a throw inside run, which skips the assignment, also fails the check
    // for a safe result.
    bool safe = false;
    EXPECT_NO_THROW(safe = c.run());
    EXPECT_TRUE(safe);
    EXPECT_EQ(logs.count(c.line), c.times) << testing::PrintToString(logs.texts());
  }
}

TEST_F(HostileContent, CheckDescriptionReportsBadMembersAndNeverThrows) {
  const std::string bad = R"({"name": "h", "items": [{"name": "P", "width": "w",
      "children": [{"kind": "component", "name": "self", "url": "P"}]}]})";
  // One description with two faults of different kinds: a member of the wrong type, and a
  // component that holds itself.
  std::vector<std::string> problems;
  EXPECT_NO_THROW(problems = UIPackage::checkDescription(bad, nullptr));
  auto has = [&](const std::string& part) {
    for (const auto& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("UI package h, item P: member \"width\": expected a number, found string; using 0"));
  EXPECT_TRUE(has("the component contains itself"));
  // Checking leaves nothing behind: the description has been read, but no package "h" is
  // registered.
  EXPECT_TRUE(UIPackage::getPackages().empty());
  // Two faults, a number as the name and an object where the items array belongs, give exactly two
  // entries, so the first does not end the check.
  EXPECT_EQ(UIPackage::checkDescription(R"({"name": 5, "items": {"a": 1}})", nullptr).size(), 2u);
}

}  // namespace
