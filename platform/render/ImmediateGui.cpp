/*
 * Collects text lines and gaps from the enabled GUI components into one element list and hands it
 * to the render backend. Components join the member list when enabled; `runPass` then calls them
 * in turn, and their `label` and `space` calls append elements at a cursor that moves down. The
 * members, elements, cursor and in-pass flag are shared static state, and the layout calls are
 * ignored unless that flag is set.
 */
#include "platform/render/ImmediateGui.h"

#include <algorithm>
#include <exception>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

namespace {
struct PassState {
  std::vector<GuiComponent*> members;  // enabled order
  std::vector<GuiElement> elements;
  bool inPass = false;
  float cursorY = ImmediateGui::kMargin;
};
PassState& st() {
  static PassState s;
  return s;
}
// A reset drops the elements and the pass flag but not the members, which leave by being disabled
// or destroyed.
const int kResetHook = registerResetHook("immediate gui", [] {
  st().elements.clear();
  st().inPass = false;
});

// Does nothing for a component that isn't listed, so being disabled and then destroyed is fine.
void leave(GuiComponent* c) {
  auto& m = st().members;
  m.erase(std::remove(m.begin(), m.end(), c), m.end());
}

bool inPassOrWarn(const char* what) {
  if (st().inPass) return true;
  log::warningf("ImmediateGui::{} outside a GUI pass: call it from onGUI()", what);
  return false;
}
}  // namespace

GuiComponent::~GuiComponent() { leave(this); }

void GuiComponent::onEnable() {
  // The pass runs inside the render hook, also in a scene that draws nothing else.
  RenderWorld::installFrameHook();
  auto& m = st().members;
  // The search keeps a component that is enabled twice from being drawn twice.
  if (std::find(m.begin(), m.end(), this) == m.end()) m.push_back(this);
}

void GuiComponent::onDisable() { leave(this); }

void ImmediateGui::space(float pixels) {
  if (!inPassOrWarn("space")) return;
  auto& s = st();
  s.elements.push_back({GuiElement::Kind::Space, {}, kMargin, s.cursorY, pixels});
  s.cursorY += pixels;
}

void ImmediateGui::label(const std::string& text) {
  if (!inPassOrWarn("label")) return;
  auto& s = st();
  s.elements.push_back({GuiElement::Kind::Label, text, kMargin, s.cursorY, kLabelHeight});
  // The first label sits at y = 4 and the next at 24; a `space(10)` after them puts a third at 54.
  s.cursorY += kLabelHeight;
}

void ImmediateGui::runPass(RenderBackend& backend) {
  auto& s = st();
  s.elements.clear();
  // A copy: an onGUI may enable or disable components.
  const std::vector<GuiComponent*> members = s.members;
  for (GuiComponent* c : members) {
    // The live list is searched before `c` is dereferenced, since an earlier onGUI may have
    // destroyed it. Components enabled during the pass aren't in the copy and wait for the next
    // one.
    if (std::find(s.members.begin(), s.members.end(), c) == s.members.end() || !c->isActiveAndEnabled()) continue;
    s.inPass = true;
    // Each component starts again at the top margin, so the layouts of two components can overlap.
    s.cursorY = kMargin;
    try {
      c->onGUI();
    } catch (const std::exception& e) {
      // One failing component doesn't stop the others, and elements it added before the exception
      // stay in the pass.
      log::errorf("onGUI of {} failed: {}", c->name(), e.what());
    }
    s.inPass = false;
  }
  backend.drawGui(s.elements);
}

int ImmediateGui::componentCount() { return static_cast<int>(st().members.size()); }

}  // namespace platform::render
