// The guide screen's layout around its target, its tip, its hand and its taps.
#include <gtest/gtest.h>

#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/res/AssetBundleManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "progression/guide/mgrGuide.h"
#include "tests/progression/guide/GuideFixture.h"

namespace {

using platform::Vector2;
using platform::ui::GObject;
using testing_support::UiDriver;

// The tests here build the context by hand and open the screen directly, so what they expect of
// the layout depends on that context and on the nodes placed by addNode.
class GuideScreen : public guide_test::GuideTest {
 protected:
  // The screen gets its own shared copy of the context, wrapped in std::any. Changing `ctx` after
  // this call therefore has no effect on the open screen.
  std::shared_ptr<PanelGuide> open(const PanelGuideContext& ctx) {
    auto screen = Director::openPanel<PanelGuide>(std::any(std::make_shared<PanelGuideContext>(ctx)), nullptr);
    EXPECT_TRUE(screen->isLoaded());
    return screen;
  }
  // The context holds a handle rather than a pointer, which lets a test dispose the target while
  // the screen is still open.
  static PanelGuideContext on(GObject* target) {
    PanelGuideContext ctx;
    ctx.target = target->handle();
    return ctx;
  }
  // The object's middle in root coordinates.
  static Vector2 middle(const GObject* o) { return o->localToRoot({o->width() / 2, o->height() / 2}); }
};

// Evaluates `v` once, so a call such as middle() can be passed. The tolerance of 0.05 lets rounded
// expectations like 233.33 stand for 233.333.
#define EXPECT_AT(v, ex, ey)      \
  do {                            \
    Vector2 at_ = (v);            \
    EXPECT_NEAR(at_.x, ex, 0.05); \
    EXPECT_NEAR(at_.y, ey, 0.05); \
  } while (0)

// All three placements cover the same root rectangle, x 100 to 300 and y 50 to 150, so one set of
// expectations serves them all. It shows that the frame is computed in root coordinates and not
// from the target's own position and size.
TEST_F(GuideScreen, FramesA200By100TargetAt100And50HoweverItIsPlaced) {
  struct Case {
    const char* what;
    std::function<GObject*()> make;
  } cases[] = {
      {"top-left placed", [] { return addNode("t", 100, 50, 200, 100); }},
      {"pivot 0.5 as anchor at (200, 100)",
       [] {
         // With the pivot as anchor, setXY places the middle of the node: 200 - 0.5 * 200 = 100
         // and 100 - 0.5 * 100 = 50 give the same top left corner.
         auto* t = addNode("t", 0, 0, 200, 100);
         t->setPivot(0.5f, 0.5f, true);
         t->setXY(200, 100);
         return t;
       }},
      {"half size inside a parent scaled 2",
       [] {
         // The parent stays at the origin and doubles everything inside it: position (50, 25)
         // becomes (100, 50) and size 100 x 50 becomes 200 x 100.
         auto parent = std::make_shared<platform::ui::GComponent>();
         parent->setScale(2, 2);
         Director::getLayer(PANEL_LAYER::BOTTOM)->addChild(parent);
         return addNode("t", 50, 25, 100, 50, parent.get());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = open(on(c.make()));
    for (GObject* g : {static_cast<GObject*>(screen->graphClick), static_cast<GObject*>(screen->graphShow)}) {
      EXPECT_FLOAT_EQ(g->width(), 200);
      EXPECT_FLOAT_EQ(g->height(), 100);
      EXPECT_AT(middle(g), 200, 100);
    }
    // The hand is expected two thirds of the way across and down the frame: 100 + 200 * 2 / 3 =
    // 233.33 and 50 + 100 * 2 / 3 = 116.67.
    EXPECT_AT(screen->graphHand->xy(), 233.33f, 116.67f);
    EXPECT_FLOAT_EQ(screen->graphHand->scaleX(), 1);
    // Each touch area sits on one edge of the frame and is centred on the root along the other
    // axis: 512 and 288 are half of 1024 and 576, while 300 = 100 + 200 and 150 = 50 + 100 are the
    // far edges.
    EXPECT_AT(screen->touchTop->xy(), 512, 50);
    EXPECT_AT(screen->touchBottom->xy(), 512, 150);
    EXPECT_AT(screen->touchLeft->xy(), 100, 288);
    EXPECT_AT(screen->touchRight->xy(), 300, 288);
    EXPECT_TRUE(screen->graphMask->visible());
    screen->close(true);
  }
}

// Only the mask half of the type decides visibility; the click half makes no difference to it.
// Losing the target hides the mask as well, even with the context's default type, which showed it
// in the framing test.
TEST_F(GuideScreen, MaskFollowsTheMaskTypeAndATargetThatIsGone) {
  struct Case {
    E_GUIDE_MASK_TYPE type;
    bool mask;
  } cases[] = {{E_GUIDE_MASK_TYPE::mask_click, true},
               {E_GUIDE_MASK_TYPE::mask_noclick, true},
               {E_GUIDE_MASK_TYPE::nomask_click, false},
               {E_GUIDE_MASK_TYPE::nomask_noclick, false}};
  for (const auto& c : cases) {
    auto ctx = on(addNode("t", 100, 50, 200, 100));
    ctx.maskType = c.type;
    auto screen = open(ctx);
    EXPECT_EQ(screen->graphMask->visible(), c.mask) << static_cast<int>(c.type);
    screen->close(true);
  }
  auto* target = addNode("t", 100, 50, 200, 100);
  auto screen = open(on(target));
  target->dispose();
  runFrames(1);
  EXPECT_FALSE(screen->graphMask->visible());
}

// The move to (300, 150) puts the middle at (300 + 100, 150 + 50). A scale of 0.01 then leaves the
// target only 2 wide, and the frame must keep its former width of 200 instead of collapsing.
TEST_F(GuideScreen, FollowsAMovingTargetAndKeepsTheLastLayoutWhenItShrinksToNothing) {
  auto* target = addNode("t", 100, 50, 200, 100);
  auto screen = open(on(target));
  target->setXY(300, 150);
  runFrames(1);
  EXPECT_AT(middle(screen->graphShow), 400, 200);
  target->setScale(0.01f, 1);
  runFrames(1);
  EXPECT_AT(middle(screen->graphShow), 400, 200);
  EXPECT_FLOAT_EQ(screen->graphShow->width(), 200);
}

// The target ends at x 1000 of 1024. The hand keeps its two-thirds point, 900 + 100 * 2 / 3 =
// 966.67, and only its horizontal scale is negated.
TEST_F(GuideScreen, HandIsMirroredNearTheRightEdge) {
  auto screen = open(on(addNode("t", 900, 50, 100, 100)));
  EXPECT_AT(screen->graphHand->xy(), 966.67f, 116.67f);
  EXPECT_FLOAT_EQ(screen->graphHand->scaleX(), -1);
}

// The x factor gives 0.25 * 1024 = 256. A y factor of 0 gives 288, half the root height, and not
// the top edge.
TEST_F(GuideScreen, TipPopsAtItsFactorsOfTheRootSize) {
  auto ctx = on(addNode("t", 100, 50, 200, 100));
  ctx.content = "点这里";
  ctx.widget = {0.25f, 0};
  auto screen = open(ctx);
  EXPECT_TRUE(screen->comGuideTip->visible());
  EXPECT_EQ(screen->labelContent->text(), "点这里");
  EXPECT_AT(screen->comGuideTip->xy(), 256, 288);
  // The tip opens at scale 0 and has to reach full size within 0.35 s.
  EXPECT_FLOAT_EQ(screen->comGuideTip->scaleX(), 0);
  runSeconds(0.35f);
  EXPECT_FLOAT_EQ(screen->comGuideTip->scaleX(), 1);
  screen->close(true);

  auto silent = open(on(addNode("t", 100, 50, 200, 100)));
  EXPECT_FALSE(silent->comGuideTip->visible());
}

TEST_F(GuideScreen, WithADragTargetTheHandTravelsToItAndBackEverySecond) {
  auto ctx = on(addNode("t", 100, 50, 200, 100));
  ctx.dragTargets.push_back(addNode("d", 600, 300, 100, 100)->handle());
  auto screen = open(ctx);
  // The frame is the union of both.
  EXPECT_FLOAT_EQ(screen->graphClick->width(), 600);
  // The target covers (100, 50) to (300, 150) and the drag node (600, 300) to (700, 400), so the
  // union is 600 x 350 with its middle at (400, 225).
  EXPECT_FLOAT_EQ(screen->graphClick->height(), 350);
  EXPECT_AT(middle(screen->graphClick), 400, 225);
  EXPECT_AT(screen->graphHand->xy(), 200, 100);  // starts on the target
  // One leg lasts a second: the hand is at the drag node's middle (650, 350) on odd seconds and
  // back at the target's middle on even ones. The tolerance of 12 allows for a frame that falls
  // slightly beside the turn.
  struct Stop {
    float at;
    Vector2 hand;
  } stops[] = {{1, {650, 350}}, {2, {200, 100}}, {3, {650, 350}}};
  float t = 0;
  for (const auto& s : stops) {
    runSeconds(s.at - t);
    t = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(screen->graphHand->x(), s.hand.x, 12);
    EXPECT_NEAR(screen->graphHand->y(), s.hand.y, 12);
  }
  // The tween is copied before the close so that it can still be queried afterwards. Closing must
  // stop it, since otherwise it would go on moving a hand whose screen is gone.
  auto tween = screen->tween;
  EXPECT_TRUE(tween.isActive());
  screen->close(true);
  EXPECT_FALSE(tween.isActive());
}

TEST_F(GuideScreen, TheShippedFingerShowsInTheHandHolderUntilTheScreenCloses) {
  compose::registerComponentTypes();
  AssetBundleManager::settings().looseAssetsRoot = (testing_support::sourceDir() / "assets").string();
  AssetBundleManager::create();
  bool ready = false;
  // `ready` is asserted straight after the call, so the callback has to run before Initialize
  // returns.
  AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; });
  ASSERT_TRUE(ready);
  struct Case {
    bool drag;
    const char* effect;
    const char* name;
  } cases[] = {{false, PanelGuide::kHandEffect, "fx_ui_loop_finger02_anim"},
               {true, PanelGuide::kDragHandEffect, "fx_ui_loop_finger01"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ctx = on(addNode("t", 100, 50, 200, 100));
    if (c.drag) ctx.dragTargets.push_back(addNode("d", 600, 300, 100, 100)->handle());
    auto screen = open(ctx);
    runFrames(3);
    EXPECT_EQ(screen->effs.count(c.effect), 1u);
    auto* finger = dynamic_cast<platform::GameObject*>(screen->graphHand->nativeObject().get());
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->name(), c.name);
    EXPECT_FLOAT_EQ(finger->transform()->localScale().x, PanelGuide::kHandEffectScale);
    if (!c.drag) {
      EXPECT_EQ(finger->getComponent<SpriteSheetPlayer>()->currentAnimName, "tap");
    }
    // The raw `finger` pointer must not be used once the close has destroyed the object. The Ptr
    // can still be tested then, and turns false.
    auto handle = platform::Ptr<platform::GameObject>::from(finger);
    screen->close(true);
    EXPECT_FALSE(handle);
  }
}

// A tap on the target and one beside it both send the same event, so the screen itself does not
// tell them apart.
TEST_F(GuideScreen, EveryTapSendsClickGuideMask) {
  std::vector<std::string> events;
  CommonLisener listener;
  QFEventDispatcher::RegisterEvent(mgrGuide::kMsgGuideEvent, &listener, [&](const std::any& e) {
    events.push_back(std::any_cast<std::string>(e));
  });
  auto* target = addNode("t", 100, 50, 200, 100);
  open(on(target));
  UiDriver::tap(200, 100);  // on the target
  UiDriver::tap(900, 500);  // beside it
  EXPECT_EQ(events, (std::vector<std::string>{"clickGuideMask", "clickGuideMask"}));
  // The lambda captures the local `events` by reference, so the listener has to be removed before
  // the test returns.
  QFEventDispatcher::RemoveEvent(&listener);
}

// The int in the std::any is not a context, so `ctx` stays null while the screen still loads. The
// two frames check that the per-frame work copes with that.
TEST_F(GuideScreen, OpenedWithoutAContextShowsNothingAndDoesNotLayOut) {
  auto screen = Director::openPanel<PanelGuide>(std::any(42), nullptr);
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_EQ(screen->ctx, nullptr);
  EXPECT_FALSE(screen->comGuideTip->visible());
  runFrames(2);
  EXPECT_TRUE(screen->effs.empty());
}

}  // namespace
