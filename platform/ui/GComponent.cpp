/*
 * Owns a tree of UI objects and builds it from a package item's description. Shared pointers in
 * children_ hold the children, whose parent_ is a plain back pointer that each add, remove and
 * dispose here keeps in step. constructFromResource runs in fixed stages, controllers before
 * children and children before transitions and the extension, because later stages look up what
 * earlier ones made. Controller changes fan out to the children through applyController, and
 * touches are resolved from the front child backwards.
 */
#include "platform/ui/GComponent.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/ui/DescReader.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

GComponent::GComponent() = default;

GComponent::~GComponent() {
  // Children can outlive this component through other shared pointers, so their back pointers are
  // cleared to avoid dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

GObject* GComponent::addChild(const GObjectPtr& child) { return addChildAt(child, numChildren()); }

GObject* GComponent::addChildAt(const GObjectPtr& child, int index) {
  if (!child || child.get() == this) return child.get();
  index = std::clamp(index, 0, numChildren());
  // A child that is already here only moves; onChildAdded does not run again.
  if (child->parent_ == this) {
    setChildIndex(child.get(), index);
    return child.get();
  }
  // The reference passed in may be the old parent's own list slot, which removeChild erases. This
  // copy keeps the child alive and reachable through the move.
  GObjectPtr keep = child;
  if (child->parent_) child->parent_->removeChild(child.get());
  children_.insert(children_.begin() + index, keep);
  keep->parent_ = this;
  onChildAdded(keep.get());
  return keep.get();
}

GObjectPtr GComponent::removeChild(GObject* child, bool dispose) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i, dispose);
}

GObjectPtr GComponent::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // Holds the child across the erase, so the hook, dispose and the caller still get a live object.
  // parent_ is already null when onChildRemoved runs.
  GObjectPtr c = children_[index];
  children_.erase(children_.begin() + index);
  c->parent_ = nullptr;
  onChildRemoved(c.get());
  if (dispose) c->dispose();
  return c;
}

void GComponent::removeChildren(int begin, int end, bool dispose) {
  // end is inclusive, and a negative or too large value means the last child. With 5 children, (1,
  // -1) removes 4, 3, 2 and 1; going backwards keeps the remaining indexes valid.
  if (end < 0 || end >= numChildren()) end = numChildren() - 1;
  for (int i = end; i >= begin; --i) removeChildAt(i, dispose);
}

GObject* GComponent::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index].get();
}

GObject* GComponent::getChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

GObject* GComponent::findChild(const std::string& name) const {
  for (auto& c : children_) {
    if (c->name() == name) return c.get();
    if (auto* com = dynamic_cast<GComponent*>(c.get()))
      if (GObject* hit = com->findChild(name)) return hit;
  }
  return nullptr;
}

// Each segment is matched against direct children only. For "panel.ok" the dot is at 5, so "panel"
// is looked up first, then "ok" from position 6 inside it. A missing name, or a middle segment
// that is not a component, gives null.
GObject* GComponent::getChildByPath(const std::string& path) const {
  const GComponent* cur = this;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    GObject* obj = cur->getChild(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (!obj || dot == std::string::npos) return obj;
    cur = dynamic_cast<GComponent*>(obj);
    if (!cur) return nullptr;
    start = dot + 1;
  }
}

int GComponent::getChildIndex(const GObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void GComponent::setChildIndex(GObject* child, int index) {
  int old = getChildIndex(child);
  if (old < 0) return;
  // The index is the final position after the move: taking A to 2 in A, B, C gives B, C, A.
  index = std::clamp(index, 0, numChildren() - 1);
  if (old == index) return;
  GObjectPtr keep = children_[old];
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, keep);
}

void GComponent::swapChildren(GObject* a, GObject* b) {
  int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0) return;
  std::swap(children_[ia], children_[ib]);
}

bool GComponent::isAncestorOf(const GObject* obj) const {
  for (const GObject* o = obj ? obj->parent() : nullptr; o; o = o->parent())
    if (o == this) return true;
  return false;
}

Controller* GComponent::getController(const std::string& name) const {
  for (auto& c : controllers_)
    if (c->name() == name) return c.get();
  return nullptr;
}

Controller* GComponent::getControllerAt(int index) const {
  if (index < 0 || index >= numControllers()) return nullptr;
  return controllers_[index].get();
}

Controller* GComponent::addController(const std::string& name, const std::vector<std::string>& pages) {
  // Names are not checked for duplicates; getController returns the first match. The returned
  // pointer survives growth of the vector because each controller is allocated separately.
  controllers_.push_back(std::make_unique<Controller>(this, name, pages));
  return controllers_.back().get();
}

void GComponent::applyController(Controller* c) {
  // Iterates over a copy that shares ownership, so a handler may add or remove children without
  // breaking the loop.
  auto snapshot = children_;
  for (auto& child : snapshot) child->handleControllerChanged(c);
}

Transition* GComponent::getTransition(const std::string& name) const {
  for (auto& t : transitions_)
    if (t->name() == name) return t.get();
  return nullptr;
}

Transition* GComponent::getTransitionAt(int index) const {
  if (index < 0 || index >= numTransitions()) return nullptr;
  return transitions_[index].get();
}

Transition* GComponent::addTransition(std::unique_ptr<Transition> t) {
  transitions_.push_back(std::move(t));
  return transitions_.back().get();
}

void GComponent::childStateChanged(GObject*) {}

void GComponent::constructFromResource() {
  PackageItem* item = packageItem_;
  if (!item) return;
  building_ = true;
  DescReader d = DescReader::ofItem(*item);
  setSize(item->width, item->height, true);
  initSize_ = {item->width, item->height};
  if (d.has("pivot")) {
    Vector2 pv = d.pair("pivot", {0, 0});
    setPivot(pv.x, pv.y, d.flag("pivotAsAnchor", false));
  }
  opaque_ = d.flag("opaque", true);
  static const char* const overflows[] = {"visible", "hidden"};
  // Clipping that was already switched on stays on even if the item says "visible".
  overflowHidden_ = overflowHidden_ || d.choice("overflow", overflows, 0) == 1;
  if (const json* list = d.array("controllers")) {
    for (size_t i = 0; i < list->size(); ++i) {
      DescReader c = d.element((*list)[i], fmt::format("controllers[{}]", i));
      std::vector<std::string> pages;
      if (const json* ps = c.array("pages"))
        for (size_t k = 0; k < ps->size(); ++k) pages.push_back(c.textValue((*ps)[k], fmt::format("pages[{}]", k)));
      Controller* ctrl = addController(c.text("name"), pages);
      // Set before any child exists, so there is nothing yet to apply the page to.
      ctrl->setSelectedIndexQuiet(c.whole("selected", 0));
    }
  }
  std::vector<std::pair<GObject*, DescReader>> built;
  if (const json* children = d.array("children")) {
    for (size_t i = 0; i < children->size(); ++i) {
      const json& e = (*children)[i];
      if (!e.is_object()) {
        d.error(fmt::format("children[{}]", i), "expected an object", "skipped");
        continue;
      }
      DescReader entry = DescReader::ofChild(item, e);
      GObjectPtr child = UIObjectFactory::newChild(item, entry);
      if (!child) continue;  // logged: an item that draws nothing, or a cycle
      // Runs before addChild, so the child has no parent yet; work that needs the parent or
      // siblings belongs in setupAfterAdd.
      child->setupFromDescription(entry);
      addChild(child);
      built.emplace_back(child.get(), entry);
    }
  }
  // A second pass, so an entry can refer to a sibling that comes later in the list.
  for (auto& [child, e] : built) child->setupAfterAdd(e);
  // Groups are laid out once every child has finished its setupAfterAdd.
  for (auto& [child, e] : built)
    if (auto* g = dynamic_cast<GGroup*>(child)) g->ensureBoundsCorrect();
  if (const json* list = d.array("transitions"))
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].is_object())
        addTransition(Transition::fromJson(this, d.element((*list)[i], fmt::format("transitions[{}]", i))));
  constructExtension();
  building_ = false;
  if (UIConfig::onComponentConstructed) UIConfig::onComponentConstructed(*this);
}

void GComponent::dispose() {
  if (disposed_) return;
  // Keeps this object alive until the end, even if disposing a child drops the last outside
  // reference. It requires the component to be owned by a shared_ptr.
  auto self = shared_from_this();
  for (auto& t : transitions_) t->stop(false, false);
  // children first, back to front; they leave our list as they go
  while (!children_.empty()) {
    // Each child is detached before its own dispose, and the list is checked again every round, so
    // changes made meanwhile are tolerated. onChildRemoved is not called on this path.
    GObjectPtr c = children_.back();
    children_.pop_back();
    c->parent_ = nullptr;
    c->dispose();
  }
  GObject::dispose();
}

GObject* GComponent::hitTest(Vector2 local) {
  if (!internalVisible() || !touchable_) return nullptr;
  // Later children are drawn in front, so they are asked first. They are tested before this
  // component's own rectangle, so a child reaching outside it can still be hit.
  for (int i = numChildren() - 1; i >= 0; --i) {
    GObject* c = children_[i].get();
    // Shrunk to nothing, it covers no point (its local point would be its pivot for any touch).
    if (c->scaleX() == 0 || c->scaleY() == 0) continue;
    if (GObject* hit = c->hitTest(c->parentToLocal(local))) return hit;
  }
  // The right and bottom edges are excluded: at width 100, x = 0 hits and x = 100 misses.
  if (opaque_ && local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_) return this;
  return nullptr;
}

}  // namespace platform::ui
