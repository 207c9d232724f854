/*
 * Implements the basic display objects: picture, frame animation, drawn shape, text, loader and
 * group. Their setupFromDescription methods read members through a DescReader and also run the
 * GObject setup, in an order that matters where one step uses what another has set. Movie clips
 * share one static list of handles, which updateAll walks to advance the clips that are shown.
 * Text changes lead to updateAutoSize, and edits of an input field go through typeText. A loader
 * clears its old content before it takes new, and a group finds its members by scanning its
 * parent's children.
 */
#include "platform/ui/GBasic.h"

#include <algorithm>
#include <cmath>
#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/DescReader.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

namespace {
// "#rrggbb" or "#aarrggbb"; anything else gives its line and the default.
Color colorOf(const DescReader& e, std::string_view key, Color def) {
  if (!e.has(key)) return def;
  // The kind is tested first because text() would return an empty string for a wrong kind, and the
  // format check below would then log a second line for the same member.
  if (!e.json()[std::string(key)].is_string()) {
    e.text(key);  // the line for the wrong kind
    return def;
  }
  std::string s = e.text(key);
  std::string digits = !s.empty() && s[0] == '#' ? s.substr(1) : s;
  if ((digits.size() != 6 && digits.size() != 8) ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    e.error(key, fmt::format("\"{}\" is not #rrggbb or #aarrggbb", s), "using the default colour");
    return def;
  }
  unsigned long n = std::stoul(digits, nullptr, 16);
  // Six digits mean opaque. With eight, alpha is the top byte: "#80ff0000" gives a = 128/255,
  // about 0.5, and full red.
  float a = digits.size() == 8 ? ((n >> 24) & 0xff) / 255.0f : 1.0f;
  return {((n >> 16) & 0xff) / 255.0f, ((n >> 8) & 0xff) / 255.0f, (n & 0xff) / 255.0f, a};
}
}  // namespace

// ---- GImage

void GImage::setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

void GImage::setupFromDescription(const DescReader& e) {
  GObject::setupFromDescription(e);
  color_ = colorOf(e, "color", color_);
  if (e.has("fillAmount")) setFillAmount(e.number("fillAmount", fillAmount_));
  // In the order of FillMethod.
  static const char* const methods[] = {"none", "horizontal", "vertical", "radial90", "radial180", "radial360"};
  fillMethod_ = static_cast<FillMethod>(e.choice("fillMethod", methods, static_cast<int>(fillMethod_)));
}

// ---- GMovieClip

namespace {
std::vector<Ptr<GMovieClip>>& clips() {
  static std::vector<Ptr<GMovieClip>> list;
  return list;
}
}  // namespace

GMovieClip::GMovieClip() = default;
GMovieClip::~GMovieClip() = default;

void GMovieClip::setFrame(int f) {
  frame_ = std::clamp(f, 0, frameCount_ - 1);
  // Dropping the time gathered so far gives the new frame its full interval.
  acc_ = 0;
}

void GMovieClip::constructFromItem() {
  if (!packageItem_) return;
  // At least one frame, so that the upper limit frameCount_ - 1 in setFrame does not fall below 0;
  // std::clamp needs its limits in order.
  frameCount_ = std::max(1, packageItem_->frameCount);
  interval_ = packageItem_->interval;
  setSize(packageItem_->width, packageItem_->height, true);
  initSize_ = {packageItem_->width, packageItem_->height};
}

void GMovieClip::setupFromDescription(const DescReader& e) {
  GObject::setupFromDescription(e);
  playing_ = e.flag("playing", playing_);
  if (e.has("frame")) setFrame(e.whole("frame", frame_));
  color = colorOf(e, "color", color);
  // registered here: every clip built from a package is driven while shown
  clips().push_back(handle<GMovieClip>());
}

void GMovieClip::setPlaySettings(int start, int end, int times, int endAt) {
  start_ = start;
  end_ = end;
  times_ = times;
  endAt_ = endAt;
  played_ = 0;
  settingsActive_ = true;
  setFrame(start);
  bool known = false;
  // A clip listed twice would be advanced twice per update, so it is added only when no handle to
  // it is found.
  for (auto& c : clips()) known = known || c.get() == this;
  if (!known) clips().push_back(handle<GMovieClip>());
}

void GMovieClip::advance(float dt) {
  if (!playing_ || frameCount_ <= 0 || interval_ <= 0) return;
  acc_ += dt * timeScale;
  int last = end_ < 0 || end_ >= frameCount_ ? frameCount_ - 1 : end_;
  // One long step may cover several frames: with an interval of 0.1 and 0.25 gathered, the clip
  // moves two frames and keeps 0.05 for the next call.
  while (acc_ >= interval_) {
    acc_ -= interval_;
    if (frame_ < last) {
      ++frame_;
      continue;
    }
    // end of a run
    if (!settingsActive_) {
      frame_ = 0;
      continue;
    }
    ++played_;
    // Reaching the end of the run counts as one play. With start 2, end 4 and times 2 the clip
    // shows 2, 3, 4 twice, then stops at endAt, or stays on 4 if that is negative. A times of 0 or
    // less repeats without end.
    if (times_ > 0 && played_ >= times_) {
      settingsActive_ = false;
      int stopAt = endAt_ < 0 ? last : std::clamp(endAt_, 0, frameCount_ - 1);
      frame_ = stopAt;
      playing_ = false;
      acc_ = 0;
      // Sent once the stopped state is complete and followed by a return, so a listener can begin
      // new play settings without this loop writing over them.
      dispatchSimple(kEventPlayEnd);
      return;
    }
    frame_ = start_;
  }
}

void GMovieClip::updateAll(float dt) {
  auto& list = clips();
  std::erase_if(list, [](const Ptr<GMovieClip>& p) { return !p; });
  // Walks a copy, because advance() can send the play-end event and a listener that calls
  // setPlaySettings may append to the list, which would invalidate the iteration. Each handle is
  // locked again, since a clip may have gone since the copy was made, and the lock keeps it alive
  // during its step.
  auto snapshot = list;
  for (auto& p : snapshot)
    if (auto c = p.lock(); c && c->isShown()) c->advance(dt);
}

void GMovieClip::resetForTests() { clips().clear(); }

// ---- GGraph

void GGraph::drawRect(float w, float h, float lineSize, Color lineColor, Color fillColor) {
  setSize(w, h, true);
  shape_ = ShapeType::Rect;
  lineSize_ = lineSize;
  lineColor_ = lineColor;
  fillColor_ = fillColor;
}

void GGraph::drawEllipse(float w, float h, Color fillColor) {
  setSize(w, h, true);
  shape_ = ShapeType::Ellipse;
  fillColor_ = fillColor;
}

LineMesh& GGraph::lineMesh() {
  if (!lineMesh_) lineMesh_ = std::make_unique<LineMesh>();
  return *lineMesh_;
}

void GGraph::setNativeObject(std::shared_ptr<platform::Object> obj) { native_ = std::move(obj); }

void GGraph::dispose() {
  // the hosted object goes with its graph
  if (auto* go = dynamic_cast<GameObject*>(native_.get()))
    GameObject::destroy(go);
  else if (native_)
    native_->markDestroyed();
  native_.reset();
  GObject::dispose();
}

GObject* GGraph::hitTest(Vector2 local) {
  // An empty graph still catches touches over its rectangle (the editor's placeholders do).
  return GObject::hitTest(local);
}

void GGraph::setupFromDescription(const DescReader& e) {
  GObject::setupFromDescription(e);
  static const char* const shapes[] = {"", "rect", "ellipse"};
  // Read after the base setup, so the shape takes the width_ and height_ that stand then. The
  // default 0 is the empty name and draws nothing.
  int shape = e.choice("shape", shapes, 0);
  if (shape == 1)
    drawRect(width_, height_, e.number("lineSize", 0.0f), colorOf(e, "lineColor", Color::black()),
             colorOf(e, "fillColor", Color::white()));
  else if (shape == 2)
    drawEllipse(width_, height_, colorOf(e, "fillColor", Color::white()));
}

// ---- GTextField

void GTextField::setText(const std::string& t) {
  text_ = t;
  // An empty template_ makes the next flushVars take the new text as its pattern instead of the
  // old one.
  template_.clear();
  updateAutoSize();
}

void GTextField::setFontSize(float s) {
  fontSize_ = s;
  updateAutoSize();
}

void GTextField::setAutoSize(AutoSizeType a) {
  autoSize_ = a;
  updateAutoSize();
}

float GTextField::textWidth() const { return measureTextWidth(displayText(), fontSize_); }

float GTextField::textHeight() const {
  std::string s = displayText();
  // Only a field that grows downwards wraps for its own size; the others keep their height.
  int lines = autoSize_ == AutoSizeType::Height && wraps()
                  ? static_cast<int>(wrapTextLines(s, fontSize_, width_).size())
                  : 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  return lines * lineHeightOf(fontSize_);
}

bool GTextField::wraps() const { return !singleLine && autoSize_ != AutoSizeType::Both && autoSize_ != AutoSizeType::Shrink; }

std::vector<std::string> GTextField::displayLines() const {
  return wrapTextLines(displayText(), fontSize_, wraps() ? width_ : 0);
}

void GTextField::updateAutoSize() {
  if (autoSize_ == AutoSizeType::Both) setSize(std::ceil(textWidth()), std::ceil(textHeight()), false);
  else if (autoSize_ == AutoSizeType::Height) setSize(width_, std::ceil(textHeight()), false);
}

GTextField& GTextField::setVar(const std::string& name, const std::string& value) {
  vars_[name] = value;
  return *this;
}

void GTextField::flushVars() {
  // The pattern is kept apart from the text it produces, so a later flush with other values still
  // finds the placeholders.
  if (template_.empty()) template_ = text_;
  std::string out;
  const std::string& s = template_;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '{') {
      size_t close = s.find('}', i);
      if (close != std::string::npos) {
        std::string body = s.substr(i + 1, close - i - 1);
        size_t eq = body.find('=');
        // With "{n=0} coins" and n set to 5 the result is "5 coins"; with n unset it is "0 coins".
        // A placeholder with neither value nor default vanishes, and a '{' without a closing brace
        // is copied as it is.
        std::string key = body.substr(0, eq);
        auto it = vars_.find(key);
        if (it != vars_.end()) out += it->second;
        else if (eq != std::string::npos) out += body.substr(eq + 1);
        i = close + 1;
        continue;
      }
    }
    out += s[i++];
  }
  std::string tpl = template_;
  text_ = out;
  template_ = tpl;
  updateAutoSize();
}

std::string GTextField::displayText() const { return text_; }

void GTextField::setupFromDescription(const DescReader& e) {
  // Style and size mode are read before the base setup, so that text measured from then on already
  // uses them.
  fontSize_ = e.number("fontSize", fontSize_);
  font_ = e.text("font", font_);
  color_ = colorOf(e, "color", color_);
  singleLine = e.flag("singleLine", singleLine);
  strikethrough = e.flag("strikethrough", strikethrough);
  // In the order of AutoSizeType.
  static const char* const sizes[] = {"none", "both", "height", "shrink"};
  if (e.has("autoSize")) autoSize_ = static_cast<AutoSizeType>(e.choice("autoSize", sizes, static_cast<int>(autoSize_)));
  // explicit geometry in the entry means a fixed box unless autoSize says otherwise
  else if (e.has("width") || e.has("height")) autoSize_ = AutoSizeType::None;
  static const char* const aligns[] = {"left", "center", "right"};
  align_ = static_cast<AlignType>(e.choice("align", aligns, static_cast<int>(align_)));
  static const char* const vertAligns[] = {"top", "middle", "bottom"};
  verticalAlign_ = static_cast<VertAlignType>(e.choice("verticalAlign", vertAligns, static_cast<int>(verticalAlign_)));
  GObject::setupFromDescription(e);
  if (!e.has("text")) updateAutoSize();
  if (auto* in = dynamic_cast<GTextInput*>(this)) {
    in->promptText = e.text("promptText", in->promptText);
    in->maxLength = e.whole("maxLength", in->maxLength);
    in->password = e.flag("password", in->password);
  }
}

std::string GRichTextField::displayText() const {
  if (!ubbEnabled) return text_;
  // drop "[tag]", "[/tag]" and "[tag=value]"
  std::string out;
  for (size_t i = 0; i < text_.size();) {
    if (text_[i] == '[') {
      size_t j = i + 1;
      if (j < text_.size() && text_[j] == '/') ++j;
      size_t nameStart = j;
      while (j < text_.size() && std::isalpha(static_cast<unsigned char>(text_[j]))) ++j;
      // A tag needs letters directly followed by ']' or '=': "[b]hi[/b]" becomes "hi", while "[1]"
      // and "[a b]" stay in the text.
      if (j > nameStart) {
        size_t close = text_.find(']', j);
        if (close != std::string::npos && (text_[j] == ']' || text_[j] == '=')) {
          i = close + 1;
          continue;
        }
      }
    }
    out += text_[i++];
  }
  return out;
}

// Replaces the whole text. insertText and deleteBackward pass in the full new text, so the
// editable check, the length limit and the changed event are handled in one place.
void GTextInput::typeText(const std::string& t) {
  if (!editable) return;
  std::string v = t;
  if (maxLength > 0) {
    // cut by characters, not bytes
    size_t i = 0;
    int n = 0;
    while (i < v.size() && n < maxLength) {
      unsigned char c = static_cast<unsigned char>(v[i]);
      // The lead byte gives the length of a UTF-8 character. With maxLength 2, "éab" advances 2
      // and then 1 byte and is cut to "éa".
      i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      ++n;
    }
    v = v.substr(0, std::min(i, v.size()));
  }
  setText(v);
  dispatchSimple(kEventChanged);
}

void GTextInput::submit() { dispatchSimple(kEventSubmit); }

void GTextInput::insertText(const std::string& t) {
  if (t.empty()) return;
  typeText(text_ + t);
}

void GTextInput::deleteBackward() {
  if (!editable || text_.empty()) return;
  // For "aé", bytes 61 C3 A9, end moves from 2 to 1, over the continuation byte A9, and "a" is
  // left.
  size_t end = text_.size() - 1;
  // back over the continuation bytes of a multi-byte character
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  typeText(text_.substr(0, end));
}

// ---- GLoader

void GLoader::setURL(const std::string& url) {
  if (url == url_) return;
  // Must run while url_ still holds the old address, because clearContent uses it to tell whether
  // the texture has to go through freeExternal.
  clearContent();
  url_ = url;
  failed_ = false;
  if (url.empty()) return;
  if (url.rfind("ui://", 0) == 0) {
    GObjectPtr obj = UIPackage::createObjectFromURL(url);
    if (!obj) {
      failed_ = true;
      return;
    }
    content_ = obj;
    if (autoSize) setSize(obj->width(), obj->height(), true);
    return;
  }
  loadExternal();
}

void GLoader::setTexture(std::shared_ptr<platform::Object> tex) {
  clearContent();
  // With url_ empty, a later clearContent releases this texture without calling freeExternal,
  // which is meant for textures loaded by address.
  url_.clear();
  texture_ = std::move(tex);
}

GComponent* GLoader::component() const { return dynamic_cast<GComponent*>(content_.get()); }

void GLoader::loadExternal() {
  // The base loader has no source for outside pictures; a loader class set on the factory has.
  onExternalLoadFailed();
}

void GLoader::freeExternal() {}

void GLoader::onExternalLoadSuccess(std::shared_ptr<platform::Object> tex) {
  texture_ = std::move(tex);
  failed_ = false;
}

void GLoader::onExternalLoadFailed() { failed_ = true; }

void GLoader::clearContent() {
  if (texture_ && !url_.empty() && url_.rfind("ui://", 0) != 0) freeExternal();
  texture_.reset();
  if (content_) content_->dispose();
  content_.reset();
}

void GLoader::dispose() {
  if (disposed_) return;
  clearContent();
  GObject::dispose();
}

void GLoader::setupFromDescription(const DescReader& e) {
  autoSize = e.flag("autoSize", autoSize);
  // In the order of LoaderFill.
  static const char* const fills[] = {"none", "scale", "scaleMatchHeight", "scaleMatchWidth", "scaleFree", "scaleNoBorder"};
  fill = static_cast<LoaderFill>(e.choice("fill", fills, static_cast<int>(fill)));
  GObject::setupFromDescription(e);
  // Comes last because setURL uses autoSize and may resize the loader to its content, which then
  // wins over the size set before.
  if (e.has("url")) setURL(e.text("url", url_));
}

// ---- GGroup

std::vector<GObject*> GGroup::members() const {
  std::vector<GObject*> out;
  if (!parent_) return out;
  for (auto& c : parent_->children())
    if (c->group() == this) out.push_back(c.get());
  return out;
}

void GGroup::setVisible(bool v) { GObject::setVisible(v); }

void GGroup::setXY(float x, float y) {
  float dx = x - x_, dy = y - y_;
  x_ = x;
  y_ = y;
  // Members move by the same distance, not to the same point: taking the group from x 10 to x 15
  // shifts each by 5. No distance means nothing to pass on.
  if (dx == 0 && dy == 0) return;
  for (GObject* m : members()) {
    m->setGroup(nullptr);  // don't bounce back into us
    m->setXY(m->x() + dx, m->y() + dy);
    m->setGroup(this);
  }
}

void GGroup::ensureBoundsCorrect() {
  auto list = members();
  std::vector<GObject*> shown;
  // Hidden members, when excluded, take no place in the layout, do not count in the bounds and
  // keep their position.
  for (GObject* m : list)
    if (!excludeInvisibles || m->internalVisible()) shown.push_back(m);
  if (layout != GroupLayout::None) {
    // Members are placed in child order from the group's own corner. For a horizontal group at x
    // 10 with widths 20 and 30 and a gap of 5, they land at 10 and 35; the bounds then run from 10
    // to 65, so the width is 55 and the last gap is not counted.
    float cur = layout == GroupLayout::Horizontal ? x_ : y_;
    for (GObject* m : shown) {
      m->setGroup(nullptr);
      if (layout == GroupLayout::Horizontal) {
        m->setXY(cur, m->y());
        cur += m->width() + columnGap;
      } else {
        m->setXY(m->x(), cur);
        cur += m->height() + lineGap;
      }
      m->setGroup(this);
    }
  }
  // With no member to measure, the limits below would keep their start values, so the size becomes
  // zero here and the position is left alone.
  if (shown.empty()) {
    width_ = height_ = 0;
    return;
  }
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (GObject* m : shown) {
    minX = std::min(minX, m->x());
    minY = std::min(minY, m->y());
    maxX = std::max(maxX, m->x() + m->width());
    maxY = std::max(maxY, m->y() + m->height());
  }
  x_ = minX;
  y_ = minY;
  width_ = maxX - minX;
  height_ = maxY - minY;
}

void GGroup::setupFromDescription(const DescReader& e) {
  // In the order of GroupLayout.
  static const char* const layouts[] = {"none", "horizontal", "vertical"};
  layout = static_cast<GroupLayout>(e.choice("layout", layouts, static_cast<int>(layout)));
  lineGap = e.number("lineGap", lineGap);
  columnGap = e.number("columnGap", columnGap);
  GObject::setupFromDescription(e);
}

}  // namespace platform::ui
