/*
 * Draws shapes into an RGBA pixel buffer with smooth edges. Each shape method turns its geometry
 * into an inside test and passes it to fill, which counts the sample points hit in each pixel and
 * hands the share to blend. Blend mixes the colour over what is already there, so later calls
 * cover earlier ones and the order of drawing matters.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

Rgba hex(uint32_t rgb, uint8_t alpha) {
  // The casts keep the low 8 bits of each shift, so 0x3a6ea8 gives 0x3a, 0x6e and 0xa8.
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto m = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
  // Pixels outside the canvas are dropped here, so shapes may reach over the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  uint8_t* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Source over, straight alpha, in whole numbers of 1/255.
  int sa = static_cast<int>(std::lround(c.a * coverage));
  int da = p[3];
  int oa = sa + da * (255 - sa) / 255;
  // With both alphas zero there is nothing to draw, and the division below would be by zero.
  if (oa == 0) return;
  // White at half coverage over opaque black has sa = 128 and oa = 255, so each channel becomes
  // 255 * 128 / 255 = 128.
  auto ch = [&](int s, int d) { return static_cast<uint8_t>((s * sa + d * da * (255 - sa) / 255) / oa); };
  p[0] = ch(c.r, p[0]);
  p[1] = ch(c.g, p[1]);
  p[2] = ch(c.b, p[2]);
  p[3] = static_cast<uint8_t>(oa);
}

void Canvas::fill(const std::function<bool(float, float)>& inside, const std::function<Rgba(float, float)>& colour) {
  constexpr int kSub = 4;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i)
          if (inside(x + (i + 0.5f) / kSub, y + (j + 0.5f) / kSub)) ++hits;
      // The colour is asked for once, at the pixel's centre; 8 hits of 16 give a coverage of 0.5.
      if (hits) blend(x, y, colour(x + 0.5f, y + 0.5f), static_cast<float>(hits) / (kSub * kSub));
    }
}

void Canvas::fill(const std::function<bool(float, float)>& inside, Rgba colour) {
  fill(inside, [colour](float, float) { return colour; });
}

void Canvas::rect(float x, float y, float w, float h, Rgba c) {
  // The right and bottom edges are left out, so rectangles that touch do not both claim a sample
  // on the shared edge.
  fill([=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; }, c);
}

void Canvas::roundRect(float x, float y, float w, float h, float r, Rgba c) {
  fill(
      [=](float px, float py) {
        if (px < x || py < y || px >= x + w || py >= y + h) return false;
        // The nearest point of the inner rectangle is the corner's centre near a corner and lies
        // straight across elsewhere. The radius must not exceed half of either side, as clamp
        // needs its bounds in order.
        float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
      },
      c);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
  fill([=](float px, float py) { return ((px - cx) / rx) * ((px - cx) / rx) + ((py - cy) / ry) * ((py - cy) / ry) <= 1; },
       c);
}

void Canvas::ring(float cx, float cy, float outer, float inner, Rgba c) {
  fill(
      [=](float px, float py) {
        float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        return d <= outer * outer && d >= inner * inner;
      },
      c);
}

void Canvas::polygon(const std::vector<float>& xy, Rgba c) {
  size_t n = xy.size() / 2;
  fill(
      [&xy, n](float px, float py) {
        bool in = false;
        // j trails i and starts at the last point, which closes the outline without repeating the
        // first point.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
          // The first test also rules out level edges, so yj - yi is not zero in the division.
          if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
      },
      c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float w, Rgba c) {
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  fill(
      [=](float px, float py) {
        // A segment of no length keeps t at 0 and is drawn as a dot of diameter w.
        float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
        float qx = x0 + t * dx - px, qy = y0 + t * dy - py;
        return qx * qx + qy * qy <= w * w / 4;
      },
      c);
}

}  // namespace art
