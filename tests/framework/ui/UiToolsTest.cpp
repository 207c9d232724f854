/*
 * Checks the UI helper functions against a real root, with results worked out from the 1024 x 576
 * design size. The fixture sets the screen size first and then places plain graphs on the root,
 * which the anchoring, touch, hit-test and drawing helpers act on. Time-based helpers are driven
 * by running frames or seconds, and the picture loader gets a fake source whose answers the test
 * gives by hand, in an order it chooses. The path, angle, search and collection helpers are called
 * directly with small inputs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/ui/BezierUtil.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/QFGLoader.h"
#include "framework/ui/ToolsUI.h"
#include "platform/assets/Asset.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace platform::ui;
using platform::Vector2;
using platform::Vector3;
using testing_support::UiDriver;

namespace {

class UiTools : public testing_support::GameTest {
 protected:
  // The size must be set before the scale factor, so the root is laid out for the new screen.
  void rootOf(int w, int h) {
    platform::Screen::setSize(w, h);
    GRoot::inst()->setContentScaleFactor(1024, 576);
  }
  // The root gets the graph as a child, so touches can reach it; the returned pointer lets the
  // test move, inspect or dispose it.
  std::shared_ptr<GGraph> nodeAt(float x, float y, float w = 100, float h = 50) {
    auto g = std::make_shared<GGraph>();
    g->setSize(w, h);
    g->setXY(x, y);
    GRoot::inst()->addChild(g);
    return g;
  }
};

// At 1280 x 576 the scale is 1 and the extra width is 256, half of it on each side: 128. The left
// node goes from 100 to 100 - 128 = -28 and the right one from 900 to 900 + 128 = 1028. Repeating
// the calls must give the same numbers, since layout code may anchor a node more than once.
TEST_F(UiTools, AnchoringMovesFromTheOriginByTheExtraWidthAndHeight) {
  rootOf(1280, 576);
  EXPECT_FLOAT_EQ(ObjExtentions::uiOffsetX(), 128);
  EXPECT_FLOAT_EQ(ObjExtentions::uiOffsetY(), 0);
  auto left = nodeAt(100, 200);
  auto rb = nodeAt(900, 500);
  ObjExtentions::WidgetLeft(left.get());
  ObjExtentions::WidgetRightBottom(rb.get());
  EXPECT_FLOAT_EQ(left->x(), -28);
  EXPECT_FLOAT_EQ(left->y(), 200);
  EXPECT_FLOAT_EQ(rb->x(), 1028);
  EXPECT_FLOAT_EQ(rb->y(), 500);
  // again: from the remembered origin, not from where it is now
  ObjExtentions::WidgetLeft(left.get());
  ObjExtentions::WidgetRightBottom(rb.get());
  EXPECT_FLOAT_EQ(left->x(), -28);
  EXPECT_FLOAT_EQ(rb->x(), 1028);
}

// Of the height 768 just 648 counts, so the offset is (648 - 576) / 2 = 36 and not 96. The top
// node moves from 10 to -26 and the bottom one from 500 to 536, while x stays because there is no
// extra width.
TEST_F(UiTools, TallScreensCountOnlyUpTo648AndNarrowOnesMoveInwards) {
  rootOf(1024, 768);
  EXPECT_FLOAT_EQ(ObjExtentions::uiOffsetY(), 36);
  auto n = nodeAt(10, 10);
  ObjExtentions::WidgetLeftTop(n.get());
  ObjExtentions::WidgetLeftTop(n.get());
  EXPECT_FLOAT_EQ(n->x(), 10);
  EXPECT_FLOAT_EQ(n->y(), -26);
  auto b = nodeAt(10, 500);
  ObjExtentions::WidgetBottom(b.get());
  EXPECT_FLOAT_EQ(b->y(), 536);
  EXPECT_FLOAT_EQ(b->x(), 10);

  // Matching by height keeps the scale at 1 and leaves a root 1000 wide. The extra width is then
  // negative, so a right-anchored node moves left, into the screen.
  platform::Screen::setSize(1000, 576);  // a root narrower than the design (height matched)
  GRoot::inst()->setContentScaleFactor(1024, 576, ScreenMatchMode::MatchHeight);
  EXPECT_LT(ObjExtentions::uiOffsetX(), 0);
  auto r = nodeAt(900, 10);
  ObjExtentions::WidgetRight(r.get());
  EXPECT_LT(r->x(), 900);
}

// The node covers x 100 to 200 and y 100 to 150. The first touch starts inside and is released at
// 500, 400, which must give cancel in place of end and click, though the move out there is still
// reported. The tap at 150, 120 starts and ends inside. After dispose the same tap must reach no
// handler.
TEST_F(UiTools, TouchReleasedOutsideReportsCancelAndMovesKeepTheTouch) {
  rootOf(1024, 576);
  auto n = nodeAt(100, 100);
  std::vector<std::string> seen;
  bool touchDuringMove = false;
  ToolsUI::registerTouch(n.get(), [&](QFTouchEventContext& c) {
    if (c.bBegin) seen.push_back("begin");
    if (c.bMove) {
      seen.push_back("move");
      touchDuringMove = c.bTouch;
    }
    if (c.bEnd) seen.push_back("end");
    if (c.bCancel) seen.push_back("cancel");
    if (c.bClick) seen.push_back("click");
  });
  UiDriver::touchBegin(120, 120);
  UiDriver::touchMove(500, 400);
  UiDriver::touchEnd(500, 400);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "move", "cancel"}));
  EXPECT_TRUE(touchDuringMove);

  seen.clear();
  UiDriver::tap(150, 120);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "click"}));

  seen.clear();
  n->dispose();
  UiDriver::tap(150, 120);
  EXPECT_TRUE(seen.empty());
}

TEST_F(UiTools, HitTestUsesTheRectangleFromTheTopLeftCorner) {
  // At this scale the node covers 200 to 400 by 200 to 300 in global points, and both corners
  // count as inside. The point 402 maps to 201, just past the right edge at 200.
  rootOf(2048, 1152);  // content scale 2: global points are twice the root points
  auto n = nodeAt(100, 100, 100, 50);
  EXPECT_TRUE(ToolsUI::isContainGPosFgui(n.get(), 200, 200));
  EXPECT_TRUE(ToolsUI::isContainGPosFgui(n.get(), 400, 300));
  EXPECT_FALSE(ToolsUI::isContainGPosFgui(n.get(), 402, 300));
  EXPECT_FALSE(ToolsUI::isContainGPosFgui(n.get(), 198, 200));
  n->dispose();
  // The point lies within the old rectangle, so it is the disposal that makes the answer false.
  EXPECT_FALSE(ToolsUI::isContainGPosFgui(n.get(), 250, 250));
}

TEST_F(UiTools, PathInterpolationAndCurveEnds) {
  std::vector<Vector3> path;
  for (int i = 0; i < 10; ++i) path.push_back({static_cast<float>(i * 10), 0, 0});
  // Ten points have nine gaps, so 0.5 lands at position 4.5, halfway between 40 and 50. Factors
  // below 0 or above 1 stop at the ends, an empty path gives the zero vector and a single point
  // gives itself.
  EXPECT_EQ(ToolsUI::lerpPath(path, 0.5f), (Vector3{45, 0, 0}));
  EXPECT_EQ(ToolsUI::lerpPath(path, 0), path.front());
  EXPECT_EQ(ToolsUI::lerpPath(path, 1), path.back());
  EXPECT_EQ(ToolsUI::lerpPath(path, 7), path.back());
  EXPECT_EQ(ToolsUI::lerpPath(path, -1), path.front());
  EXPECT_EQ(ToolsUI::lerpPath({}, 0.5f), Vector3{});
  EXPECT_EQ(ToolsUI::lerpPath({{3, 4, 0}}, 0.5f), (Vector3{3, 4, 0}));

  Vector3 s{0, 0, 0}, c{50, 100, 0}, e{100, 0, 0};
  // The samples run from 0.1 to 1 in steps of a tenth, so the path leaves out the start point and
  // ends on the target. At 0.1 the first sample is (10, 18, 0).
  auto p = BezierUtil::GetBezier2Path(10, s, c, e);
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p.back(), e);
  Vector3 first = BezierUtil::Bezier2(s, c, e, 0.1f);
  EXPECT_FLOAT_EQ(p.front().x, first.x);
  EXPECT_FLOAT_EQ(p.front().y, first.y);
  EXPECT_EQ(BezierUtil::Bezier3(s, c, c, e, 0), s);
  EXPECT_EQ(BezierUtil::Bezier3(s, c, c, e, 1), e);
}

// Compares the last position exactly, because an object left slightly off its target would show.
// The starting value is one the flight should not produce, so a callback that never ran fails the
// check.
TEST_F(UiTools, CurvedFlightEndsExactlyAtTheTarget) {
  Vector3 last{-1, -1, -1};
  int steps = 0;
  bool done = false;
  ToolsUI::createBezier(0.5f, {10, 10, 0}, {300, 200, 0}, [&](const Vector3& p) {
    last = p;
    ++steps;
  }, 0.3f, 10).onComplete([&] { done = true; });
  runSeconds(0.6f);
  EXPECT_TRUE(done);
  EXPECT_GT(steps, 5);
  EXPECT_EQ(last, (Vector3{300, 200, 0}));
}

TEST_F(UiTools, DirectionAngles) {
  // Up is 0 and right is 90, so angles grow clockwise. Straight down must be 180 and not -180, and
  // the zero vector, which has no direction, gives 0.
  struct Case {
    Vector2 dir;
    float deg;
  };
  for (Case c : {Case{{0, 1}, 0}, Case{{1, 0}, 90}, Case{{-1, 0}, -90}, Case{{0, -1}, 180}, Case{{0, 0}, 0}})
    EXPECT_NEAR(ToolsUI::worldDirToRotation(c.dir), c.deg, 1e-3) << c.dir.x << "," << c.dir.y;
}

TEST_F(UiTools, BreathingRunsItsLoopsThenCallsBack) {
  auto n = nodeAt(0, 0);
  bool done = false;
  // One loop is 0.25 seconds up and 0.25 back, so two loops last 1 second. The scale peaks at
  // 0.25, the callback is still due at 0.55 and has come by 1.05, with the scale back at its start
  // value.
  ToolsUI::playBreathe(n.get(), 1.0f, 1.2f, 0.25f, 2, [&] { done = true; });
  runSeconds(0.25f);
  EXPECT_NEAR(n->scaleX(), 1.2f, 0.02f);
  runSeconds(0.3f);
  EXPECT_FALSE(done);
  runSeconds(0.5f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(n->scaleX(), 1.0f);
}

// The picture arrives on a later frame, so callers must not expect it when the call returns. Its
// size is the node's times the factor: 200 x 100 at 0.5 gives 100 x 50. For a null node the
// callback gets a null picture at once, without a frame in between.
TEST_F(UiTools, DrawToTextureAnswersAPictureOfTheScaledSize) {
  auto n = nodeAt(0, 0, 200, 100);
  std::shared_ptr<platform::Texture2D> got;
  bool called = false;
  ToolsUI::drawToTexture(n.get(), 0.5f, [&](std::shared_ptr<platform::Texture2D> t) {
    called = true;
    got = t;
  });
  EXPECT_FALSE(called);
  runFrames(1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 100);
  EXPECT_EQ(got->height(), 50);
  bool nullAnswer = false;
  ToolsUI::drawToTexture(nullptr, 1, [&](std::shared_ptr<platform::Texture2D> t) { nullAnswer = !t; });
  EXPECT_TRUE(nullAnswer);
}

TEST_F(UiTools, LoaderFetchesOnlyWebAddressesAndDropsStaleAnswers) {
  // Keeps the answer callbacks by address, so the test can answer late, out of order or with
  // nothing, and no network is used.
  std::map<std::string, QFGLoader::PictureAnswer> pending;
  QFGLoader::pictureSource = [&](const std::string& url, QFGLoader::PictureAnswer a) { pending[url] = a; };
  // Must come before newObject, so that the factory creates this loader type for
  // ObjectType::Loader; the cast below checks that it did.
  QFGLoader::registerAsLoader();
  auto loader = std::dynamic_pointer_cast<QFGLoader>(UIObjectFactory::newObject(ObjectType::Loader));
  ASSERT_TRUE(loader);

  // An address that is not http or https never reaches the source. It counts as neither loading
  // nor failed, so the loader just stays empty.
  loader->setURL("file:///etc/passwd");
  EXPECT_TRUE(pending.empty());
  EXPECT_FALSE(loader->loadFailed());
  EXPECT_FALSE(loader->texture());

  loader->setURL("https://example.invalid/a.png");
  loader->setURL("https://example.invalid/b.png");
  ASSERT_EQ(pending.size(), 2u);
  pending["https://example.invalid/a.png"](std::make_shared<platform::Texture2D>("a", 4, 4));
  EXPECT_FALSE(loader->texture());  // the address changed meanwhile
  auto b = std::make_shared<platform::Texture2D>("b", 4, 4);
  pending["https://example.invalid/b.png"](b);
  EXPECT_EQ(loader->texture(), b);

  loader->setURL("http://example.invalid/c.png");
  // A null picture is how the source reports a failed download.
  pending["http://example.invalid/c.png"](nullptr);
  EXPECT_TRUE(loader->loadFailed());

  loader->setURL("http://example.invalid/d.png");
  loader->dispose();
  pending["http://example.invalid/d.png"](b);  // late answer to a disposed loader: ignored
}

// The match under "first" is one level deeper than the second one, yet it is expected, because the
// search finishes a child's whole subtree before it goes on. A null root gives null.
TEST_F(UiTools, FindChildSearchesEachChildsSubtreeBeforeLaterSiblings) {
  auto* root = platform::GameObject::create("root").get();
  auto* first = platform::GameObject::create("first", root).get();
  auto* deep = platform::GameObject::create("a", first).get();
  platform::GameObject::create("a", root);
  EXPECT_EQ(ObjExtentions::FindChild(root, "a"), deep);
  EXPECT_EQ(ObjExtentions::FindChild(root, "none"), nullptr);
  EXPECT_EQ(ObjExtentions::FindChild(nullptr, "a"), nullptr);
}

TEST_F(UiTools, CollectionCopiesAndLookups) {
  std::vector<int> arr{3, 5, 3};
  // With duplicates the first position is returned, and a missing value gives -1.
  EXPECT_EQ(ObjExtentions::IndexOf(arr, 3), 0);
  EXPECT_EQ(ObjExtentions::IndexOf(arr, 9), -1);
  EXPECT_TRUE(ObjExtentions::Contains(arr, 5));
  std::map<std::string, int> m{{"a", 1}, {"b", 2}};
  EXPECT_EQ(ObjExtentions::GetKeys(m), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ObjExtentions::GetValues(m), (std::vector<int>{1, 2}));
  // The order follows the container: a set built from 2, 1 yields 1, 2.
  EXPECT_EQ(ObjExtentions::GetKeys(std::set<int>{2, 1}), (std::vector<int>{1, 2}));
  EXPECT_EQ(ObjExtentions::Clone(arr), arr);
  // A text id without an entry comes back unchanged.
  EXPECT_EQ(ObjExtentions::Lang("no such id"), "no such id");
}

}  // namespace
