/*
 * Collects quads and fans into shared vertex and index lists, so that shapes with the same texture
 * and clip go to SDL in one draw, in the order they were added. Beside that it turns Texture2D
 * pixels into SDL textures, cached by instance id; as ids are never reused, a new picture cannot
 * meet an old entry.
 */
#include "platform/desktop/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform::desktop {

Affine Affine::rotate(float degrees) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

// The longer of the two transformed unit axes: scaling by 2 and 3 gives 3.
float Affine::unitLength() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }

SDL_Color toSdl(const Color& c) {
  // Clamps, then rounds to the nearest step: 0.5 becomes 128 and 1.7 becomes 255.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Batch::use(SDL_Texture* texture) {
  if (texture != texture_) {
    // The shapes collected so far need the old texture, so they are drawn before the switch.
    flush();
    texture_ = texture;
  }
}

void Batch::quad(SDL_Texture* texture, const Vector2 (&pos)[4], const Vector2 (&uv)[4], SDL_Color color) {
  const SDL_Color colors[4] = {color, color, color, color};
  quad(texture, pos, uv, colors);
}

void Batch::quad(SDL_Texture* texture, const Vector2 (&pos)[4], const Vector2 (&uv)[4], const SDL_Color (&colors)[4]) {
  // Tested before use(), so an invisible quad does not split a batch.
  if (colors[0].a == 0 && colors[1].a == 0 && colors[2].a == 0 && colors[3].a == 0) return;
  use(texture);
  // Indices count from the start of the shared list: a second quad has base 4 and adds 4 5 6 and 4
  // 6 7.
  int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({{pos[i].x, pos[i].y}, colors[i], {uv[i].x, uv[i].y}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Batch::fan(SDL_Texture* texture, const std::vector<Vector2>& pos, const std::vector<Vector2>& uv, SDL_Color color) {
  if (pos.size() < 3 || color.a == 0) return;
  use(texture);
  int base = static_cast<int>(vertices_.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    Vector2 t = i < uv.size() ? uv[i] : Vector2{0.5f, 0.5f};
    vertices_.push_back({{pos[i].x, pos[i].y}, color, {t.x, t.y}});
  }
  // Triangles share the first point, so 5 points make 3: 0 1 2, 0 2 3 and 0 3 4.
  for (size_t i = 1; i + 1 < pos.size(); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + static_cast<int>(i));
    indices_.push_back(base + static_cast<int>(i) + 1);
  }
}

void Batch::setClip(const SDL_Rect* clip) {
  // Shapes already collected belong under the old clip.
  flush();
  SDL_RenderSetClipRect(renderer_, clip);
}

void Batch::flush() {
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  white_ = make(white, 4, 4);
}

TextureCache::~TextureCache() {
  for (auto& [id, e] : entries_) {
    if (e.normal) SDL_DestroyTexture(e.normal);
    if (e.grey) SDL_DestroyTexture(e.grey);
  }
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* TextureCache::make(const std::vector<uint8_t>& rgba, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    log::errorf("desktop: cannot make a {} x {} texture: {}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, rgba.data(), width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* TextureCache::get(const Texture2D& picture, bool grey) {
  Entry& e = entries_[picture.instanceId()];
  // A failure is remembered, so a bad picture is not tried and logged again at every draw.
  if (e.failed) return nullptr;
  if (!e.normal) {
    // Held weakly so the cache does not keep the picture alive; collect() frees the textures once
    // it has expired.
    e.picture = picture.weak_from_this();
    const auto& px = picture.pixels();
    if (px.empty() || picture.width() <= 0 || picture.height() <= 0) {
      e.failed = true;
      return nullptr;
    }
    e.normal = make(px, picture.width(), picture.height());
    if (!e.normal) {
      e.failed = true;
      return nullptr;
    }
  }
  if (!grey) return e.normal;
  if (!e.grey) {
    std::vector<uint8_t> px = picture.pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      // Weighted brightness in whole numbers, the weights adding up to 1000: pure red gives 76.
      // Alpha is left alone.
      auto l = static_cast<uint8_t>((px[i] * 299 + px[i + 1] * 587 + px[i + 2] * 114) / 1000);
      px[i] = px[i + 1] = px[i + 2] = l;
    }
    e.grey = make(px, picture.width(), picture.height());
  }
  // If the grey copy cannot be made, the coloured one is drawn instead.
  return e.grey ? e.grey : e.normal;
}

void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      if (it->second.normal) SDL_DestroyTexture(it->second.normal);
      if (it->second.grey) SDL_DestroyTexture(it->second.grey);
      // erase() returns the next entry, so only the other branch steps forward.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::desktop
