/*
 * Owns the single UI root and drives it from two frame hooks: update() advances animations and
 * components, dispatchInput() feeds queued touches to touchBegin(), touchMove() and touchEnd().
 * Each touch id keeps its own state for pressed target, captures and hovered objects. Handlers may
 * dispose objects in the middle of a dispatch, so routes through the tree are held as weak handles
 * and locked just before use.
 */
#include "platform/ui/GRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Pointer.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

namespace {

std::shared_ptr<GRoot>& rootHolder() {
  static std::shared_ptr<GRoot> root;
  return root;
}

// The hooks are registered once per process and look the root up through inst() on each run. They
// hold no pointer to it, so they keep working with the new root after resetForTests().
void ensureHooks() {
  static bool done = false;
  if (done) return;
  done = true;
  Frame::addHook(
      FramePhase::UI, "ui", [] { GRoot::inst()->update(Time::unscaledDeltaTime()); }, HookPlace::UiTweens);
  Frame::addHook(
      FramePhase::UI, "ui input events", [] { GRoot::inst()->dispatchInput(); }, HookPlace::UiInputEvents);
  registerResetHook("platform::ui", [] { GRoot::resetForTests(); });
}

}  // namespace

GRoot::GRoot() { setName("GRoot"); }
GRoot::~GRoot() = default;

GRoot* GRoot::inst() {
  auto& r = rootHolder();
  if (!r) {
    // The holder is filled before the calls below, so a nested inst() finds this root instead of
    // building a second one.
    r = std::make_shared<GRoot>();
    r->applyScreenSize();
    ensureHooks();
  }
  return r.get();
}

void GRoot::setContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode mode) {
  designW_ = designWidth;
  designH_ = designHeight;
  mode_ = mode;
  applyScreenSize();
}

// Taking the smaller ratio keeps the whole design area on screen. A 1000x500 design on a 2000x1500
// screen has ratios 2 and 3, so the scale is 2 and the root becomes 1000x750. Without a design
// size the scale stays 1.
void GRoot::applyScreenSize() {
  screenW_ = Screen::width();
  screenH_ = Screen::height();
  float s = 1;
  if (designW_ > 0 && designH_ > 0 && screenW_ > 0 && screenH_ > 0) {
    float sx = static_cast<float>(screenW_) / designW_;
    float sy = static_cast<float>(screenH_) / designH_;
    switch (mode_) {
      case ScreenMatchMode::MatchWidthOrHeight: s = std::min(sx, sy); break;
      case ScreenMatchMode::MatchWidth: s = sx; break;
      case ScreenMatchMode::MatchHeight: s = sy; break;
    }
  }
  scale_ = s > 0 ? s : 1;
  setSize(std::round(screenW_ / scale_), std::round(screenH_ / scale_), true);
}

// Finds the state of a touch id or adds it. Adding can move the vector's storage, so a reference
// returned earlier may not survive a call with a new id.
GRoot::Touch& GRoot::touch(int id) {
  for (auto& t : touches_)
    if (t.id == id) return t;
  touches_.push_back(Touch{});
  touches_.back().id = id;
  return touches_.back();
}

bool GRoot::isTouching(int touchId) const {
  for (auto& t : touches_)
    if (t.id == touchId) return t.down;
  return false;
}

GTextInput* GRoot::focusedTextInput() const {
  auto* input = dynamic_cast<GTextInput*>(focus_.get());
  return input && input->editable && input->isShown() ? input : nullptr;
}

GObject* GRoot::objectAt(Vector2 rootPos) {
  GObject* hit = hitTest(rootPos);
  return hit ? hit : this;
}

namespace {
// The object and its ancestors, deepest first, which is the order events bubble in.
std::vector<Ptr<GObject>> chainOf(GObject* o) {
  std::vector<Ptr<GObject>> out;
  for (; o; o = o->parent()) out.push_back(o->handle<GObject>());
  return out;
}
bool inChain(const std::vector<Ptr<GObject>>& chain, const GObject* o) {
  for (auto& p : chain)
    if (p.get() == o) return true;
  return false;
}
EventContext touchContext(const char* type, GObject* initiator, Vector2 pos, int id) {
  EventContext ctx;
  ctx.type = type;
  ctx.initiator = initiator;
  ctx.inputEvent = {pos.x, pos.y, id};
  return ctx;
}
}  // namespace

// Compares the old and new ancestor chains, so only objects that differ hear anything. Moving from
// a button's icon to its label rolls out the icon and rolls over the label, while the button
// itself stays hovered. Roll-overs run from the outermost object inward.
void GRoot::updateHover(Touch& t, GObject* target, Vector2 pos) {
  auto now = chainOf(target);
  // objects the finger left, deepest first
  for (auto& p : t.hoverChain)
    if (auto o = p.lock(); o && !inChain(now, o.get())) {
      auto ctx = touchContext(kEventRollOut, o.get(), pos, t.id);
      o->dispatchEvent(ctx);
    }
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (auto o = it->lock(); o && !inChain(t.hoverChain, o.get())) {
      auto ctx = touchContext(kEventRollOver, o.get(), pos, t.id);
      o->dispatchEvent(ctx);
    }
  t.hoverChain = std::move(now);
}

void GRoot::touchBegin(Vector2 pos, int id) {
  Touch& t = touch(id);
  t.down = true;
  t.pos = pos;
  t.captures.clear();
  GObject* target = objectAt(pos);
  t.downTarget = target->handle<GObject>();
  // Focus moves before any handler runs, so touch-begin handlers already see the new one.
  focus_ = t.downTarget;
  updateHover(t, target, pos);
  // bubble, collecting the objects that capture the touch
  auto chain = chainOf(target);
  auto ctx = touchContext(kEventTouchBegin, target, pos, id);
  for (auto& p : chain) {
    auto o = p.lock();
    if (!o) continue;
    // The request is cleared for each object so that a capture is credited to the one that asked
    // for it. It is recorded before the stop check, so a handler may both capture and stop.
    ctx.clearCaptureRequest();
    bool stopped = o->dispatchEvent(ctx);
    if (ctx.captureRequested()) touch(id).captures.push_back(p);
    if (stopped) break;
  }
}

void GRoot::touchMove(Vector2 pos, int id) {
  Touch& t = touch(id);
  t.pos = pos;
  GObject* target = objectAt(pos);
  updateHover(t, target, pos);
  // A pointer that is not pressed only drives hovering.
  if (!t.down) return;
  // The objects under the finger hear the move (bubbling); captured ones hear it wherever it is.
  auto chain = chainOf(target);
  auto ctx = touchContext(kEventTouchMove, target, pos, id);
  for (auto& p : chain)
    if (auto o = p.lock(); o && o->dispatchEvent(ctx)) break;
  // Handlers may change the capture list, so a copy is walked. Captured objects in the chain are
  // skipped here because the bubbling loop covers them.
  auto captures = touch(id).captures;
  for (auto& p : captures)
    if (auto o = p.lock(); o && !inChain(chain, o.get())) {
      auto c = touchContext(kEventTouchMove, target, pos, id);
      o->dispatchEvent(c);
    }
}

void GRoot::touchEnd(Vector2 pos, int id) {
  Touch& t = touch(id);
  if (!t.down) return;
  t.down = false;
  t.pos = pos;
  GObject* target = objectAt(pos);
  auto chain = chainOf(target);
  // The press state is moved into locals and cleared before handlers run, so a handler that begins
  // a new touch with the same id does not have it wiped afterwards.
  auto captures = t.captures;
  auto downTarget = t.downTarget;
  t.captures.clear();
  t.downTarget.reset();
  {
    auto ctx = touchContext(kEventTouchEnd, target, pos, id);
    for (auto& p : chain)
      if (auto o = p.lock(); o && o->dispatchEvent(ctx)) break;
  }
  for (auto& p : captures)
    if (auto o = p.lock(); o && !inChain(chain, o.get())) {
      auto c = touchContext(kEventTouchEnd, target, pos, id);
      o->dispatchEvent(c);
    }
  // Click: the nearest object, from where the touch began upward, that the release point is inside.
  auto down = downTarget.lock();
  if (!down) return;
  GObject* clickTarget = nullptr;
  // Pressing a button's icon and releasing on its label clicks the button, the nearest ancestor
  // both points share.
  for (GObject* o = down.get(); o; o = o->parent())
    if (inChain(chain, o)) {
      clickTarget = o;
      break;
    }
  // Sharing nothing but the root is no click, unless the press itself landed on the root.
  if (!clickTarget || (clickTarget == this && down.get() != this)) return;
  auto ctx = touchContext(kEventClick, clickTarget, pos, id);
  clickTarget->bubbleEvent(ctx);
}

void GRoot::tap(Vector2 pos, int id) {
  touchBegin(pos, id);
  touchEnd(pos, id);
}

// Calls onUpdate() on parents before their children. The walk uses a snapshot and checks each
// child again, because an earlier onUpdate() may have disposed, moved or hidden it. A hidden child
// skips its whole subtree, and an exception is logged so the remaining components still update.
void GRoot::updateComponents(GComponent* c) {
  auto snapshot = c->children();
  for (auto& child : snapshot) {
    if (child->isDisposed() || child->parent() != c || !child->internalVisible()) continue;
    if (auto* com = dynamic_cast<GComponent*>(child.get())) {
      try {
        com->onUpdate();
      } catch (const std::exception& e) {
        log::exception(e);
      }
      if (!com->isDisposed()) updateComponents(com);
    }
  }
}

void GRoot::dispatchInput() {
  // Touches the backend reported reach the UI here, at one point of the frame (screen pixels
  // from the bottom; the UI counts from the top).
  input::Touches::takeUiEvents([this](const input::UiTouchEvent& e) {
    // With a screen height of 1080 and a scale of 2, a reported y of 1000 becomes (1080 - 1000) /
    // 2 = 40 from the top.
    Vector2 p{e.position.x / scale_, (static_cast<float>(Screen::height()) - e.position.y) / scale_};
    switch (e.kind) {
      case input::UiTouchEvent::Kind::Begin: touchBegin(p, e.touchId); break;
      case input::UiTouchEvent::Kind::Move: touchMove(p, e.touchId); break;
      case input::UiTouchEvent::Kind::End: touchEnd(p, e.touchId); break;
    }
  });
}

void GRoot::update(float dt) {
  if (Screen::width() != screenW_ || Screen::height() != screenH_) applyScreenSize();
  // Animations advance first, so onUpdate() sees this frame's positions and values.
  GTween::update(dt);
  Transition::updateAll(dt);
  GMovieClip::updateAll(dt);
  auto self = rootHolder();  // a handler may reset the root
  updateComponents(this);
}

void GRoot::resetForTests() {
  auto& r = rootHolder();
  if (r) {
    // The local reference keeps the old root alive through dispose() once the holder is empty.
    auto old = r;
    r.reset();
    old->dispose();
  }
  GTween::resetForTests();
  Transition::resetForTests();
  GMovieClip::resetForTests();
  UIPackage::resetForTests();
  UIObjectFactory::resetForTests();
  UIConfig::resetForTests();
}

}  // namespace platform::ui
