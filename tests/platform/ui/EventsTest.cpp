/*
 * Touches simulated by the driver pass through a tree of nested UI objects, and the tests check
 * which object is hit and which listeners hear the event. A hit search finds the deepest object
 * that accepts the point, and a click then climbs through its parents until something stops it.
 * The remaining tests cover conversion between local and root coordinates and the way the root
 * fits its design size to the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace platform::ui;
using testing_support::UiDriver;

namespace {

class UiEvents : public testing_support::GameTest {
 protected:
  // In root coordinates outer covers 100 to 400 on both axes, inner 150 to 250 and leaf 160 to
  // 200. So 170 falls in all three, 240 in inner and outer, and 120 in outer alone.
  void SetUp() override {
    GameTest::SetUp();
    GRoot::inst()->setContentScaleFactor(1024, 576);
    outer = std::make_shared<GComponent>();
    outer->setName("outer");
    outer->setSize(300, 300);
    outer->setXY(100, 100);
    inner = std::make_shared<GComponent>();
    inner->setName("inner");
    inner->setSize(100, 100);
    inner->setXY(50, 50);
    leaf = std::make_shared<GGraph>();
    leaf->setName("leaf");
    leaf->setSize(40, 40);
    leaf->setXY(10, 10);
    inner->addChild(leaf);
    outer->addChild(inner);
    GRoot::inst()->addChild(outer);
  }
  void record(GObject* o, const char* type, const std::string& tag) {
    // The tag is copied into the listener, but seen is reached through this, so the fixture must
    // outlive the events.
    o->listener(type).add([this, tag](EventContext&) { seen.push_back(tag); });
  }
  std::shared_ptr<GComponent> outer, inner;
  std::shared_ptr<GGraph> leaf;
  std::vector<std::string> seen;
};

TEST_F(UiEvents, ClickBubblesFromDeepestHitObjectUntilStopped) {
  record(leaf.get(), kEventClick, "leaf");
  record(inner.get(), kEventClick, "inner");
  record(outer.get(), kEventClick, "outer");
  UiDriver::tap(100 + 50 + 20, 100 + 50 + 20);  // inside leaf
  EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "inner", "outer"}));

  seen.clear();
  // Added after inner's recorder, which therefore still hears the click; what is cut off is the
  // climb to outer.
  inner->onClick().add([](EventContext& c) { c.stopPropagation(); });
  UiDriver::tap(170, 170);
  EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "inner"}));

  // outside leaf but inside the opaque inner component: leaf hears nothing
  seen.clear();
  UiDriver::tap(100 + 50 + 90, 100 + 50 + 90);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner"}));
}

TEST_F(UiEvents, ClickOnlyWhenReleasedInsideTheObjectWhereTheTouchBegan) {
  record(leaf.get(), kEventClick, "leaf");
  record(inner.get(), kEventClick, "inner");
  record(outer.get(), kEventClick, "outer");
  struct Case {
    float endX, endY;
    std::vector<std::string> expected;
  } cases[] = {
      {170, 170, {"leaf", "inner", "outer"}},  // same spot
      {240, 240, {"inner", "outer"}},           // slid off leaf, still inside inner
      {120, 120, {"outer"}},                    // left inner, inside outer
      {900, 500, {}},                           // left everything
  };
  // The click goes to objects that contain both the start and the release. A release at 240 is off
  // the leaf but still within inner, so the climb begins at inner.
  for (const auto& c : cases) {
    seen.clear();
    UiDriver::touchBegin(170, 170);
    UiDriver::touchMove(c.endX, c.endY);
    UiDriver::touchEnd(c.endX, c.endY);
    EXPECT_EQ(seen, c.expected) << "release at " << c.endX << "," << c.endY;
  }
}

TEST_F(UiEvents, CapturedTouchKeepsReportingAfterTheFingerLeaves) {
  std::vector<std::string> moves;
  // Capturing sends later moves and the release to the leaf wherever the finger is. Inner's own
  // move listener stays silent, and the leaf still gets its roll-out.
  leaf->onTouchBegin().add([](EventContext& c) { c.captureTouch(); });
  leaf->onTouchMove().add([&](EventContext& c) { moves.push_back("move " + std::to_string(int(c.inputEvent.x))); });
  leaf->onTouchEnd().add([&](EventContext&) { moves.push_back("end"); });
  record(leaf.get(), kEventRollOut, "rollOut");
  inner->onTouchMove().add([&](EventContext&) { moves.push_back("inner move"); });

  UiDriver::touchBegin(170, 170);
  UiDriver::touchMove(600, 400);  // far outside everything
  UiDriver::touchEnd(700, 400);
  EXPECT_EQ(moves, (std::vector<std::string>{"move 600", "end"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"rollOut"}));

  // without capture, the leaf hears nothing once the finger is elsewhere
  moves.clear();
  // This removes the listener that captured the touch; the move and end listeners stay in place,
  // so their silence below is due to the missing capture.
  leaf->onTouchBegin().clear();
  UiDriver::touchBegin(170, 170);
  UiDriver::touchMove(600, 400);
  UiDriver::touchEnd(600, 400);
  EXPECT_TRUE(moves.empty());
}

TEST_F(UiEvents, HiddenAndUntouchableObjectsLetTouchesThrough) {
  record(leaf.get(), kEventClick, "leaf");
  record(inner.get(), kEventClick, "inner");
  leaf->setVisible(false);
  // With the leaf hidden, inner is the deepest object hit, and this tap gives the single entry
  // expected at the end.
  UiDriver::tap(170, 170);
  leaf->setVisible(true);
  inner->setTouchable(false);  // the whole subtree
  UiDriver::tap(170, 170);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner"}));
  EXPECT_EQ(GRoot::inst()->objectAt({170, 170}), outer.get());
}

TEST_F(UiEvents, NonOpaqueComponentIsOnlyHitThroughItsChildren) {
  inner->setOpaque(false);
  EXPECT_EQ(GRoot::inst()->objectAt({170, 170}), leaf.get());
  // The point lies within inner but on none of its children, so the search falls through to outer.
  EXPECT_EQ(GRoot::inst()->objectAt({240, 240}), outer.get());
}

TEST_F(UiEvents, AChildShrunkToNothingTakesNoTouch) {
  // Scale 0 on either axis, as a widget waiting to grow in: the touch goes to what lies below.
  for (auto scale : {platform::Vector2{0, 0}, platform::Vector2{1, 0}}) {
    inner->setScale(scale.x, scale.y);
    // This is inner's own origin, the point onto which a zero scale on both axes collapses it, and
    // even there it must not be hit.
    EXPECT_EQ(GRoot::inst()->objectAt({100 + 50, 100 + 50}), outer.get());
    EXPECT_EQ(GRoot::inst()->objectAt({390, 390}), outer.get());
  }
  inner->setScale(1, 1);
  EXPECT_EQ(GRoot::inst()->objectAt({170, 170}), leaf.get());
}

TEST_F(UiEvents, HandlerDisposingItsObjectDuringClickIsSafe) {
  // Disposing inner takes it out of outer while the click is still climbing from the leaf, yet the
  // event must go on to outer.
  leaf->onClick().add([this](EventContext&) { inner->dispose(); });
  record(outer.get(), kEventClick, "outer");
  UiDriver::tap(170, 170);
  EXPECT_TRUE(inner->isDisposed());
  EXPECT_EQ(outer->numChildren(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer"}));
}

TEST_F(UiEvents, ScaledAndRotatedObjectsConvertPointsBothWays) {
  // With the last argument true, the position places the pivot, here the leaf's centre, and not
  // its top left corner. The centre is then at 100 + 50 + 50 = 200 on both root axes.
  leaf->setPivot(0.5f, 0.5f, true);
  leaf->setXY(50, 50);
  leaf->setScale(2, 2);
  leaf->setRotation(90);
  // The point is 20 to the right of the centre; doubled by the scale it is 40, and the rotation
  // turns that into 40 downwards, giving (200, 240).
  auto p = leaf->localToRoot({40, 20});  // right edge middle -> after 90° it points down
  EXPECT_NEAR(p.x, 100 + 50 + 50, 1e-3);
  EXPECT_NEAR(p.y, 100 + 50 + 50 + 40, 1e-3);
  auto back = leaf->rootToLocal(p);
  EXPECT_NEAR(back.x, 40, 1e-3);
  EXPECT_NEAR(back.y, 20, 1e-3);
}

// One screen size in pixels with the scale factor and the root size in UI units expected for it.
struct ScaleCase {
  int screenW, screenH;
  float scale, rootW, rootH;
};

class UiContentScale : public testing_support::GameTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiContentScale, FitsDesignSizeMatchingWidthOrHeight) {
  const auto& c = GetParam();
  platform::Screen::setSize(c.screenW, c.screenH);
  // The smaller of the two ratios wins, so the design area fits whole. For 2400 x 1080 they are
  // 2400 / 1024 = 2.34 and 1080 / 576 = 1.875, and the root becomes 2400 / 1.875 = 1280 wide. For
  // 2048 x 1536 the width ratio, 2, is the smaller, and the height grows to 1536 / 2 = 768.
  GRoot::inst()->setContentScaleFactor(1024, 576);
  EXPECT_NEAR(GRoot::inst()->contentScaleFactor(), c.scale, 1e-4);
  EXPECT_FLOAT_EQ(GRoot::inst()->width(), c.rootW);
  EXPECT_FLOAT_EQ(GRoot::inst()->height(), c.rootH);
  // a screen pixel maps to root units through the scale
  auto g = std::make_shared<GGraph>();
  g->setSize(10, 10);
  GRoot::inst()->addChild(g);
  auto global = g->localToGlobal({10, 0});
  EXPECT_NEAR(global.x, 10 * c.scale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiContentScale,
                         ::testing::Values(ScaleCase{2400, 1080, 1.875f, 1280, 576},  // 20:9
                                           ScaleCase{2048, 1536, 2.0f, 1024, 768},    // 4:3
                                           ScaleCase{1024, 576, 1.0f, 1024, 576}),
                         [](const auto& info) {
                           // Test name suffixes may hold just letters, digits and underscores, so
                           // the sizes are joined with an x, as in 2400x1080.
                           return std::to_string(info.param.screenW) + "x" + std::to_string(info.param.screenH);
                         });

TEST_F(UiEvents, RootFollowsAScreenSizeChangeOnTheNextFrame) {
  platform::Screen::setSize(2400, 1080);
  // The scale factor is not set again after the resize: the frame itself refits the root, using
  // the design size given in SetUp.
  runFrames(1);
  EXPECT_FLOAT_EQ(GRoot::inst()->width(), 1280);
}

}  // namespace
