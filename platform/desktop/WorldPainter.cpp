// The world through one orthographic camera: its viewport cleared to the sky box's colour or the
// camera's background, then sprites, lines, trails, particles, tile maps and world texts in the
// order the render world sorted them (sorting layer, order, enabling).
#include <algorithm>
#include <cmath>

#include "platform/desktop/Painter.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform::desktop {

namespace {

using namespace platform::render;

// The object's local x-y plane in world units.
Affine localToWorld(const Transform& t) {
  Vector3 o = t.transformPoint({0, 0, 0});
  Vector3 x = t.transformPoint({1, 0, 0}) - o;
  Vector3 y = t.transformPoint({0, 1, 0}) - o;
  return Affine::fromAxes(o.xy(), x.xy(), y.xy());
}

// The colour a sky box material shows behind the world.
Color skyColour(const Material& m) {
  for (const char* name : {"_Tint", "_Color", "_SkyTint", "_MainColor"})
    if (m.hasColor(name)) return m.getColor(name);
  return m.colors.empty() ? Color{0.5f, 0.5f, 0.5f, 1} : m.colors.begin()->second;
}

// Small, fixed hash for particle directions (the same picture every run).
float hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffff) / static_cast<float>(0xffffff);
}

class WorldDrawer {
 public:
  WorldDrawer(Painter& p, const Affine& worldToScreen, const Rect& view) : p_(p), view_(view), toScreen_(worldToScreen) {}

  void renderer(const Renderer& r) {
    switch (r.kind()) {
      case RendererKind::Sprite: sprite(static_cast<const SpriteRenderer&>(r)); break;
      case RendererKind::Line: line(static_cast<const LineRenderer&>(r)); break;
      case RendererKind::Trail: trail(static_cast<const TrailRenderer&>(r)); break;
      case RendererKind::Particles: particles(static_cast<const ParticleSystem&>(r)); break;
      case RendererKind::Text: text(static_cast<const TextMesh&>(r)); break;
      case RendererKind::Tilemap: tilemap(static_cast<const TilemapRenderer&>(r)); break;
    }
  }

 private:
  // A sprite's picture on the local rectangle lo..lo+size (y up), placed by `place` (world).
  void spriteQuad(const Sprite& s, Vector2 lo, Vector2 size, const Affine& place, SDL_Color colour, bool flipX,
                  bool flipY, Rect src) {
    const auto& tex = s.texture();
    if (!tex) return;
    Painter::Picture pic;
    pic.texture = p_.textures().get(*tex);
    pic.width = tex->width();
    pic.height = tex->height();
    pic.src = src;
    pic.flipX = flipX;
    pic.flipY = flipY;
    // The local rectangle is y up; the picture's rows run down: flip the placement.
    Affine m = toScreen_ * place * Affine::translate(lo.x, lo.y + size.y) * Affine::scale(1, -1);
    p_.picture(pic, {0, 0, size.x, size.y}, m, colour);
  }

  void sprite(const SpriteRenderer& r) {
    const auto& s = r.sprite();
    if (!s || !r.transform()) return;
    Affine place = localToWorld(*r.transform());
    Vector2 size = r.size();
    Vector2 lo{-s->pivot().x * size.x, -s->pivot().y * size.y};
    SDL_Color colour = toSdl(r.color());
    if (r.drawMode() != SpriteDrawMode::Tiled) {
      spriteQuad(*s, lo, size, place, colour, r.flipX(), r.flipY(), s->rect());
      additiveTint(r, *s, lo, size, place);
      return;
    }
    // Tiled: the sprite at its own size, repeated; the last row and column cut.
    Vector2 tile = s->worldSize();
    if (tile.x <= 0 || tile.y <= 0) return;
    int nx = std::min(256, static_cast<int>(std::ceil(size.x / tile.x)));
    int ny = std::min(256, static_cast<int>(std::ceil(size.y / tile.y)));
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        float w = std::min(tile.x, size.x - i * tile.x), h = std::min(tile.y, size.y - j * tile.y);
        Rect src = s->rect();
        // Rows are cut from the top of the picture, which is the tile's top.
        src = {src.x, src.y + src.height * (1 - h / tile.y), src.width * (w / tile.x), src.height * (h / tile.y)};
        spriteQuad(*s, {lo.x + i * tile.x, lo.y + j * tile.y}, {w, h}, place, colour, r.flipX(), r.flipY(), src);
      }
  }

  // The shared material's tint added over a simple or sliced sprite: the picture again, drawn
  // with additive blending in the tint colour and its alpha (a sprite drawn clear still flashes).
  void additiveTint(const SpriteRenderer& r, const Sprite& s, Vector2 lo, Vector2 size, const Affine& place) {
    const Color t = r.tint();
    if (t.r <= 0 && t.g <= 0 && t.b <= 0) return;
    const auto& tex = s.texture();
    SDL_Texture* sdl = tex ? p_.textures().get(*tex) : nullptr;
    if (!sdl) return;
    p_.batch().flush();
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_ADD);
    spriteQuad(s, lo, size, place, toSdl(t), r.flipX(), r.flipY(), s.rect());
    p_.batch().flush();
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  }

  // A strip through points with a width and colour at each (world units).
  void strip(const std::vector<Vector2>& pts, const std::vector<float>& widths, const std::vector<Color>& colours) {
    static const Vector2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Vector2 d = (pts[i + 1] - pts[i]).normalized();
      if (d == Vector2{}) continue;
      Vector2 n{-d.y, d.x};
      Vector2 a0 = pts[i] + n * (widths[i] / 2), a1 = pts[i] - n * (widths[i] / 2);
      Vector2 b0 = pts[i + 1] + n * (widths[i + 1] / 2), b1 = pts[i + 1] - n * (widths[i + 1] / 2);
      Vector2 pos[4] = {toScreen_.apply(a0), toScreen_.apply(b0), toScreen_.apply(b1), toScreen_.apply(a1)};
      SDL_Color c[4] = {toSdl(colours[i]), toSdl(colours[i + 1]), toSdl(colours[i + 1]), toSdl(colours[i])};
      p_.batch().quad(p_.textures().white(), pos, uv, c);
    }
  }

  void line(const LineRenderer& r) {
    int n = r.positionCount();
    if (n < 2) return;
    std::vector<Vector2> pts;
    std::vector<float> widths;
    std::vector<Color> colours;
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      pts.push_back(r.worldPosition(i).xy());
      widths.push_back(r.startWidth() + (r.endWidth() - r.startWidth()) * t);
      colours.push_back(Color::lerp(r.startColor(), r.endColor(), t));
    }
    strip(pts, widths, colours);
  }

  void trail(const TrailRenderer& r) {
    int n = r.positionCount();
    if (n < 1 || !r.transform()) return;
    // Oldest first; the object itself is the newest end.
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) pts.push_back(r.getPosition(i).xy());
    pts.push_back(r.transform()->position().xy());
    std::vector<float> widths;
    std::vector<Color> colours;
    size_t m = pts.size();
    for (size_t i = 0; i < m; ++i) {
      float t = m > 1 ? static_cast<float>(i) / static_cast<float>(m - 1) : 1;  // 0 oldest .. 1 newest
      widths.push_back(r.endWidth() + (r.startWidth() - r.endWidth()) * t);
      colours.push_back({1, 1, 1, t});
    }
    strip(pts, widths, colours);
  }

  // Particles are drawn, not simulated by the game: a fixed spray from the object while playing,
  // each particle living startLifetime seconds and fading out.
  void particles(const ParticleSystem& ps) {
    if (!ps.isPlaying() || !ps.transform()) return;
    constexpr float kRate = 12;  // particles a second
    constexpr int kMax = 96;
    float t = ps.time() * ps.simulationSpeed();
    float life = std::max(0.05f, ps.startLifetime());
    Vector2 at = ps.transform()->position().xy();
    float scale = std::max(0.05f, std::abs(ps.transform()->lossyScale().x));
    int last = static_cast<int>(std::floor(t * kRate));
    int first = std::max(0, static_cast<int>(std::floor((t - life) * kRate)));
    if (!ps.loop()) last = std::min(last, static_cast<int>(ps.duration() * kRate));
    Color base = ps.startColor();
    for (int k = std::max(first, last - kMax); k <= last; ++k) {
      float age = t - k / kRate;
      if (age < 0 || age > life) continue;
      float f = age / life;
      auto seed = static_cast<uint32_t>(ps.instanceId() * 7919 + k);
      float angle = hash01(seed) * 2 * kPi;
      float speed = (0.6f + hash01(seed ^ 0x9e3779b9u)) * scale;
      Vector2 p = at + Vector2{std::cos(angle), std::sin(angle)} * (speed * age);
      float half = 0.08f * scale * (1 - 0.5f * f);
      Color c{base.r, base.g, base.b, base.a * (1 - f)};
      Vector2 pos[4] = {toScreen_.apply({p.x - half, p.y + half}), toScreen_.apply({p.x + half, p.y + half}),
                        toScreen_.apply({p.x + half, p.y - half}), toScreen_.apply({p.x - half, p.y - half})};
      static const Vector2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
      p_.batch().quad(p_.textures().white(), pos, uv, toSdl(c));
    }
  }

  void tilemap(const TilemapRenderer& r) {
    const Tilemap* map = r.tilemap();
    if (!map || !r.transform()) return;
    Affine place = localToWorld(*r.transform());
    Vector2 cell = map->cellSize();
    SDL_Color colour = toSdl(map->color());
    map->forEachTile([&](const Vector3Int& c, const std::shared_ptr<Sprite>& s) {
      if (!s) return;
      Vector2 lo{c.x * cell.x, c.y * cell.y};
      Vector2 w = place.apply(lo);
      // Cells far outside the view cost nothing.
      float reach = std::max(cell.x, cell.y) * place.unitLength() * 2;
      if (w.x + reach < view_.xMin() || w.x - reach > view_.xMax() || w.y + reach < view_.yMin() ||
          w.y - reach > view_.yMax())
        return;
      spriteQuad(*s, lo, cell, place, colour, false, false, s->rect());
    });
  }

  void text(const TextMesh& t) {
    if (t.text().empty() || !t.transform()) return;
    auto face = FontLibrary::face();
    if (!face) return;
    // One line is fontSize x characterSize x 0.1 world units high; the text is laid out in those
    // units with y down from the anchor's corner.
    float lineHeight = t.fontSize() * t.characterSize() * 0.1f;
    float size = lineHeight / std::max(1e-6f, face->lineHeight(1));
    std::vector<std::string> lines = ui::wrapTextLines(t.text(), 1, 0);
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, face->textWidth(l, size));
    float total = lineHeight * static_cast<float>(lines.size());
    int a = static_cast<int>(t.anchor());
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;  // 0 left/top .. 1 right/bottom
    Affine place = toScreen_ * localToWorld(*t.transform()) * Affine::scale(1, -1) *
                   Affine::translate(-fx * widest, -fy * total);
    SDL_Color colour = toSdl(t.color());
    for (size_t i = 0; i < lines.size(); ++i) {
      float w = face->textWidth(lines[i], size);
      float x = (widest - w) * fx;
      p_.textLine(*face, lines[i], size, {x, lineHeight * static_cast<float>(i) + face->ascent(size)}, place, colour);
    }
  }

  Painter& p_;
  Rect view_;
  Affine toScreen_;
};

}  // namespace

void Painter::camera(const Camera& cam, const std::vector<const Renderer*>& renderers, const RenderSettings& settings,
                     int screenWidth, int screenHeight, bool first) {
  const Rect& r = cam.rect();
  SDL_Rect vp{static_cast<int>(std::lround(r.x * screenWidth)),
              static_cast<int>(std::lround(screenHeight - (r.y + r.height) * screenHeight)),
              static_cast<int>(std::lround(r.width * screenWidth)), static_cast<int>(std::lround(r.height * screenHeight))};
  batch_.setClip(&vp);
  if (first) {
    Color bg = settings.skybox ? skyColour(*settings.skybox) : cam.backgroundColor();
    SDL_Color c = toSdl(bg);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, &vp);
  }
  // World to pixels (y down): through the camera's own mapping, so rotation and viewport hold.
  auto screen = [&](float x, float y) {
    Vector3 s = cam.worldToScreenPoint({x, y, 0});
    return Vector2{s.x, static_cast<float>(screenHeight) - s.y};
  };
  Vector2 o = screen(0, 0);
  Affine toScreen = Affine::fromAxes(o, screen(1, 0) - o, screen(0, 1) - o);
  WorldDrawer drawer(*this, toScreen, cam.worldRect());
  for (const Renderer* rd : renderers) drawer.renderer(*rd);
  batch_.setClip(nullptr);
}

}  // namespace platform::desktop
