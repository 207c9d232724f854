/*
 * Implements what UI objects share: placement, visibility, coordinate conversion, events and
 * gears, plus free functions that measure and wrap text. Gears tie position, size or visibility to
 * a controller's page: handleControllerChanged applies a page's values through setXY and setSize,
 * while the same setters called from elsewhere record the new value for the current page, and
 * gearLocked_ tells the two apart. Events start in dispatchSimple or bubbleEvent and reach
 * handlers through dispatchEvent. A description is applied in two steps, setupFromDescription for
 * the object's own values and setupAfterAdd once it has a parent, because groups and controllers
 * are looked up there.
 */
#include "platform/ui/GObject.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/ui/Controller.h"
#include "platform/ui/DescReader.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/TextLookup.h"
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
  // Growing from width 100 to 120 with pivotX 0.5 moves x_ by -10. With pivotAsAnchor_ x_ and y_
  // already name the pivot point, so nothing has to move.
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

// Stores the values without adjusting x_ and y_, so changing asAnchor changes which point of the
// object they place.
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
    // The object shows if the controller's current page is in the list, so an empty list hides it
    // on every page. The page is read on each call, which is why setGearDisplay has nothing to
    // apply.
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

// True also when the focus is on a descendant, since the walk goes up from the focused object.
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
  // Set before the rest, so a second call that arrives while the object is being removed returns
  // at once.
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
  // Scaling comes before rotation, both relative to the pivot. A 100 by 50 object at (10, 20) with
  // pivot (0.5, 0.5) and scale 2 maps local (0, 0) like this: offset (-50, -25) becomes (-100,
  // -50), and adding the pivot's place (60, 45) gives (-40, -5).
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
  // Undoes localToParent in reverse order: placement, rotation, then scale. In the example there,
  // (-40, -5) gives the offset (-100, -50), then (-50, -25), and adding the pivot returns (0, 0).
  Vector2 d = p - anchor;
  if (rotation_ != 0) {
    float r = -rotation_ * 3.14159265358979f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    d = {d.x * c - d.y * s, d.x * s + d.y * c};
  }
  // An axis scaled to 0 has no inverse, so the point falls on the pivot instead of dividing by
  // zero.
  d.x = scaleX_ != 0 ? d.x / scaleX_ : 0;
  d.y = scaleY_ != 0 ? d.y / scaleY_ : 0;
  return d + pivot;
}

Vector2 GObject::localToRoot(Vector2 p) const {
  // Stops before GRoot, so the root's own placement is not applied. For a detached object the
  // result is in the space above its topmost ancestor.
  for (const GObject* o = this; o && o != GRoot::inst(); o = o->parent_) p = o->localToParent(p);
  return p;
}

Vector2 GObject::rootToLocal(Vector2 p) const {
  std::vector<const GObject*> chain;
  for (const GObject* o = this; o && o != GRoot::inst(); o = o->parent_) chain.push_back(o);
  // The chain was collected from the inside out, but the conversion has to start at the outermost
  // ancestor.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->parentToLocal(p);
  return p;
}

Vector2 GObject::localToGlobal(Vector2 p) const { return localToRoot(p) * GRoot::inst()->contentScaleFactor(); }

Vector2 GObject::globalToLocal(Vector2 p) const { return rootToLocal(p / GRoot::inst()->contentScaleFactor()); }

GObject* GObject::hitTest(Vector2 local) {
  if (!internalVisible() || !touchable_) return nullptr;
  // The right and bottom edges are outside, so two objects that touch do not both claim the shared
  // edge.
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
  // The path is fixed before any handler runs, so an object moved to another parent during the
  // event does not change who hears it. sender changes from level to level in dispatchEvent, while
  // initiator stays.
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
  // Without the lock, setXY and setSize would record the applied values: a page that relies on
  // defaultValue would get its own entry and no longer follow the default.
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
    // The pivot is ignored so that a size gear does not shift the position, which gearXY_ may just
    // have set.
    setSize(v.width, v.height, true);
    setScale(v.scaleX, v.scaleY);
  }
  gearLocked_ = false;
  if (gearDisplay_ && gearDisplay_->controller == c && group_ && parent_) group_->ensureBoundsCorrect();
}

void GObject::setupFromDescription(const DescReader& e) {
  if (e.has("name")) setName(e.text("name", name()));
  float w = e.number("width", width_), h = e.number("height", height_);
  if (w != width_ || h != height_) {
    setSize(w, h, true);
    initSize_ = {w, h};
  }
  Vector2 pv = e.pair("pivot", {pivotX_, pivotY_});
  setPivot(pv.x, pv.y, e.flag("pivotAsAnchor", pivotAsAnchor_));
  setXY(e.number("x", x_), e.number("y", y_));
  Vector2 sc = e.pair("scale", {scaleX_, scaleY_});
  setScale(sc.x, sc.y);
  setRotation(e.number("rotation", rotation_));
  setAlpha(e.number("alpha", alpha_));
  setVisible(e.flag("visible", visible_));
  setTouchable(e.flag("touchable", touchable_));
  setGrayed(e.flag("grayed", grayed_));
  if (e.has("text")) setText(e.text("text", text()));
  // Read after "text", so the looked-up text wins when both are given.
  if (e.has("textId")) setText(lookupText(e.text("textId")));
  if (e.has("icon")) setIcon(e.text("icon", icon()));
}

namespace {
// A gear's page: a name of the controller's pages or an index; -1 (with a line) for neither.
int gearPage(const DescReader& g, Controller* c, const std::string& key, std::string_view member) {
  // Page names are tried before numbers, so a page named "2" is found by name even if its index
  // differs. Otherwise the whole key must be a non-negative number: "3" is accepted, "3x" and "-1"
  // are reported.
  int idx = c->getPageIndex(key);
  if (idx >= 0) return idx;
  int n = -1;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (ec == std::errc() && end == key.data() + key.size() && n >= 0) return n;
  g.error(member, fmt::format("\"{}\" is neither a page of controller {} nor a page index", key, c->name()),
          "skipped");
  return -1;
}
}  // namespace

void GObject::setupAfterAdd(const DescReader& e) {
  // The group and the controllers are found by name in the parent, so they must have been added to
  // it before this runs.
  if (!parent_) return;
  if (e.has("group")) {
    if (auto* g = dynamic_cast<GGroup*>(parent_->getChild(e.text("group")))) group_ = g;
  }
  if (!e.has("gears")) return;
  DescReader gears = e.sub("gears");
  auto ctrlOf = [&](const DescReader& g) -> Controller* {
    if (!g.has("controller")) return nullptr;
    std::string name = g.text("controller");
    Controller* c = name.empty() ? nullptr : parent_->getController(name);
    if (!c && !name.empty()) g.error("controller", "names no controller of the parent", "gear ignored");
    return c;
  };
  if (gears.has("display")) {
    DescReader g = gears.sub("display");
    if (Controller* c = ctrlOf(g)) {
      std::vector<int> pages;
      if (const json* list = g.array("pages"))
        for (size_t i = 0; i < list->size(); ++i) {
          const json& p = (*list)[i];
          std::string member = fmt::format("pages[{}]", i);
          if (p.is_string()) pages.push_back(gearPage(g, c, p.get<std::string>(), member));
          else pages.push_back(g.wholeValue(p, member, -1));
        }
      setGearDisplay(c, std::move(pages));
    }
  }
  if (gears.has("xy")) {
    DescReader g = gears.sub("xy");
    if (Controller* c = ctrlOf(g)) {
      std::map<int, Vector2> values;
      if (const json* vals = g.object("values"))
        for (const auto& [k, v] : vals->items()) {
          std::string member = "values." + k;
          int idx = gearPage(g, c, k, member);
          if (idx >= 0) values[idx] = g.pairValue(v, member, {x_, y_});
        }
      // Applies the controller's current page at once, replacing the position set earlier from "x"
      // and "y". That earlier position is the fallback for the default and for the values read
      // above.
      setGearXY(c, std::move(values), g.pair("default", {x_, y_}));
    }
  }
  if (gears.has("size")) {
    DescReader g = gears.sub("size");
    if (Controller* c = ctrlOf(g)) {
      // [width, height] or [width, height, scaleX, scaleY]
      auto sizeOf = [&](const json& v, std::string_view member) {
        // Starting from the current size and scale means a two-element array keeps the scale: [50,
        // 20] changes width and height and leaves scaleX and scaleY.
        GearSizeValue s{width_, height_, scaleX_, scaleY_};
        if (!v.is_array() || (v.size() != 2 && v.size() != 4)) {
          g.error(member, "expected [width, height] or [width, height, scaleX, scaleY]", "using the current size");
          return s;
        }
        float* parts[] = {&s.width, &s.height, &s.scaleX, &s.scaleY};
        for (size_t i = 0; i < v.size(); ++i)
          *parts[i] = g.numberValue(v[i], fmt::format("{}[{}]", member, i), *parts[i]);
        return s;
      };
      std::map<int, GearSizeValue> values;
      if (const json* vals = g.object("values"))
        for (const auto& [k, v] : vals->items()) {
          std::string member = "values." + k;
          int idx = gearPage(g, c, k, member);
          if (idx >= 0) values[idx] = sizeOf(v, member);
        }
      GearSizeValue def{width_, height_, scaleX_, scaleY_};
      setGearSize(c, std::move(values), g.has("default") ? sizeOf(g.json()["default"], "default") : def);
    }
  }
}

namespace {
// A function-local static is built on first use, so a measure can be installed during static
// initialization elsewhere.
TextMeasure& installedMeasure() {
  static TextMeasure m;
  return m;
}

// Reads the length from the lead byte's high bits: 0xE4 shifted right by 4 is 14, so 3 bytes. A
// stray continuation or invalid byte counts as 1, which keeps scanning loops moving forward.
size_t utf8Length(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1; }
}  // namespace

void setTextMeasure(TextMeasure measure) { installedMeasure() = std::move(measure); }

namespace {
std::function<std::string(const std::string&)>& installedLookup() {
  static std::function<std::string(const std::string&)> f;
  return f;
}
}  // namespace

void setTextLookup(std::function<std::string(const std::string& id)> lookup) { installedLookup() = std::move(lookup); }

std::string lookupText(const std::string& id) {
  const auto& f = installedLookup();
  return f ? f(id) : id;
}

float measureTextWidth(const std::string& s, float fontSize) {
  // Each hook is checked by itself, so a measure that supplies just a width still gets the
  // deterministic line height.
  const auto& m = installedMeasure();
  return m.width ? m.width(s, fontSize) : deterministicTextWidth(s, fontSize);
}

float lineHeightOf(float fontSize) {
  const auto& m = installedMeasure();
  return m.lineHeight ? m.lineHeight(fontSize) : deterministicLineHeight(fontSize);
}

float deterministicLineHeight(float fontSize) { return fontSize * 1.25f; }

float deterministicTextWidth(const std::string& s, float fontSize) {
  float widest = 0, line = 0;
  // Printable ASCII counts half the font size, other characters the full size, and control
  // characters nothing. At size 20, "ab\nabc" has lines of 20 and 30, so the result is 30; the
  // last line is compared after the loop.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (c >= 0x80) {
      line += fontSize;
    } else if (c >= 0x20) {
      line += fontSize * 0.5f;
    }
    i += utf8Length(c);
  }
  return std::max(widest, line);
}

// Each newline starts a new paragraph, so empty text gives one empty line and "a\n" gives "a" and
// an empty line. A maxWidth of 0 or less turns wrapping off.
std::vector<std::string> wrapTextLines(const std::string& s, float fontSize, float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = s.find('\n', start);
    std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (maxWidth <= 0 || measureTextWidth(para, fontSize) <= maxWidth) {
      lines.push_back(para);
    } else {
      // Break points: after a space, or before and after a wide character.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        // The next unit: a run of Latin letters (a word with its trailing spaces) or one wide character.
        size_t j = i;
        unsigned char c = static_cast<unsigned char>(para[j]);
        if (c >= 0x80) {
          j += utf8Length(c);
        } else {
          while (j < para.size() && static_cast<unsigned char>(para[j]) < 0x80 && para[j] != ' ') ++j;
          while (j < para.size() && para[j] == ' ') ++j;
        }
        // Using the deterministic widths at size 20 with maxWidth 25, "ab cd" splits into "ab "
        // and "cd". Together they measure 50, so "ab" is pushed without its space and "cd" starts
        // the next line.
        std::string unit = para.substr(i, j - i);
        std::string trial = line + unit;
        // Trailing spaces never push a line over.
        std::string trimmed = trial.substr(0, trial.find_last_not_of(' ') + 1);
        // The first unit is taken even if it is too wide, which avoids pushing an empty line; the
        // loop below then cuts it.
        if (line.empty() || measureTextWidth(trimmed, fontSize) <= maxWidth) {
          line = trial;
        } else {
          lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
          line = unit;
        }
        // A single unit wider than the line is cut character by character.
        while (measureTextWidth(line.substr(0, line.find_last_not_of(' ') + 1), fontSize) > maxWidth) {
          // cut is the byte length of the longest prefix that fits, ending on a character
          // boundary. With 10 per letter and maxWidth 30, "abcdefg" becomes "abc", "def" and "g".
          // At least one character is taken even if it is too wide alone.
          size_t cut = 0, k = 0;
          while (k < line.size()) {
            size_t n = utf8Length(static_cast<unsigned char>(line[k]));
            if (cut > 0 && measureTextWidth(line.substr(0, k + n), fontSize) > maxWidth) break;
            k += n;
            cut = k;
          }
          // Nothing is left to split off, as with one character wider than maxWidth; without this
          // exit the loop could go on adding lines without end.
          if (cut >= line.size()) break;
          lines.push_back(line.substr(0, cut));
          line = line.substr(cut);
        }
        i = j;
      }
      // The rest of the paragraph becomes its last line, again without trailing spaces.
      lines.push_back(line.substr(0, line.empty() ? 0 : line.find_last_not_of(' ') + 1));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace platform::ui
