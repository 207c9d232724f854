// Drawing primitives of the desktop window (internal): 2D placements, a batch of textured
// triangles handed to SDL_RenderGeometry in as few calls as the textures and clips allow, and
// the cache of SDL textures made from the game's pictures (a grey copy for grayed UI on demand).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"

namespace platform::desktop {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
            a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise on a y-down screen.
  static Affine rotate(float degrees);
  // The placement that takes (0,0), (1,0), (0,1) to o, o + ex, o + ey.
  static Affine fromAxes(Vector2 o, Vector2 ex, Vector2 ey) { return {ex.x, ex.y, ey.x, ey.y, o.x, o.y}; }
  // Length of the longer axis (how many pixels one unit covers).
  float unitLength() const;
};

SDL_Color toSdl(const Color& c);

// Triangles of one texture (null: plain colour) in submission order; a change of texture or clip
// sends what was gathered.
class Batch {
 public:
  explicit Batch(SDL_Renderer* renderer) : renderer_(renderer) {}
  // A quad: corners in order top-left, top-right, bottom-right, bottom-left, with their uvs.
  void quad(SDL_Texture* texture, const Vector2 (&pos)[4], const Vector2 (&uv)[4], SDL_Color color);
  void quad(SDL_Texture* texture, const Vector2 (&pos)[4], const Vector2 (&uv)[4], const SDL_Color (&colors)[4]);
  // A convex fan around pos[0] (ellipses, radial fills).
  void fan(SDL_Texture* texture, const std::vector<Vector2>& pos, const std::vector<Vector2>& uv, SDL_Color color);
  // Clip rectangle in pixels (null: none).
  void setClip(const SDL_Rect* clip);
  void flush();
  // Draw calls sent since the last reset (for the benchmark and tests).
  int drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

 private:
  void use(SDL_Texture* texture);
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int drawCalls_ = 0;
};

// SDL textures of the game's pictures, made once per picture (keyed by the picture's id, which
// is never reused) and dropped when the picture is gone.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for a picture that does not decode.
  SDL_Texture* get(const Texture2D& picture, bool grey = false);
  // A small white texture for plain colours in a textured batch.
  SDL_Texture* white() const { return white_; }
  // Frees the textures of pictures that no longer exist.
  void collect();
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::weak_ptr<const Object> picture;
    SDL_Texture* normal = nullptr;
    SDL_Texture* grey = nullptr;
    bool failed = false;
  };
  SDL_Texture* make(const std::vector<uint8_t>& rgba, int width, int height);
  SDL_Renderer* renderer_;
  SDL_Texture* white_ = nullptr;
  std::unordered_map<int64_t, Entry> entries_;
};

}  // namespace platform::desktop
