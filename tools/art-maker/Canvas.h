// A small RGBA canvas for drawing the sample art from shapes: every shape is sampled 4 x 4 times
// a pixel for smooth edges and blended over what is there. Everything is integer-exact after
// the coverage, so the same program draws the same pixels on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
// "#rrggbb" as a colour (alpha 255).
Rgba hex(uint32_t rgb, uint8_t alpha = 255);
Rgba mix(Rgba a, Rgba b, float t);

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0) {}
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return px_; }

  // A shape given by an inside test at a point (pixel units, y down).
  void fill(const std::function<bool(float x, float y)>& inside, Rgba colour);
  // The same with the colour chosen per point (gradients).
  void fill(const std::function<bool(float x, float y)>& inside, const std::function<Rgba(float x, float y)>& colour);

  void rect(float x, float y, float w, float h, Rgba c);
  void roundRect(float x, float y, float w, float h, float radius, Rgba c);
  void ellipse(float cx, float cy, float rx, float ry, Rgba c);
  void circle(float cx, float cy, float r, Rgba c) { ellipse(cx, cy, r, r, c); }
  // A ring between two radii.
  void ring(float cx, float cy, float outer, float inner, Rgba c);
  // A convex or concave polygon (even-odd rule).
  void polygon(const std::vector<float>& xy, Rgba c);
  // A thick segment with round ends.
  void line(float x0, float y0, float x1, float y1, float width, Rgba c);

 private:
  void blend(int x, int y, Rgba c, float coverage);
  int width_, height_;
  std::vector<uint8_t> px_;
};

}  // namespace art
