#include "platform/ui/GObject.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

GObject::GObject() = default;
GObject::~GObject() = default;

void GObject::setXY(float x, float y) {
  x_ = x;
  y_ = y;
  // A move while a page is selected becomes that page's value (as the editor records it).
  if (!gearLocked_ && gearXY_ && gearXY_->controller && gearXY_->controller->selectedIndex() >= 0)
    gearXY_->values[gearXY_->controller->selectedIndex()] = {x, y};
  if (group_ && parent_) group_->ensureBoundsCorrect();
}

void GObject::setSize(float w, float h, bool ignorePivot) {
  if (w == width_ && h == height_) return;
  float dw = w - width_, dh = h - height_;
  width_ = w;
  height_ = h;
  if (!ignorePivot && !pivotAsAnchor_ && (pivotX_ != 0 || pivotY_ != 0)) {
    // keep the pivot point where it was
    x_ -= pivotX_ * dw;
    y_ -= pivotY_ * dh;
  }
  if (!gearLocked_ && gearSize_ && gearSize_->controller && gearSize_->controller->selectedIndex() >= 0)
    gearSize_->values[gearSize_->controller->selectedIndex()] = {w, h, scaleX_, scaleY_};
  onSizeChanged();
}

void GObject::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}

void GObject::setPivot(float px, float py, bool asAnchor) {
  pivotX_ = px;
  pivotY_ = py;
  pivotAsAnchor_ = asAnchor;
}

void GObject::center(bool) {
  GComponent* p = parent_ ? parent_ : static_cast<GComponent*>(GRoot::inst());
  float ax = pivotAsAnchor_ ? pivotX_ * width_ : 0;
  float ay = pivotAsAnchor_ ? pivotY_ * height_ : 0;
  setXY(std::floor((p->width() - width_) / 2) + ax, std::floor((p->height() - height_) / 2) + ay);
}

void GObject::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (group_ && parent_) group_->ensureBoundsCorrect();
}

bool GObject::internalVisible() const {
  if (!visible_) return false;
  if (gearDisplay_ && gearDisplay_->controller) {
    int page = gearDisplay_->controller->selectedIndex();
    bool on = false;
    for (int p : gearDisplay_->pages) on = on || p == page;
    if (!on) return false;
  }
  if (group_ && !group_->internalVisible()) return false;
  return true;
}

bool GObject::onStage() const {
  const GObject* o = this;
  while (o->parent_) o = o->parent_;
  return o == GRoot::inst();
}

bool GObject::isShown() const {
  for (const GObject* o = this; o; o = o->parent_)
    if (!o->internalVisible()) return false;
  return onStage();
}

bool GObject::focused() const {
  GObject* f = GRoot::inst()->focus();
  for (GObject* o = f; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void GObject::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

GComponent* GObject::asCom() { return dynamic_cast<GComponent*>(this); }

std::string GObject::resourceURL() const { return packageItem_ ? packageItem_->url() : std::string(); }

void GObject::dispose() {
  if (disposed_) return;
  disposed_ = true;
  markDestroyed();
  GTween::kill(this);
  listeners_.clear();
  if (parent_) {
    // keep ourselves alive until this call returns
    auto self = shared_from_this();
    parent_->removeChild(this);
  }
}

// Parent-space point of local point p: scale and rotate about the pivot, then place.
Vector2 GObject::localToParent(Vector2 p) const {
  Vector2 pivot{pivotX_ * width_, pivotY_ * height_};
  Vector2 d{(p.x - pivot.x) * scaleX_, (p.y - pivot.y) * scaleY_};
  if (rotation_ != 0) {
    float r = rotation_ * 3.14159265358979f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    d = {d.x * c - d.y * s, d.x * s + d.y * c};
  }
  Vector2 anchor = pivotAsAnchor_ ? Vector2{x_, y_} : Vector2{x_ + pivot.x, y_ + pivot.y};
  return anchor + d;
}

Vector2 GObject::parentToLocal(Vector2 p) const {
  Vector2 pivot{pivotX_ * width_, pivotY_ * height_};
  Vector2 anchor = pivotAsAnchor_ ? Vector2{x_, y_} : Vector2{x_ + pivot.x, y_ + pivot.y};
  Vector2 d = p - anchor;
  if (rotation_ != 0) {
    float r = -rotation_ * 3.14159265358979f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    d = {d.x * c - d.y * s, d.x * s + d.y * c};
  }
  d.x = scaleX_ != 0 ? d.x / scaleX_ : 0;
  d.y = scaleY_ != 0 ? d.y / scaleY_ : 0;
  return d + pivot;
}

Vector2 GObject::localToRoot(Vector2 p) const {
  for (const GObject* o = this; o && o != GRoot::inst(); o = o->parent_) p = o->localToParent(p);
  return p;
}

Vector2 GObject::rootToLocal(Vector2 p) const {
  std::vector<const GObject*> chain;
  for (const GObject* o = this; o && o != GRoot::inst(); o = o->parent_) chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->parentToLocal(p);
  return p;
}

Vector2 GObject::localToGlobal(Vector2 p) const { return localToRoot(p) * GRoot::inst()->contentScaleFactor(); }

Vector2 GObject::globalToLocal(Vector2 p) const { return rootToLocal(p / GRoot::inst()->contentScaleFactor()); }

GObject* GObject::hitTest(Vector2 local) {
  if (!internalVisible() || !touchable_) return nullptr;
  if (local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_) return this;
  return nullptr;
}

bool GObject::hasListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.isEmpty();
}

bool GObject::dispatchEvent(EventContext& ctx) {
  auto it = listeners_.find(ctx.type);
  if (it == listeners_.end() || it->second.isEmpty()) return ctx.isPropagationStopped();
  ctx.sender = this;
  auto self = shared_from_this();  // a handler may dispose us
  it->second.call(ctx);
  return ctx.isPropagationStopped();
}

void GObject::bubbleEvent(EventContext& ctx) {
  // Hold the whole chain: handlers may remove or dispose objects on the way.
  std::vector<std::shared_ptr<Object>> chain;
  for (GObject* o = this; o; o = o->parent_) chain.push_back(o->shared_from_this());
  if (!ctx.initiator) ctx.initiator = this;
  for (auto& o : chain) {
    auto* g = static_cast<GObject*>(o.get());
    if (g->isDisposed()) continue;  // left the tree during this event; the rest still hears it
    if (g->dispatchEvent(ctx)) break;
  }
}

void GObject::dispatchSimple(const std::string& type, bool bubble, std::any data) {
  EventContext ctx;
  ctx.type = type;
  ctx.initiator = this;
  ctx.data = std::move(data);
  if (bubble)
    bubbleEvent(ctx);
  else
    dispatchEvent(ctx);
}

void GObject::setGearDisplay(Controller* c, std::vector<int> pages) {
  gearDisplay_ = std::make_unique<GearDisplay>(GearDisplay{c, std::move(pages)});
}

void GObject::setGearXY(Controller* c, std::map<int, Vector2> values, Vector2 defaultValue) {
  gearXY_ = std::make_unique<GearXY>(GearXY{c, std::move(values), defaultValue});
  handleControllerChanged(c);
}

void GObject::setGearSize(Controller* c, std::map<int, GearSizeValue> values, GearSizeValue defaultValue) {
  gearSize_ = std::make_unique<GearSize>(GearSize{c, std::move(values), defaultValue});
  handleControllerChanged(c);
}

void GObject::handleControllerChanged(Controller* c) {
  if (!c) return;
  gearLocked_ = true;
  int page = c->selectedIndex();
  if (gearXY_ && gearXY_->controller == c) {
    auto it = gearXY_->values.find(page);
    Vector2 v = it != gearXY_->values.end() ? it->second : gearXY_->defaultValue;
    setXY(v.x, v.y);
  }
  if (gearSize_ && gearSize_->controller == c) {
    auto it = gearSize_->values.find(page);
    GearSizeValue v = it != gearSize_->values.end() ? it->second : gearSize_->defaultValue;
    setSize(v.width, v.height, true);
    setScale(v.scaleX, v.scaleY);
  }
  gearLocked_ = false;
  if (gearDisplay_ && gearDisplay_->controller == c && group_ && parent_) group_->ensureBoundsCorrect();
}

namespace {
Vector2 vec2(const json& j, Vector2 def) {
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number())
    return {j[0].get<float>(), j[1].get<float>()};
  return def;
}
}  // namespace

void GObject::setupFromDescription(const json& e) {
  if (e.contains("name") && e["name"].is_string()) setName(e["name"].get<std::string>());
  float w = e.value("width", width_), h = e.value("height", height_);
  if (w != width_ || h != height_) {
    setSize(w, h, true);
    initSize_ = {w, h};
  }
  Vector2 pv = vec2(e.value("pivot", json()), {pivotX_, pivotY_});
  setPivot(pv.x, pv.y, e.value("pivotAsAnchor", pivotAsAnchor_));
  setXY(e.value("x", x_), e.value("y", y_));
  Vector2 sc = vec2(e.value("scale", json()), {scaleX_, scaleY_});
  setScale(sc.x, sc.y);
  setRotation(e.value("rotation", rotation_));
  setAlpha(e.value("alpha", alpha_));
  setVisible(e.value("visible", visible_));
  setTouchable(e.value("touchable", touchable_));
  setGrayed(e.value("grayed", grayed_));
  if (e.contains("text") && e["text"].is_string()) setText(e["text"].get<std::string>());
  if (e.contains("icon") && e["icon"].is_string()) setIcon(e["icon"].get<std::string>());
}

void GObject::setupAfterAdd(const json& e) {
  if (!parent_) return;
  if (e.contains("group") && e["group"].is_string()) {
    if (auto* g = dynamic_cast<GGroup*>(parent_->getChild(e["group"].get<std::string>()))) group_ = g;
  }
  if (!e.contains("gears") || !e["gears"].is_object()) return;
  const json& gears = e["gears"];
  auto pageIndex = [](Controller* c, const json& p) {
    if (p.is_number_integer()) return p.get<int>();
    if (p.is_string()) return c->getPageIndex(p.get<std::string>());
    return -1;
  };
  auto ctrlOf = [&](const json& g) -> Controller* {
    if (!g.is_object() || !g.contains("controller") || !g["controller"].is_string()) return nullptr;
    return parent_->getController(g["controller"].get<std::string>());
  };
  if (gears.contains("display")) {
    const json& g = gears["display"];
    if (Controller* c = ctrlOf(g)) {
      std::vector<int> pages;
      for (const auto& p : g.value("pages", json::array())) pages.push_back(pageIndex(c, p));
      setGearDisplay(c, std::move(pages));
    }
  }
  if (gears.contains("xy")) {
    const json& g = gears["xy"];
    if (Controller* c = ctrlOf(g)) {
      std::map<int, Vector2> values;
      const json vals = g.value("values", json::object());
      for (const auto& [k, v] : vals.items()) {
        int idx = c->getPageIndex(k);
        if (idx < 0 && !k.empty() && std::isdigit(static_cast<unsigned char>(k[0]))) idx = std::stoi(k);
        if (idx >= 0) values[idx] = vec2(v, {x_, y_});
      }
      setGearXY(c, std::move(values), vec2(g.value("default", json()), {x_, y_}));
    }
  }
  if (gears.contains("size")) {
    const json& g = gears["size"];
    if (Controller* c = ctrlOf(g)) {
      auto sizeOf = [&](const json& v) {
        GearSizeValue s{width_, height_, scaleX_, scaleY_};
        if (v.is_array() && v.size() >= 2) {
          s.width = v[0].get<float>();
          s.height = v[1].get<float>();
          if (v.size() >= 4) {
            s.scaleX = v[2].get<float>();
            s.scaleY = v[3].get<float>();
          }
        }
        return s;
      };
      std::map<int, GearSizeValue> values;
      const json vals = g.value("values", json::object());
      for (const auto& [k, v] : vals.items()) {
        int idx = c->getPageIndex(k);
        if (idx < 0 && !k.empty() && std::isdigit(static_cast<unsigned char>(k[0]))) idx = std::stoi(k);
        if (idx >= 0) values[idx] = sizeOf(v);
      }
      setGearSize(c, std::move(values), sizeOf(g.value("default", json())));
    }
  }
}

float lineHeightOf(float fontSize) { return fontSize * 1.25f; }

float measureTextWidth(const std::string& s, float fontSize) {
  float widest = 0, line = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (c >= 0x80) {
      line += fontSize;
    } else if (c >= 0x20) {
      line += fontSize * 0.5f;
    }
    i += len;
  }
  return std::max(widest, line);
}

}  // namespace platform::ui
