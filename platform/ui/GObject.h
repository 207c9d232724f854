// The UI object: geometry, look, events, controller gears and the game's per-object additions.
// Objects are owned by their parent component (or by whoever created them until they are added);
// everyone else holds Ptr<GObject>, which reads false once the object is disposed.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UIEvents.h"

namespace platform::ui {

class GComponent;
class GGroup;
class Controller;
class DescReader;
struct PackageItem;

// Per-page values a child takes when a controller of its parent changes page.
struct GearDisplay {
  Controller* controller = nullptr;
  std::vector<int> pages;  // shown on these pages
};
struct GearXY {
  Controller* controller = nullptr;
  std::map<int, Vector2> values;
  Vector2 defaultValue;
};
struct GearSizeValue {
  float width = 0, height = 0, scaleX = 1, scaleY = 1;
};
struct GearSize {
  Controller* controller = nullptr;
  std::map<int, GearSizeValue> values;
  GearSizeValue defaultValue;
};

class GObject : public platform::Object {
 public:
  GObject();
  ~GObject() override;

  // Geometry in the parent's coordinates. x, y is the top-left corner, or the pivot point when the
  // pivot is the anchor.
  float x() const { return x_; }
  float y() const { return y_; }
  float z() const { return z_; }
  Vector2 xy() const { return {x_, y_}; }
  void setX(float v) { setXY(v, y_); }
  void setY(float v) { setXY(x_, v); }
  virtual void setXY(float x, float y);
  void setZ(float z) { z_ = z; }
  float width() const { return width_; }
  float height() const { return height_; }
  Vector2 size() const { return {width_, height_}; }
  void setWidth(float w) { setSize(w, height_); }
  void setHeight(float h) { setSize(width_, h); }
  // ignorePivot keeps x, y where they are; otherwise a pivot that is not the anchor keeps its place.
  void setSize(float w, float h, bool ignorePivot = false);
  // The size recorded at construction (package item or description).
  Vector2 initSize() const { return initSize_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScale(float sx, float sy);
  float rotation() const { return rotation_; }  // degrees, clockwise on screen
  void setRotation(float deg) { rotation_ = deg; }
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  float pivotX() const { return pivotX_; }
  float pivotY() const { return pivotY_; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }
  void setPivot(float px, float py, bool asAnchor = false);
  void center(bool restraint = false);

  // Own visible flag; a controller's display gear or a hidden group can still hide the object.
  bool visible() const { return visible_; }
  virtual void setVisible(bool v);
  // Visible flag combined with the display gear and the group.
  bool internalVisible() const;
  // Shown on screen: on the stage and every object up to the root internally visible.
  bool isShown() const;
  bool onStage() const;
  bool touchable() const { return touchable_; }
  void setTouchable(bool t) { touchable_ = t; }
  bool grayed() const { return grayed_; }
  virtual void setGrayed(bool g) { grayed_ = g; }
  // Input focus of the UI system (the last object touched inside, see GRoot).
  bool focused() const;

  // Tree.
  GComponent* parent() const { return parent_; }
  void removeFromParent();
  GComponent* asCom();
  GGroup* group() const { return group_; }
  void setGroup(GGroup* g) { group_ = g; }
  // Source item when built from a package, else null.
  PackageItem* packageItem() const { return packageItem_; }
  void setPackageItem(PackageItem* item) { packageItem_ = item; }
  std::string resourceURL() const;

  // Disposes the object (and its children): handles read false, it leaves its parent, listeners end.
  virtual void dispose();
  bool isDisposed() const { return disposed_; }

  // Coordinates: local <-> root (design units) and local <-> global (screen pixels).
  Vector2 localToRoot(Vector2 p) const;
  Vector2 rootToLocal(Vector2 p) const;
  Vector2 localToGlobal(Vector2 p) const;
  Vector2 globalToLocal(Vector2 p) const;
  // Point from this object's parent space into local space and back.
  Vector2 parentToLocal(Vector2 p) const;
  Vector2 localToParent(Vector2 p) const;
  // Hit test with a point in local coordinates; the deepest touchable shown object or null.
  virtual GObject* hitTest(Vector2 local);

  // Events.
  EventListener& listener(const std::string& type) { return listeners_[type]; }
  EventListener& onClick() { return listener(kEventClick); }
  EventListener& onTouchBegin() { return listener(kEventTouchBegin); }
  EventListener& onTouchMove() { return listener(kEventTouchMove); }
  EventListener& onTouchEnd() { return listener(kEventTouchEnd); }
  EventListener& onRollOver() { return listener(kEventRollOver); }
  EventListener& onRollOut() { return listener(kEventRollOut); }
  bool hasListener(const std::string& type) const;
  // Calls this object's handlers only. Returns true when a handler stopped propagation.
  bool dispatchEvent(EventContext& ctx);
  // Calls handlers here and up the parents until one stops propagation.
  void bubbleEvent(EventContext& ctx);
  // Convenience: a fresh event of `type` at this object, bubbled or not.
  void dispatchSimple(const std::string& type, bool bubble = false, std::any data = {});

  // Gears (set up from the package description, or by code).
  GearDisplay* gearDisplay() { return gearDisplay_.get(); }
  GearXY* gearXY() { return gearXY_.get(); }
  GearSize* gearSize() { return gearSize_.get(); }
  void setGearDisplay(Controller* c, std::vector<int> pages);
  void setGearXY(Controller* c, std::map<int, Vector2> values, Vector2 defaultValue);
  void setGearSize(Controller* c, std::map<int, GearSizeValue> values, GearSizeValue defaultValue);
  // Applies every gear bound to `c` (called when `c` changes page).
  void handleControllerChanged(Controller* c);

  // Text and icon of the object (title of buttons and labels, text of text fields).
  virtual std::string text() const { return {}; }
  virtual void setText(const std::string&) {}
  virtual std::string icon() const { return {}; }
  virtual void setIcon(const std::string&) {}

  // The game's additions, kept with every object.
  float clickDeltaTime = 0;  // minimum seconds between accepted clicks; 0 or less: no debounce
  std::string clickSound;    // empty: the default click sound
  bool hasOriginPos = false;
  float originX = 0;
  float originY = 0;
  std::any qfData;
  std::any data;

  // Weak handle to this object (null once disposed).
  template <class T = GObject>
  Ptr<T> handle() {
    return Ptr<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }

 protected:
  friend class GComponent;
  virtual void onSizeChanged() {}
  virtual void onAddedToStage() {}
  // Builds the object from its package item (components override).
  virtual void constructFromItem() {}
  // Applies per-object settings of a child entry of a component description.
  virtual void setupFromDescription(const DescReader& entry);
  // Called after the whole parent is built (gears need the parent's controllers).
  virtual void setupAfterAdd(const DescReader& entry);
  friend class UIObjectFactory;
  friend class UIPackage;

  float x_ = 0, y_ = 0, z_ = 0;
  float width_ = 0, height_ = 0;
  Vector2 initSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  float alpha_ = 1;
  float pivotX_ = 0, pivotY_ = 0;
  bool pivotAsAnchor_ = false;
  bool visible_ = true;
  bool touchable_ = true;
  bool grayed_ = false;
  bool disposed_ = false;
  bool gearLocked_ = false;
  GComponent* parent_ = nullptr;
  GGroup* group_ = nullptr;
  PackageItem* packageItem_ = nullptr;
  std::map<std::string, EventListener> listeners_;
  std::unique_ptr<GearDisplay> gearDisplay_;
  std::unique_ptr<GearXY> gearXY_;
  std::unique_ptr<GearSize> gearSize_;
};

using GObjectPtr = std::shared_ptr<GObject>;

// Text measure in UI units, used by every layout (auto-sized fields, wrapping). Headless it is
// the deterministic measure below; the desktop window installs its font's. Widths are of the
// widest line ('\n' breaks lines).
float measureTextWidth(const std::string& utf8, float fontSize);
float lineHeightOf(float fontSize);

struct TextMeasure {
  std::function<float(const std::string& utf8, float fontSize)> width;
  std::function<float(float fontSize)> lineHeight;
};
// Replaces the measure; empty members restore the deterministic ones (tests reset to them).
void setTextMeasure(TextMeasure measure);

// The deterministic measure: an ASCII character is half the font size wide, any other character
// (CJK, symbols) the full font size; a line is 1.25 font sizes high.
float deterministicTextWidth(const std::string& utf8, float fontSize);
float deterministicLineHeight(float fontSize);

// The text broken into lines no wider than maxWidth (0 or less: only at '\n'): Latin words break
// at spaces (a word wider than the line breaks where it must), CJK and other wide characters
// anywhere. The spaces a break falls on are dropped.
std::vector<std::string> wrapTextLines(const std::string& utf8, float fontSize, float maxWidth);

}  // namespace platform::ui
