/*
 * Lays the guide screen out around a target that can sit anywhere in the UI tree. Loading takes
 * the context, fills the tip and sets up the hand; from then on refresh measures the target again
 * on every update. Positions are worked out in the coordinates of the root node and converted to a
 * node's parent only when that node is placed. The hand has two drivers that must not mix: refresh
 * places it when there are no drag targets, a looping tween moves it when there are.
 */
#include "progression/guide/PanelGuide.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ToolsUI.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"

using namespace platform::ui;
using platform::Vector2;
namespace tw = platform::tween;

namespace {

// Held as edges so that uniting is one min or max per side: x 0..50 with x 200..250 gives 0..250.
struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
  Vector2 centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  Rect unite(const Rect& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
};

// The product of the scales from the object up to the UI root.
Vector2 absoluteScale(const GObject& obj) {
  Vector2 s{1, 1};
  // Stops below GRoot, whose own scale is not counted: 0.5 inside a parent of 2 gives 1.
  for (const GObject* o = &obj; o && o != GRoot::inst(); o = o->parent()) {
    s.x *= o->scaleX();
    s.y *= o->scaleY();
  }
  return s;
}

// The object's rectangle in the coordinates of `root`: its top-left corner (pivot and placement
// counted) and its size times `scale`.
Rect rectOf(const GObject& obj, const GComponent& root, Vector2 scale) {
  Vector2 corner = root.rootToLocal(obj.localToRoot({0, 0}));
  Vector2 far{corner.x + obj.width() * scale.x, corner.y + obj.height() * scale.y};
  // A negative scale puts the far corner first; sorting keeps left <= right. Corner x 100, width
  // 40, scale -1 gives 60..100.
  return {std::min(corner.x, far.x), std::min(corner.y, far.y), std::max(corner.x, far.x), std::max(corner.y, far.y)};
}

// A point of `root` in the coordinates of obj's parent.
Vector2 inParentOf(const GObject& obj, const GComponent& root, Vector2 p) {
  const GComponent* parent = obj.parent();
  if (!parent || parent == &root) return p;
  return parent->rootToLocal(root.localToRoot(p));
}

void putAt(GObject* obj, const GComponent& root, Vector2 p) {
  if (!obj) return;
  Vector2 q = inParentOf(*obj, root, p);
  obj->setXY(q.x, q.y);
}

// Gives obj the size and moves it so that its middle lies on c (any pivot).
void centreOn(GObject* obj, const GComponent& root, Vector2 c, float w, float h) {
  if (!obj) return;
  // The size comes first, because the middle measured below depends on it.
  obj->setSize(w, h);
  Vector2 want = inParentOf(*obj, root, c);
  Vector2 now = obj->localToParent({w / 2, h / 2});
  // Moves by the gap between the two middles: x 200 with the middle at 250 and wanted at 300
  // becomes 250.
  obj->setXY(obj->x() + want.x - now.x, obj->y() + want.y - now.y);
}

// The middle of obj in the coordinates of `root`.
Vector2 centreOf(const GObject& obj, const GComponent& root) {
  return root.rootToLocal(obj.localToRoot({obj.width() / 2, obj.height() / 2}));
}

}  // namespace

PanelGuide::PanelGuide() {
  panelLayer = PANEL_LAYER::UI_TOP;
  panelStyle = PANEL_STYLE::DIALOG;
  bShowMask = false;
  bOpenAndCloseAnim = false;
}

void PanelGuide::getExportNodeNames() {
  touchTop = ExportViewTool::bind<GObject>(*this, "touchTop");
  touchBottom = ExportViewTool::bind<GObject>(*this, "touchBottom");
  touchLeft = ExportViewTool::bind<GObject>(*this, "touchLeft");
  touchRight = ExportViewTool::bind<GObject>(*this, "touchRight");
  comGuideTip = ExportViewTool::bind<GComponent>(*this, "comGuideTip");
  // This label sits inside the tip, so it is looked up there and not on the screen itself.
  labelContent = comGuideTip ? ExportViewTool::bind<GObject>(*comGuideTip, "labelContent") : nullptr;
  graphMask = ExportViewTool::bind<GGraph>(*this, "graphMask");
  graphClick = ExportViewTool::bind<GGraph>(*this, "graphClick");
  graphShow = ExportViewTool::bind<GGraph>(*this, "graphShow");
  graphHand = ExportViewTool::bind<GGraph>(*this, "graphHand");
}

void PanelGuide::onLoaded() {
  // The pointer form of any_cast yields null for another payload type instead of throwing; the
  // screen then opens without tip text or framing.
  const auto* given = std::any_cast<std::shared_ptr<PanelGuideContext>>(&context);
  ctx = given ? *given : nullptr;
  if (!resNode) return;
  const GComponent& root = *resNode;

  if (comGuideTip) {
    comGuideTip->setScale(0, 0);
    GTween::to({0, 0}, {1, 1}, kTipPopTime).setTarget(comGuideTip, TweenProp::Scale).setEase(EaseType::BackOut);
    const std::string content = ctx ? ctx->content : std::string();
    if (!content.empty()) {
      if (labelContent) labelContent->setText(content);
      comGuideTip->setVisible(true);
    } else {
      comGuideTip->setVisible(false);
    }
    Vector2 w = ctx ? ctx->widget : Vector2{};
    // Each axis falls back on its own: factors {0.25, 0} on a 1000 by 600 root put the tip at
    // (250, 300).
    float fx = w.x > 0 ? w.x : 0.5f;
    float fy = w.y > 0 ? w.y : 0.5f;
    putAt(comGuideTip, root, {fx * root.width(), fy * root.height()});
  }

  GObject* target = ctx ? ctx->target.get() : nullptr;
  // The effect and the drag tween are set up only here, so a target that has no width yet at load
  // gets neither.
  if (target && target->width() > 0 && graphHand) {
    if (ctx->dragTargets.empty()) {
      addEffect(kHandEffect, graphHand, 0, kHandEffectScale);
    } else {
      addEffect(kDragHandEffect, graphHand, 0, kHandEffectScale);
      startDragSequence();
    }
  }

  // A failed first layout is only logged, so that the touch handler below is still registered.
  try {
    refresh();
  } catch (const std::exception& e) {
    platform::log::warning(std::string("PanelGuide.refresh: ") + e.what());
  }

  ToolsUI::registerTouch(resNode.get(), [](QFTouchEventContext& touch) {
    if (touch.bClick) mgrGuide::sendGuideMsg(mgrGuide::kClickGuideMask);
  });
}

// Needs ctx, a live target and graphHand; onLoaded checks all three before the call.
void PanelGuide::startDragSequence() {
  GObject* target = ctx->target.get();
  const GComponent& root = *resNode;
  // The hand starts on the target, so every round of the loop is the same path.
  putAt(graphHand, root, centreOf(*target, root));
  // The tween holds a weak handle and locks it on each access, so a step after the node has gone
  // does nothing.
  auto hand = graphHand->handle<GObject>();
  platform::Ptr<platform::Object> owner(hand);
  auto moveTo = [hand, owner](Vector2 p) {
    return tw::to<Vector2>(
               [hand] {
                 auto n = hand.lock();
                 return n ? n->xy() : Vector2{};
               },
               [hand](const Vector2& v) {
                 if (auto n = hand.lock()) n->setXY(v.x, v.y);
               },
               p, kDragStepTime)
        .setTarget(owner);
  };
  tween = tw::sequence();
  // The stops are computed once, here. Targets A and B give the path target, A, B, target: three
  // steps of kDragStepTime each.
  for (const auto& d : ctx->dragTargets)
    if (d) tween.append(moveTo(inParentOf(*graphHand, root, centreOf(*d, root))));
  tween.append(moveTo(inParentOf(*graphHand, root, centreOf(*target, root))));
  // The loop has no end of its own; Dispose has to kill it.
  tween.setLoops(-1, tw::LoopType::Restart).setAutoKill(false).setTarget(owner);
}

void PanelGuide::onUpdate() {
  if (!ctx) return;
  try {
    refresh();
  } catch (const std::exception& e) {
    platform::log::warning(std::string("PanelGuide.refresh: ") + e.what());
  }
}

void PanelGuide::refresh() {
  if (!ctx || !resNode) return;
  const GComponent& root = *resNode;
  // Only the mask half of the value counts here; the click and noclick variants are laid out
  // alike.
  const bool noMask =
      ctx->maskType == E_GUIDE_MASK_TYPE::nomask_click || ctx->maskType == E_GUIDE_MASK_TYPE::nomask_noclick;
  if (graphMask) graphMask->setVisible(!noMask);
  GObject* target = ctx->target.get();
  if (!target || target->isDisposed()) {
    // A guide with only a tip text also ends here, so it shows its tip without darkening.
    if (graphMask) graphMask->setVisible(false);
    return;
  }
  Vector2 scale = absoluteScale(*target);
  scale = {std::fabs(scale.x), std::fabs(scale.y)};
  // A target shrunk to nothing (closing, hidden by scale) keeps the last layout.
  if (scale.x <= 0.01f || scale.y <= 0.01f) return;

  Rect r = rectOf(*target, root, scale);
  for (const auto& d : ctx->dragTargets)
    if (d) r = r.unite(rectOf(*d, root, absoluteScale(*d)));

  centreOn(graphClick, root, r.centre(), r.width(), r.height());
  centreOn(graphShow, root, r.centre(), r.width(), r.height());

  // With drag targets the hand's sequence places it.
  if (graphHand && ctx->dragTargets.empty()) {
    // Two thirds into the frame: x 100..400 and y 200..260 give (300, 240).
    Vector2 hand{r.left + r.width() * 2 / 3, r.top + r.height() * 2 / 3};
    putAt(graphHand, root, hand);
    // Near the right edge the hand is flipped. On a 1000 wide screen a 300 wide frame at x 600 has
    // its hand at 800, beyond 700, so it is mirrored; at x 100 the hand is at 300 and is not.
    bool mirror = hand.x > GRoot::inst()->width() - r.width();
    graphHand->setScale(mirror ? -1.0f : 1.0f, graphHand->scaleY());
  }

  // Each touch frame follows one edge of the frame and stays at the root's middle on the other
  // axis.
  putAt(touchTop, root, {root.width() / 2, r.top});
  putAt(touchBottom, root, {root.width() / 2, r.bottom});
  putAt(touchLeft, root, {r.left, root.height() / 2});
  putAt(touchRight, root, {r.right, root.height() / 2});
}

void PanelGuide::Dispose() {
  tween.kill();
  PanelBase::Dispose();
}

// The on_click handlers only log; the tap that drives a guide comes from the touch handler set in
// onLoaded.
void PanelGuide::on_click_graphMask() { platform::log::info("---> on_click_graphMask"); }
void PanelGuide::on_click_graphClick() { platform::log::info("---> on_click_graphClick"); }
void PanelGuide::on_click_graphShow() { platform::log::info("---> on_click_graphShow"); }
void PanelGuide::on_click_graphHand() { platform::log::info("---> on_click_graphHand"); }
