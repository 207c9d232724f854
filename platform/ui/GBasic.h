// The leaf UI objects: images, movie clips, graphs, text fields (plain, rich, input), loaders
// and groups. Headless they keep their state; the draw backend reads it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GObject.h"
#include "platform/ui/LineMesh.h"

namespace platform::ui {

class GComponent;

enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

class GImage : public GObject {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);
  bool flipX = false;
  bool flipY = false;

 protected:
  void setupFromDescription(const DescReader& entry) override;
  Color color_;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
};

class GMovieClip : public GObject {
 public:
  bool playing() const { return playing_; }
  void setPlaying(bool p) { playing_ = p; }
  int frame() const { return frame_; }
  void setFrame(int f);
  int frameCount() const { return frameCount_; }
  void setFrameCount(int n) { frameCount_ = n < 1 ? 1 : n; }
  float interval() const { return interval_; }
  void setInterval(float s) { interval_ = s; }
  float timeScale = 1;
  Color color;
  // Plays frames start..end (end -1: last) `times` times (0: endless), then stops at endAt
  // (-1: end) and fires onPlayEnd.
  void setPlaySettings(int start = 0, int end = -1, int times = 0, int endAt = -1);
  EventListener& onPlayEnd() { return listener(kEventPlayEnd); }
  // Advances by dt seconds (the UI phase drives clips on the stage).
  void advance(float dt);
  static void updateAll(float dt);
  static void resetForTests();
  GMovieClip();
  ~GMovieClip() override;

 protected:
  void setupFromDescription(const DescReader& entry) override;
  void constructFromItem() override;

 private:
  bool playing_ = true;
  int frame_ = 0;
  int frameCount_ = 1;
  float interval_ = 0.1f;
  float acc_ = 0;
  int start_ = 0, end_ = -1, times_ = 0, endAt_ = -1;
  int played_ = 0;
  bool settingsActive_ = false;
};

enum class ShapeType { Empty, Rect, Ellipse };

class GGraph : public GObject {
 public:
  void drawRect(float w, float h, float lineSize, Color lineColor, Color fillColor);
  void drawEllipse(float w, float h, Color fillColor);
  void clearGraphics() { shape_ = ShapeType::Empty; }
  ShapeType shape() const { return shape_; }
  Color color() const { return fillColor_; }
  void setColor(Color c) { fillColor_ = c; }
  Color lineColor() const { return lineColor_; }
  float lineSize() const { return lineSize_; }
  // The hosted engine object (an effect, a model); the graph keeps it alive and disposes it with itself.
  void setNativeObject(std::shared_ptr<platform::Object> obj);
  std::shared_ptr<platform::Object> nativeObject() const { return native_; }
  // The graph's line mesh, made on first use (findLineMesh answers null until then).
  LineMesh& lineMesh();
  LineMesh* findLineMesh() const { return lineMesh_.get(); }
  void dispose() override;
  GObject* hitTest(Vector2 local) override;

 protected:
  void setupFromDescription(const DescReader& entry) override;

 private:
  ShapeType shape_ = ShapeType::Empty;
  float lineSize_ = 0;
  Color lineColor_ = Color::black();
  Color fillColor_ = Color::white();
  std::shared_ptr<platform::Object> native_;
  std::unique_ptr<LineMesh> lineMesh_;
};

enum class AutoSizeType { None, Both, Height, Shrink };
enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };

class GTextField : public GObject {
 public:
  std::string text() const override { return text_; }
  void setText(const std::string& t) override;
  float fontSize() const { return fontSize_; }
  void setFontSize(float s);
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  const std::string& font() const { return font_; }
  void setFont(std::string f) { font_ = std::move(f); }
  AlignType align() const { return align_; }
  void setAlign(AlignType a) { align_ = a; }
  VertAlignType verticalAlign() const { return verticalAlign_; }
  void setVerticalAlign(VertAlignType a) { verticalAlign_ = a; }
  AutoSizeType autoSize() const { return autoSize_; }
  void setAutoSize(AutoSizeType a);
  bool singleLine = false;
  // Drawn with a line through the text.
  bool strikethrough = false;
  // Width of the widest line with the installed measure.
  float textWidth() const;
  float textHeight() const;
  // The shown text in lines: broken at '\n', and wrapped to the field's width when its width is
  // fixed (auto size none, height or shrink) and it is not single-line.
  std::vector<std::string> displayLines() const;
  // Whether lines wrap to the width (see displayLines).
  bool wraps() const;
  // Template variables: "{name=default}" in the text is replaced by the value of `name`.
  GTextField& setVar(const std::string& name, const std::string& value);
  void flushVars();
  // The text as shown (template applied, markup removed for rich text).
  virtual std::string displayText() const;

 protected:
  void setupFromDescription(const DescReader& entry) override;
  void updateAutoSize();
  std::string text_;
  std::string template_;
  std::map<std::string, std::string> vars_;
  float fontSize_ = 12;
  Color color_ = Color::black();
  std::string font_;
  AlignType align_ = AlignType::Left;
  VertAlignType verticalAlign_ = VertAlignType::Top;
  AutoSizeType autoSize_ = AutoSizeType::Both;
};

// Text with [b], [color=#..], [img]... markup; the markup is not measured.
class GRichTextField : public GTextField {
 public:
  std::string displayText() const override;
  bool ubbEnabled = true;
};

class GTextInput : public GTextField {
 public:
  GTextInput() { autoSize_ = AutoSizeType::None; }
  bool editable = true;
  std::string promptText;
  int maxLength = 0;  // 0: no limit
  bool password = false;
  // What a player typing would do: sets the text (cut to maxLength) and fires onChanged.
  void typeText(const std::string& t);
  // The player confirmed the input: fires onSubmit.
  void submit();
  // Keys typed at the end of the text (cut to maxLength), and Backspace taking off the last
  // character: each a change as typeText makes it. Backspace on an empty text changes nothing.
  void insertText(const std::string& t);
  void deleteBackward();
  EventListener& onChanged() { return listener(kEventChanged); }
  EventListener& onSubmit() { return listener(kEventSubmit); }
};

enum class LoaderFill { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

// Shows a package item ("ui://...") or an external picture. External pictures go through the
// virtual loadExternal, which a replaceable loader class overrides (UIObjectFactory).
class GLoader : public GObject {
 public:
  const std::string& url() const { return url_; }
  void setURL(const std::string& url);
  std::string icon() const override { return url_; }
  void setIcon(const std::string& u) override { setURL(u); }
  // The external picture (a texture object), or null.
  std::shared_ptr<platform::Object> texture() const { return texture_; }
  void setTexture(std::shared_ptr<platform::Object> tex);
  // Content built from a "ui://" component item, or null.
  GComponent* component() const;
  GObject* content() const { return content_.get(); }
  LoaderFill fill = LoaderFill::None;
  AlignType align = AlignType::Left;
  bool autoSize = false;
  bool showErrorSign = true;
  Color color;
  bool playing = true;
  int frame = 0;
  bool loadFailed() const { return failed_; }
  void dispose() override;

 protected:
  // External picture: derived loaders fetch it and answer onExternalLoadSuccess/Failed.
  virtual void loadExternal();
  virtual void freeExternal();
  void onExternalLoadSuccess(std::shared_ptr<platform::Object> tex);
  void onExternalLoadFailed();
  void setupFromDescription(const DescReader& entry) override;

 private:
  void clearContent();
  std::string url_;
  std::shared_ptr<platform::Object> texture_;
  GObjectPtr content_;
  bool failed_ = false;
};

enum class GroupLayout { None, Horizontal, Vertical };

// Groups siblings: hiding the group hides its members; a laid-out group places its shown members
// one after another, skipping hidden ones.
class GGroup : public GObject {
 public:
  GroupLayout layout = GroupLayout::None;
  float lineGap = 0;
  float columnGap = 0;
  bool excludeInvisibles = true;
  // Re-lays the members and recomputes the group's bounds.
  void ensureBoundsCorrect();
  void setVisible(bool v) override;
  void setXY(float x, float y) override;
  std::vector<GObject*> members() const;
  GObject* hitTest(Vector2) override { return nullptr; }

 protected:
  void setupFromDescription(const DescReader& entry) override;
};

}  // namespace platform::ui
