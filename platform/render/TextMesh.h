// Text drawn in the world (damage numbers and labels on battle objects). Its box is estimated
// from the character count, so layout and visibility work headless.
#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace platform::render {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer {
 public:
  TextMesh() = default;
  RendererKind kind() const override { return RendererKind::Text; }

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int s) { fontSize_ = s; }
  // World height of one line at font size 10 is 10 x characterSize x 0.1.
  float characterSize() const { return characterSize_; }
  void setCharacterSize(float s) { characterSize_ = s; }
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor a) { anchor_ = a; }

  Rect bounds() const override;
  // "text", "color", "fontSize", "characterSize", "anchor" (the enum's name), plus the
  // renderer's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  std::string text_;
  Color color_ = Color::white();
  int fontSize_ = 10;
  float characterSize_ = 1;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
};

}  // namespace platform::render
