// A UI object with children, controllers and transitions. Children are owned here, in drawing
// order (index 0 at the back). Built from a package item by constructFromResource, which program
// classes registered for an item URL override to bind their children after the base build.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GObject.h"

namespace platform::ui {

class Controller;
class Transition;

class GComponent : public GObject {
 public:
  GComponent();
  ~GComponent() override;

  // Children.
  int numChildren() const { return static_cast<int>(children_.size()); }
  GObject* addChild(const GObjectPtr& child);
  GObject* addChildAt(const GObjectPtr& child, int index);
  // Removes a child; with dispose it is disposed too. Returns the child (still alive unless disposed).
  GObjectPtr removeChild(GObject* child, bool dispose = false);
  GObjectPtr removeChildAt(int index, bool dispose = false);
  void removeChildren(int begin = 0, int end = -1, bool dispose = false);
  GObject* getChildAt(int index) const;
  // First direct child of that name, or null.
  GObject* getChild(const std::string& name) const;
  // Depth first over the children in index order: a child's name is tested before its subtree.
  GObject* findChild(const std::string& name) const;
  // Child path "a.b.c" through nested components.
  GObject* getChildByPath(const std::string& path) const;
  int getChildIndex(const GObject* child) const;
  void setChildIndex(GObject* child, int index);
  void swapChildren(GObject* a, GObject* b);
  const std::vector<GObjectPtr>& children() const { return children_; }
  bool isAncestorOf(const GObject* obj) const;

  // Controllers and transitions.
  Controller* getController(const std::string& name) const;
  Controller* getControllerAt(int index) const;
  int numControllers() const { return static_cast<int>(controllers_.size()); }
  Controller* addController(const std::string& name, const std::vector<std::string>& pages);
  // Called by a controller that changed page: children apply their gears.
  void applyController(Controller* c);
  Transition* getTransition(const std::string& name) const;
  Transition* getTransitionAt(int index) const;
  int numTransitions() const { return static_cast<int>(transitions_.size()); }
  Transition* addTransition(std::unique_ptr<Transition> t);

  // An opaque component catches touches on its empty areas; a non-opaque one only through children.
  bool opaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  // Children are drawn only inside the component's rectangle (lists always clip their rows).
  bool clipsChildren() const { return overflowHidden_; }
  void setClipsChildren(bool c) { overflowHidden_ = c; }

  // The package build: size, controllers, children, gears, transitions, extension, then the
  // post-construction hook. Program classes override it and call the base first.
  virtual void constructFromResource();

  // Per-frame work while the component is shown on the stage.
  virtual void onUpdate() {}

  void dispose() override;
  GObject* hitTest(Vector2 local) override;

 protected:
  friend class UIObjectFactory;
  friend class GRoot;
  void constructFromItem() override { constructFromResource(); }
  // Extension part of the build (buttons, bars); runs after the children exist.
  virtual void constructExtension() {}
  virtual void onChildAdded(GObject*) {}
  virtual void onChildRemoved(GObject*) {}
  void childStateChanged(GObject* child);

  std::vector<GObjectPtr> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  bool opaque_ = true;
  bool overflowHidden_ = false;
  bool building_ = false;
};

using GComponentPtr = std::shared_ptr<GComponent>;

}  // namespace platform::ui
