/*
 * Turns the enabled renderers and cameras of a scene into one backend frame. Components join and
 * leave through add and remove, and each carries its list place in its own state, which must match
 * the list. draw() culls for each camera, feeds the backend, then compares what was seen with the
 * stored visible flags and queues the differences. deliverVisibility() runs the handlers last,
 * once the backend's frame has ended.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImmediateGui.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

RenderSettings& RenderSettings::current() { return RenderWorld::current()->settings(); }

RenderWorld::RenderWorld() { installFrameHook(); }
RenderWorld::~RenderWorld() {
  // Components that outlive the world (held elsewhere) must not reach back into it.
  for (Renderer* r : renderers_) r->state_->index = -1;
  for (Camera* c : cameras_) c->state_->index = -1;
}

std::shared_ptr<RenderWorld> RenderWorld::current() { return SceneManager::world<RenderWorld>(); }

void RenderWorld::installFrameHook() {
  // Every world's constructor comes here, so the flag keeps the hook to one; drawFrame looks the
  // world up anew each frame.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Frame::addHook(FramePhase::Draw, "render", drawFrame, HookPlace::Render);
}

void RenderWorld::drawFrame() {
  // The shared pointer keeps the world alive through draw(), whatever the visibility handlers do
  // to the scene.
  if (auto w = SceneManager::findWorld<RenderWorld>()) {
    w->draw();
    return;
  }
  // No world yet: the backend still presents an empty frame.
  static const RenderSettings kNone;
  RenderBackend& backend = RenderBackend::current();
  backend.beginFrame(Screen::width(), Screen::height(), kNone);
  ImmediateGui::runPass(backend);
  backend.endFrame();
}

void RenderWorld::onSceneReplaced() { settings_ = RenderSettings{}; }

void RenderWorld::add(Renderer* r) {
  auto& st = r->state_.value;
  // A renderer already listed stays where it is, with its old order.
  if (st.index >= 0) return;
  st.world = shared_from_this();
  st.index = static_cast<int>(renderers_.size());
  // Taken anew on each enabling, so a renderer switched off and on again draws in front of its
  // equals.
  st.order = nextOrder_++;
  renderers_.push_back(r);
}

void RenderWorld::remove(Renderer* r, bool tell) {
  auto& st = r->state_.value;
  // The slot must really hold this renderer; a repeated removal ends here.
  if (st.index < 0 || st.index >= static_cast<int>(renderers_.size()) || renderers_[st.index] != r) return;
  // Swap-remove: drawing order comes from the sorting order and the enabling order, not from here.
  Renderer* last = renderers_.back();
  renderers_[st.index] = last;
  // Removing B from A, B, C moves C to place 1 and gives it index 1. When the removed renderer is
  // itself the last, this writes its own index, so the -1 below must come afterwards.
  last->state_->index = st.index;
  renderers_.pop_back();
  st.index = -1;
  if (st.visible) {
    st.visible = false;
    // shared_from_this() throws once the last owner is gone, which is why the destructor passes
    // tell as false.
    if (tell) changed_.push_back({std::static_pointer_cast<Renderer>(r->shared_from_this()), false});
  }
}

void RenderWorld::add(Camera* c) {
  auto& st = c->state_.value;
  if (st.index >= 0) return;
  st.world = shared_from_this();
  st.index = static_cast<int>(cameras_.size());
  st.order = nextOrder_++;
  cameras_.push_back(c);
}

void RenderWorld::remove(Camera* c) {
  auto& st = c->state_.value;
  if (st.index < 0) return;
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
  // Erasing shifts the later cameras down, so their stored places are renumbered.
  for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->state_->index = static_cast<int>(i);
  st.index = -1;
}

void RenderWorld::draw() {
  RenderBackend& backend = RenderBackend::current();
  backend.beginFrame(Screen::width(), Screen::height(), settings_);
  // The enabling order is unique, so equal depths still sort the same way each frame although
  // std::sort is not stable.
  std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    return a->depth() != b->depth() ? a->depth() < b->depth() : a->state_->order < b->state_->order;
  });
  for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->state_->index = static_cast<int>(i);
  // Runs parallel to renderers_ by index, so that list must not change before the comparison at
  // the end.
  seen_.assign(renderers_.size(), 0);
  // Copy: a backend may call back into game code only through events, which come after this loop.
  // Headless and not recording: each camera's renderers are counted, not listed in order.
  const bool listed = backend.wantsRenderers();
  for (Camera* cam : cameras_) {
    scratch_.clear();
    int seenHere = 0;
    Rect view = cam->worldRect();
    for (size_t i = 0; i < renderers_.size(); ++i) {
      Renderer* r = renderers_[i];
      int layer = r->gameObject() ? r->gameObject()->layer() : 0;
      if (layer < 0 || layer >= 32) layer = 0;  // set out of range by code
      // The shift is defined only for 0 to 31, hence the clamp to layer 0 above. Layer 5 tests
      // mask value 32.
      if (!(static_cast<unsigned>(cam->cullingMask()) & (1u << layer))) continue;
      Rect b = r->bounds();
      // A box flat in one direction only, such as a level line, still counts.
      if (b.width <= 0 && b.height <= 0) continue;
      // Touching edges count as seen: with a view ending at x = 10, a box starting at 10 stays and
      // one at 10.5 is dropped.
      if (b.xMax() < view.xMin() || b.xMin() > view.xMax() || b.yMax() < view.yMin() || b.yMin() > view.yMax()) continue;
      seen_[i] = 1;
      ++seenHere;
      if (listed) scratch_.push_back(r);
    }
    if (!listed) {
      backend.countCamera(*cam, seenHere);
      continue;
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const Renderer* a, const Renderer* b) {
      if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
      return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() < b->sortingOrder()
                                                    : a->state_->order < b->state_->order;
    });
    backend.drawCamera(*cam, scratch_);
  }
  ImmediateGui::runPass(backend);
  backend.endFrame();
  // Compared after all cameras, so moving from one camera's view into another's reports no change.
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i];
    bool now = seen_[i] != 0;
    if (now == r->state_->visible) continue;
    r->state_->visible = now;
    changed_.push_back({std::static_pointer_cast<Renderer>(r->shared_from_this()), now});
  }
  deliverVisibility();
}

void RenderWorld::deliverVisibility() {
  if (changed_.empty()) return;
  // Taken out first because a handler that disables a visible renderer appends to changed_; that
  // entry waits for the next Draw phase.
  auto changes = std::move(changed_);
  changed_.clear();
  for (auto& [r, visible] : changes) {
    GameObject* go = r->gameObject();
    // An earlier handler may have destroyed this one; the shared pointer only keeps its memory
    // valid.
    if (!r->alive() || !go || !go->alive()) continue;
    // A handler may add or remove components: the ones there now are told.
    auto comps = told_.take(go->components());
    for (auto& c : comps) {
      if (!c->alive()) continue;
      // Caught per component, so one failing handler does not keep the others from being told.
      try {
        if (visible)
          c->onBecameVisible();
        else
          c->onBecameInvisible();
      } catch (const std::exception& e) {
        log::error(fmt::format("{} on '{}' failed: {}", visible ? "onBecameVisible" : "onBecameInvisible", go->name(),
                               e.what()));
      }
    }
  }
  // Keep the buffer's room for the next frame.
  if (changed_.empty()) {
    changes.clear();
    changed_.swap(changes);
  }
}

}  // namespace platform::render
