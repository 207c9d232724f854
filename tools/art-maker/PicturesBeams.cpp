// The sweeping beam and the chain lightning: the hero's faded look while the beam's figure stands
// in for it, the figure and its column of light, the beam and its glows, and the lightning link's
// spark and strike.
#include "Pictures.h"

namespace art {

namespace {

// What is left of the hero while the beam's figure takes its place: a faint shimmer of its shape.
Canvas heroAlpha() {
  Canvas c(96, 96);
  c.polygon({24, 48, 72, 48, 80, 84, 16, 84}, hex(0xc8e0ff, 36));
  c.roundRect(32, 46, 32, 34, 8, hex(0xe0f0ff, 44));
  c.circle(48, 34, 17, hex(0xf0f8ff, 52));
  c.ring(48, 34, 18, 16, hex(0xffffff, 70));
  return c;
}

// The radiant figure, wings lowered or raised.
Canvas figure(bool wingsUp) {
  Canvas c(128, 128);
  const float lift = wingsUp ? 18 : 0;
  c.polygon({60, 60, 8, 40 - lift, 18, 78, 56, 80}, hex(0xfff4c8, 200));  // wings
  c.polygon({68, 60, 120, 40 - lift, 110, 78, 72, 80}, hex(0xfff4c8, 200));
  c.polygon({50, 58, 78, 58, 88, 116, 40, 116}, hex(0xf8f8ff));  // robe
  c.rect(50, 78, 28, 5, hex(0xe0b040));  // sash
  c.circle(64, 44, 14, hex(0xf0d0b0));  // head
  c.ring(64, 22, 14, 10, hex(0xffe070, 230));  // halo
  c.circle(64, 64, 40, hex(0xfff8d0, 40));
  return c;
}

// The column of light the figure vanishes into and comes out of.
Canvas lightColumn() {
  Canvas c(128, 128);
  c.rect(40, 0, 48, 128, hex(0xfff8d8, 90));
  c.rect(52, 0, 24, 128, hex(0xffffff, 170));
  c.ellipse(64, 112, 44, 12, hex(0xfff0b0, 140));
  return c;
}

// A soft round glow.
Canvas glow(Rgba inner, Rgba outer) {
  Canvas c(64, 64);
  c.circle(32, 32, 30, outer);
  c.circle(32, 32, 18, mix(outer, inner, 0.5f));
  c.circle(32, 32, 9, inner);
  return c;
}

// One unit of the beam, seen along its length: bright core, soft edges.
Canvas beam() {
  Canvas c(100, 40);
  c.rect(0, 4, 100, 32, hex(0xffd870, 90));
  c.rect(0, 12, 100, 16, hex(0xfff0b0, 180));
  c.rect(0, 17, 100, 6, hex(0xffffff, 240));
  return c;
}

// The spark where a lightning link starts.
Canvas spark() {
  Canvas c(48, 48);
  c.circle(24, 24, 20, hex(0x80b0ff, 70));
  c.polygon({24, 2, 29, 19, 46, 24, 29, 29, 24, 46, 19, 29, 2, 24, 19, 19}, hex(0xd0e4ff, 220));
  c.circle(24, 24, 5, hex(0xffffff));
  return c;
}

// A bolt falling onto the struck point, at the bottom of the picture.
Canvas bolt(bool bright) {
  Canvas c(64, 192);
  const Rgba edge = hex(0x6090ff, bright ? 200 : 120);
  const Rgba core = hex(0xf0f6ff, bright ? 255 : 170);
  const std::vector<float> xs = {34, 22, 40, 24, 42, 30, 32};
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const float y0 = 28.0f * static_cast<float>(i);
    const float y1 = 28.0f * static_cast<float>(i + 1);
    c.line(xs[i], y0, xs[i + 1], y1, 7, edge);
    c.line(xs[i], y0, xs[i + 1], y1, 3, core);
  }
  c.ellipse(32, 176, 26, 12, hex(0x90b8ff, bright ? 150 : 90));
  c.circle(32, 174, 7, core);
  return c;
}

}  // namespace

void addBeamPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/role/hero_1_alpha.png", heroAlpha());
  add("Game/bullet/bullet_319_figure.png", figure(false));
  add("Game/bullet/bullet_319_figure_b.png", figure(true));
  add("Game/bullet/bullet_319_light.png", lightColumn());
  add("Game/bullet/bullet_319_glow.png", glow(hex(0xffffff), hex(0xffe080, 110)));
  add("Game/bullet/bullet_319_beam.png", beam());
  add("Game/bullet/bullet_222.png", spark());
  add("Game/bullet/bullet_222_bolt.png", bolt(true));
  add("Game/bullet/bullet_222_bolt_b.png", bolt(false));
}

}  // namespace art
