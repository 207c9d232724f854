/*
 * Estimates a text's box without any font data, from its line count and its longest line, and
 * loads its settings from prefab JSON. The box is worked out on every call, so changed text or
 * sizes show up at once.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>

#include "platform/render/RenderGeometry.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

namespace {
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}  // namespace

Rect TextMesh::bounds() const {
  if (text_.empty() || !transform()) return {};
  int lines = 1, longest = 0, current = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {  // code points: a Chinese character counts once
      ++current;
    }
  }
  longest = std::max(longest, current);
  float lineHeight = fontSize_ * characterSize_ * 0.1f;
  // A character is taken as half a line high in width: "ab\nabcd" at font size 10 and character
  // size 1 gives 2 by 2.
  Vector2 size{longest * lineHeight * 0.5f, lines * lineHeight};
  int a = static_cast<int>(anchor_);
  // The enum runs row by row, three to a row: MiddleRight is 5, so fx is 1 and fy 0.5, and the
  // text ends at the origin, centred on its height.
  float fx = (a % 3) * 0.5f;       // left, centre, right
  float fy = 1.0f - (a / 3) * 0.5f;  // upper, middle, lower
  Vector2 lo{-fx * size.x, -fy * size.y};
  return worldBox(*transform(), lo, lo + size);
}

void TextMesh::setFields(const nlohmann::ordered_json& f) {
  Renderer::setFields(f);
  fields::read(f, "text", text_);
  fields::read(f, "color", color_);
  fields::read(f, "fontSize", fontSize_);
  fields::read(f, "characterSize", characterSize_);
  std::string anchor;
  if (fields::read(f, "anchor", anchor))
    for (int i = 0; i < 9; ++i)
      if (anchor == kAnchorNames[i]) anchor_ = static_cast<TextAnchor>(i);
}

}  // namespace platform::render
