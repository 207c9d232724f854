/*
 * Turns shapes, pictures and lines of text into quads and fans for batch_. Positions are worked
 * out in local coordinates, sent through place and handed over in drawing order; the batch decides
 * when to draw. Plain shapes use the white texture and so take the same path as pictures.
 * filledPicture goes back to picture for whole and straight fills and builds a fan for radial
 * ones, while textLine takes its quads from glyphs_.
 */
#include "platform/desktop/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {
// Corners of a local rectangle, top-left first, clockwise on a y-down screen.
void corners(const Rect& r, const Affine& place, Vector2 (&out)[4]) {
  out[0] = place.apply({r.x, r.y});
  out[1] = place.apply({r.xMax(), r.y});
  out[2] = place.apply({r.xMax(), r.yMax()});
  out[3] = place.apply({r.x, r.yMax()});
}

void uvCorners(float u0, float v0, float u1, float v1, Vector2 (&out)[4]) {
  out[0] = {u0, v0};
  out[1] = {u1, v0};
  out[2] = {u1, v1};
  out[3] = {u0, v1};
}
}  // namespace

void Painter::rect(const Rect& dst, const Affine& place, SDL_Color color) {
  Vector2 pos[4], uv[4];
  corners(dst, place, pos);
  uvCorners(0.5f, 0.5f, 0.5f, 0.5f, uv);
  batch_.quad(textures_.white(), pos, uv, color);
}

void Painter::frame(const Rect& r, float w, const Affine& place, SDL_Color color) {
  if (w <= 0) return;
  // Borders stop at half the rectangle: 10 x 4 with w 3 gives 2, and the top and bottom bars fill
  // it. The side bars leave out those two, so a translucent colour is not laid twice at the
  // corners.
  w = std::min({w, r.width / 2, r.height / 2});
  rect({r.x, r.y, r.width, w}, place, color);
  rect({r.x, r.yMax() - w, r.width, w}, place, color);
  rect({r.x, r.y + w, w, r.height - 2 * w}, place, color);
  rect({r.xMax() - w, r.y + w, w, r.height - 2 * w}, place, color);
}

void Painter::ellipse(const Rect& r, const Affine& place, SDL_Color color) {
  constexpr int kSteps = 48;
  std::vector<Vector2> pos;
  Vector2 c = r.center();
  pos.push_back(place.apply(c));
  for (int i = 0; i <= kSteps; ++i) {
    float a = 2 * kPi * i / kSteps;
    pos.push_back(place.apply({c.x + std::cos(a) * r.width / 2, c.y + std::sin(a) * r.height / 2}));
  }
  batch_.fan(textures_.white(), pos, {}, color);
}

void Painter::picture(const Picture& pic, const Rect& dst, const Affine& place, SDL_Color color) {
  if (!pic.texture || pic.width <= 0 || pic.height <= 0 || dst.width == 0 || dst.height == 0) return;
  const Rect& s = pic.src;
  // Turns a column of the source rectangle into a 0..1 coordinate of the whole texture. A flip
  // mirrors inside the rectangle, so it does not reach other parts of the texture.
  auto u = [&](float px) {
    float t = px / s.width;
    if (pic.flipX) t = 1 - t;
    return (s.x + t * s.width) / pic.width;
  };
  auto v = [&](float py) {
    float t = py / s.height;
    if (pic.flipY) t = 1 - t;
    return (s.y + t * s.height) / pic.height;
  };
  // Grid lines in the picture (xs, ys) and on the destination (dx, dy): one cell without a slice,
  // three by three with one.
  std::vector<float> xs{0, s.width}, ys{0, s.height}, dx{dst.x, dst.xMax()}, dy{dst.y, dst.yMax()};
  if (pic.slice.width > 0 && pic.slice.height > 0) {
    // A source 30 wide with slice x 10 and width 10 has borders of 10. On a destination 100 wide
    // at scale 1 the lines fall at 0, 10, 90, 100; on one 10 wide fx is 0.5 and they fall at 0, 5,
    // 5, 10, so the loop skips the empty middle.
    float l = pic.slice.x, r = s.width - pic.slice.xMax(), t = pic.slice.y, b = s.height - pic.slice.yMax();
    float k = pic.sliceScale;
    // Borders larger than the destination shrink together.
    float fx = std::min(1.0f, std::abs(dst.width) / std::max(1e-6f, (l + r) * k));
    float fy = std::min(1.0f, std::abs(dst.height) / std::max(1e-6f, (t + b) * k));
    xs = {0, l, s.width - r, s.width};
    ys = {0, t, s.height - b, s.height};
    dx = {dst.x, dst.x + l * k * fx, dst.xMax() - r * k * fx, dst.xMax()};
    dy = {dst.y, dst.y + t * k * fy, dst.yMax() - b * k * fy, dst.yMax()};
  }
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      if (dx[i + 1] == dx[i] || dy[j + 1] == dy[j]) continue;
      Vector2 pos[4], uv[4];
      corners({dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, place, pos);
      uvCorners(u(xs[i]), v(ys[j]), u(xs[i + 1]), v(ys[j + 1]), uv);
      batch_.quad(pic.texture, pos, uv, color);
    }
}

void Painter::filledPicture(const Picture& pic, const Rect& dst, const Affine& place, SDL_Color color,
                            ui::FillMethod method, float amount) {
  using ui::FillMethod;
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (method == FillMethod::None || amount >= 1) return picture(pic, dst, place, color);
  if (amount <= 0) return;
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    // Filled from the left, or from the bottom; the picture is cut, not squeezed.
    Picture part = pic;
    // With the slice kept, picture would fit the borders into the cut size; without it the part is
    // one cell.
    part.slice = {};
    Rect d = dst;
    if (method == FillMethod::Horizontal) {
      part.src.width *= amount;
      d.width *= amount;
    } else {
      // 0.25 of a source 40 high: cut is 30, and the last 10 rows go on the bottom quarter of the
      // destination.
      float cut = part.src.height * (1 - amount);
      part.src.y += cut;
      part.src.height -= cut;
      d.y += d.height * (1 - amount);
      d.height *= amount;
    }
    return picture(part, d, place, color);
  }
  // Radial fills: a fan from the centre point over the swept part of the rectangle.
  Vector2 centre;
  float start = 0, total = 360;  // degrees, clockwise from up
  if (method == FillMethod::Radial90) {
    centre = {dst.x, dst.yMax()};
    total = 90;
  } else if (method == FillMethod::Radial180) {
    centre = {dst.x + dst.width / 2, dst.yMax()};
    // From left over up to right: an amount of 0.5 sweeps from -90 to 0.
    start = -90;
    total = 180;
  } else {
    centre = dst.center();
  }
  float sweep = total * amount;
  auto boundary = [&](float deg) {
    float a = deg * kDeg2Rad;
    // 0 degrees gives (0, -1), up, and 90 gives (1, 0), right; the nearest edge ahead wins. A
    // centre lying on an edge is at distance 0 from it, so without the 1e-6 limits a component
    // that is mere rounding error could pull the point back to the centre.
    Vector2 dir{std::sin(a), -std::cos(a)};
    // The ray from the centre to the rectangle's edge.
    float best = 1e9f;
    if (dir.x > 1e-6f) best = std::min(best, (dst.xMax() - centre.x) / dir.x);
    if (dir.x < -1e-6f) best = std::min(best, (dst.x - centre.x) / dir.x);
    if (dir.y > 1e-6f) best = std::min(best, (dst.yMax() - centre.y) / dir.y);
    if (dir.y < -1e-6f) best = std::min(best, (dst.y - centre.y) / dir.y);
    return centre + dir * std::max(0.0f, best);
  };
  auto uvOf = [&](Vector2 p) {
    float tx = (p.x - dst.x) / dst.width, ty = (p.y - dst.y) / dst.height;
    if (pic.flipX) tx = 1 - tx;
    if (pic.flipY) ty = 1 - ty;
    return Vector2{(pic.src.x + tx * pic.src.width) / pic.width, (pic.src.y + ty * pic.src.height) / pic.height};
  };
  std::vector<Vector2> pos{place.apply(centre)}, uv{uvOf(centre)};
  // One step per 3 degrees: a sweep of 90 gives 30 steps and 31 rim points.
  int steps = std::max(2, static_cast<int>(std::ceil(sweep / 3)));
  for (int i = 0; i <= steps; ++i) {
    Vector2 p = boundary(start + sweep * i / steps);
    pos.push_back(place.apply(p));
    uv.push_back(uvOf(p));
  }
  batch_.fan(pic.texture ? pic.texture : textures_.white(), pos, uv, color);
}

void Painter::textLine(const FontFace& face, const std::string& line, float size, Vector2 pen, const Affine& place,
                       SDL_Color color, const std::function<SDL_Color(size_t)>& colorAt) {
  float px = place.unitLength();
  if (px <= 0 || size <= 0) return;
  // Glyphs are rasterised at screen size and their boxes divided by px again: size 16 at 1.5
  // pixels per unit asks for 24, and a glyph 12 pixels wide becomes a box 8 units wide, which
  // place enlarges back to 12.
  float pixelSize = size * px;
  for (size_t i = 0; i < line.size();) {
    size_t at = i;
    uint32_t cp = nextCodepoint(line, i);
    if (cp < 0x20) continue;
    const GlyphAtlas::Glyph& g = glyphs_.glyph(face, cp, pixelSize);
    if (g.page) {
      Rect box{pen.x + g.x0 / px, pen.y + g.y0 / px, g.width / px, g.height / px};
      Vector2 pos[4], uv[4];
      corners(box, place, pos);
      uvCorners(g.uv.x, g.uv.y, g.uv.xMax(), g.uv.yMax(), uv);
      batch_.quad(g.page, pos, uv, colorAt ? colorAt(at) : color);
    }
    // Moves on without a page too, so spaces keep the width that textWidth measured.
    pen.x += face.advance(cp, size);
  }
}

}  // namespace platform::desktop
