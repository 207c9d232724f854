// Every picture of the sample content that art-maker draws, at the project path that names it.
#include "Pictures.h"

#include <cmath>
#include <functional>
#include <string>

namespace art {

namespace {

// Used for the points of the stars and the arch of the magnet.
constexpr float kPi = 3.14159265f;

// A button face: a 4 px border band around a flat middle, corners barely rounded, so the
// nine-slice [12, 12, 24, 24] keeps a clean frame at any size.
Canvas button(uint32_t border, uint32_t face, uint32_t shine) {
  Canvas c(48, 48);
  c.roundRect(0, 0, 48, 48, 3, hex(border));
  c.rect(4, 4, 40, 40, hex(face));
  // The shine lies at y 4 to 7, above the slice's middle that starts at 12, so stretching the
  // button widens it without making it thicker.
  c.rect(4, 4, 40, 3, hex(shine));
  return c;
}

// A panel: border, inner line and a darker body, with a lighter band at the top.
Canvas panel(int size, uint32_t border, uint32_t inner, uint32_t body, uint32_t band) {
  Canvas c(size, size);
  float s = static_cast<float>(size);
  c.roundRect(0, 0, s, s, 6, hex(border));
  // The next rectangle starts at 5, so a 2 px line of this colour stays visible. The body's square
  // corner at (5, 5) is 2.8 px from the arc's centre at (7, 7), inside the radius of 4, and so
  // does not stick out.
  c.roundRect(3, 3, s - 6, s - 6, 4, hex(inner));
  c.rect(5, 5, s - 10, s - 10, hex(body));
  c.rect(5, 5, s - 10, 6, hex(band));
  return c;
}

// Shared ground of the 64 px icons: a clear margin of 2 px, a dark rim of 3 px, and the back
// colour from 5 to 59. The icon functions paint over the canvas it returns, so a shape that leaves
// that range covers the rim.
Canvas iconBase(uint32_t back) {
  Canvas c(64, 64);
  c.roundRect(2, 2, 60, 60, 12, hex(0x1c2433));
  c.roundRect(5, 5, 54, 54, 10, hex(back));
  return c;
}

Canvas coin(uint32_t back, uint32_t gold, uint32_t dark) {
  Canvas c = iconBase(back);
  c.circle(32, 32, 20, hex(dark));
  // The gold disc sits 1 px higher than the dark one, which leaves a rim of 1 px at the top and 3
  // px at the bottom, like a thick edge.
  c.circle(32, 31, 18, hex(gold));
  c.ring(32, 31, 13, 10, hex(dark));
  c.rect(30, 22, 4, 18, hex(dark));
  return c;
}

Canvas gem(uint32_t back, uint32_t light, uint32_t deep) {
  Canvas c = iconBase(back);
  c.polygon({32, 12, 50, 28, 32, 54, 14, 28}, hex(deep));
  c.polygon({32, 16, 45, 28, 32, 48, 19, 28}, hex(light));
  // The white facet is see-through: at alpha 120 a channel of 0x70 (112) becomes (255 * 120 + 112
  // * 135) / 255 = 179, so the gem's own colour still shows.
  c.polygon({32, 16, 38, 28, 32, 48, 26, 28}, hex(0xffffff, 120));
  return c;
}

Canvas potion(uint32_t back, uint32_t liquid) {
  Canvas c = iconBase(back);
  c.rect(27, 12, 10, 12, hex(0xd8dde6));
  // The flask's top is at y 22 and the neck ends at 24, so the two overlap without a gap. The
  // smaller liquid disc drawn next leaves 3 px of glass around it.
  c.circle(32, 38, 16, hex(0xd8dde6));
  c.circle(32, 38, 13, hex(liquid));
  c.rect(25, 10, 14, 4, hex(0x8a6a40));
  c.circle(27, 33, 3, hex(0xffffff, 160));
  return c;
}

Canvas star(uint32_t back, uint32_t fill) {
  Canvas c = iconBase(back);
  std::vector<float> pts;
  for (int i = 0; i < 10; ++i) {
    // Even points are the tips and odd points the notches between them; ten points give five arms.
    float r = i % 2 == 0 ? 22.0f : 9.0f;
    // The angle starts straight up, as y grows downwards, and turns by 36 degrees a point. Point 0
    // is (32, 12) and point 1 is about (37.3, 26.7).
    float a = -kPi / 2 + i * kPi / 5;
    pts.push_back(32 + r * std::cos(a));
    // The centre is at 34 rather than 32 because the lower tips reach down only to about 51.8; the
    // star then spans 12 to 51.8 and looks centred.
    pts.push_back(34 + r * std::sin(a));
  }
  c.polygon(pts, hex(fill));
  return c;
}

Canvas scroll(uint32_t back, uint32_t paper, uint32_t ink, int lines) {
  Canvas c = iconBase(back);
  c.rect(16, 14, 32, 36, hex(paper));
  c.ellipse(16, 14, 4, 4, hex(0xb08850));
  c.ellipse(48, 50, 4, 4, hex(0xb08850));
  // Lines are 7 px apart and every second one is 16 px wide instead of 22. Four lines end at y 45;
  // a fifth would end at 52, past the paper's edge at 50.
  for (int i = 0; i < lines; ++i) c.rect(21, 21 + i * 7, 22 - (i % 2) * 6, 3, hex(ink));
  return c;
}

Canvas figure(uint32_t back, uint32_t body, uint32_t skin, uint32_t eye) {
  Canvas c = iconBase(back);
  c.ellipse(32, 46, 16, 12, hex(body));
  // The head is drawn after the body because they overlap between y 34 and 38.
  c.circle(32, 26, 12, hex(skin));
  c.circle(27, 25, 2.2f, hex(eye));
  c.circle(37, 25, 2.2f, hex(eye));
  return c;
}

Canvas blobIcon(uint32_t back, uint32_t body, uint32_t eye) {
  Canvas c = iconBase(back);
  c.ellipse(32, 38, 20, 15, hex(body));
  // Head and body share one colour, so the two shapes merge into a single outline.
  c.circle(32, 28, 12, hex(body));
  c.circle(26, 31, 3.5f, hex(0xffffff));
  c.circle(38, 31, 3.5f, hex(0xffffff));
  // The pupils lie 1 px below the centres of the whites, which makes the creature look slightly
  // down.
  c.circle(26, 32, 1.8f, hex(eye));
  c.circle(38, 32, 1.8f, hex(eye));
  return c;
}

Canvas arrowUp(uint32_t back, uint32_t fill) {
  Canvas c = iconBase(back);
  // The points run clockwise from the tip; the head is 40 px wide and the shaft 16 px, both
  // centred on x 32.
  c.polygon({32, 12, 52, 34, 40, 34, 40, 52, 24, 52, 24, 34, 12, 34}, hex(fill));
  return c;
}

Canvas drop(uint32_t back, uint32_t fill) {
  Canvas c = iconBase(back);
  c.circle(32, 38, 14, hex(fill));
  // The triangle's base runs from x 20 to 44 at y 32, where the circle is about 25 px wide, so the
  // corners stay inside it and the outline has no notch.
  c.polygon({32, 10, 44, 32, 20, 32}, hex(fill));
  c.circle(27, 38, 3, hex(0xffffff, 170));
  return c;
}

Canvas sword(uint32_t back, uint32_t blade) {
  Canvas c = iconBase(back);
  c.line(20, 44, 46, 16, 7, hex(blade));
  // The guard crosses the blade nearly at a right angle, and the grip below ends at (20, 44),
  // where the blade begins.
  c.line(16, 38, 28, 50, 5, hex(0xc89030));
  c.line(14, 50, 20, 44, 5, hex(0x6a4a2a));
  return c;
}

Canvas mapIcon(uint32_t back, uint32_t land, uint32_t sea) {
  Canvas c = iconBase(back);
  c.polygon({12, 18, 24, 14, 40, 18, 52, 14, 52, 48, 40, 52, 24, 48, 12, 52}, hex(sea));
  c.ellipse(28, 32, 10, 8, hex(land));
  c.ellipse(40, 26, 6, 5, hex(land));
  // The creases follow the bends of the sheet's outline at x 24 and 40, so they must move with
  // those points. Being see-through, they darken sea and land alike.
  c.line(24, 14, 24, 48, 1.5f, hex(0x000000, 70));
  c.line(40, 18, 40, 52, 1.5f, hex(0x000000, 70));
  return c;
}

Canvas bag(uint32_t back, uint32_t cloth, uint32_t tie) {
  Canvas c = iconBase(back);
  c.ellipse(32, 40, 17, 14, hex(cloth));
  c.polygon({24, 16, 40, 16, 36, 28, 28, 28}, hex(cloth));
  // The tie covers the place where the neck and the round body overlap, at y 26 to 28, and so must
  // come after both.
  c.rect(26, 26, 12, 4, hex(tie));
  return c;
}

// The hero seen from above and in front: cloak, body, head with hair and eyes, a small sword.
// Hero 1 standing, or in mid-stride (`stride`): bobbed up, cloak swung back, sword raised.
Canvas hero(bool stride) {
  Canvas c(96, 96);
  // Subtracted from y, this lifts the figure 4 px in mid-stride, since y grows downwards.
  float up = stride ? 4 : 0;
  // The shadow stays at the same height in both frames and just gets narrower, which makes the
  // lift read as a step off the ground.
  c.ellipse(48, 86, stride ? 22 : 26, 7, hex(0x000000, 70));  // shadow
  if (stride)
    c.polygon({26, 46 - up, 70, 46 - up, 74, 82 - up, 10, 78 - up}, hex(0x8c2d2d));  // cloak
  else
    c.polygon({24, 48, 72, 48, 80, 84, 16, 84}, hex(0x8c2d2d));
  c.roundRect(32, 46 - up, 32, 34, 8, hex(0x3a6ea8));  // body
  c.rect(32, 62 - up, 32, 5, hex(0x5a3a20));  // belt
  if (stride) {
    // With the lift, the left boot spans y 74 to 84 and the right one 70 to 80, so the right foot
    // is the raised one. The standing frame draws no boots.
    c.roundRect(34, 78 - up, 10, 10, 3, hex(0x3a2a20));  // boots
    c.roundRect(54, 74 - up, 10, 10, 3, hex(0x3a2a20));
  }
  // Drawn after the body, whose top edge it overlaps by 5 px; hair and eyes follow on top of it.
  c.circle(48, 34 - up, 17, hex(0xf0c8a0));  // head
  c.ellipse(48, 22 - up, 18, 9, hex(0x4a3020));  // hair
  c.circle(42, 36 - up, 2.6f, hex(0x202020));
  c.circle(54, 36 - up, 2.6f, hex(0x202020));
  if (stride) {
    c.line(70, 62 - up, 90, 40 - up, 5, hex(0xd8dde6));  // sword
    c.line(66, 60 - up, 74, 66 - up, 4, hex(0xc89030));
  } else {
    c.line(70, 70, 86, 44, 5, hex(0xd8dde6));
    c.line(66, 66, 74, 74, 4, hex(0xc89030));
  }
  return c;
}

// Monster frames: standing, mid-step, and dead (flattened, faded, crossed-out eyes).
enum class Pose { Stand, Step, Dead };

// Crossed-out eyes of a dead monster at (x, y), `r` wide.
void crossEye(Canvas& c, float x, float y, float r, Rgba colour) {
  // Two strokes through the same centre, each running r to both sides in x and y, so the cross is
  // 2 * r wide before the stroke's round ends.
  c.line(x - r, y - r, x + r, y + r, 2, colour);
  c.line(x - r, y + r, x + r, y - r, 2, colour);
}

// Monster 1001: a green slime.
Canvas slime(Pose pose) {
  Canvas c(80, 80);
  if (pose == Pose::Dead) {
    c.ellipse(40, 66, 30, 8, hex(0x000000, 70));
    c.ellipse(40, 60, 32, 12, hex(0x4f7a4a));
    c.ellipse(30, 54, 6, 3, hex(0x8ab080));
    crossEye(c, 31, 58, 3.5f, hex(0x102010));
    crossEye(c, 49, 58, 3.5f, hex(0x102010));
    // The dead frame is complete here; the moving parts below belong to the living poses.
    return c;
  }
  // Mid-step the body squashes wide and low.
  float wide = pose == Pose::Step ? 4 : 0, low = pose == Pose::Step ? 4 : 0;
  c.ellipse(40, 70, 24 + wide, 6, hex(0x000000, 70));
  // Moving the centre down by low / 2 while shrinking the radius by the same amount keeps the
  // bottom at 72 (52 + 20, or 54 + 18). The top sinks from 32 to 36.
  c.ellipse(40, 52 + low / 2, 28 + wide, 20 - low / 2, hex(0x3f9a3a));
  // The head and everything on it move by the full 4 px, in step with the sinking top of the body.
  c.circle(40, 38 + low, 18, hex(0x3f9a3a));
  c.ellipse(32, 30 + low, 6, 4, hex(0x9ee08a));  // shine
  c.circle(31, 46 + low, 5, hex(0xffffff));
  c.circle(49, 46 + low, 5, hex(0xffffff));
  c.circle(32, 47 + low, 2.5f, hex(0x102010));
  c.circle(50, 47 + low, 2.5f, hex(0x102010));
  c.line(34, 58 + low, 46, 58 + low, 2.5f, hex(0x184a18));
  return c;
}

// Monster 1002: a purple bat with spread wings (raised mid-step, folded when dead).
Canvas bat(Pose pose) {
  Canvas c(80, 80);
  if (pose == Pose::Dead) {
    c.ellipse(40, 70, 22, 5, hex(0x000000, 70));
    c.polygon({40, 62, 14, 58, 22, 66, 40, 68}, hex(0x4a3a5a));
    // This wing mirrors the one above around x 40, as do the two wings of the living bat: x
    // becomes 80 - x, so 14 turns into 66.
    c.polygon({40, 62, 66, 58, 58, 66, 40, 68}, hex(0x4a3a5a));
    c.ellipse(40, 60, 14, 9, hex(0x6a5a7a));
    crossEye(c, 35, 58, 3, hex(0xffd040));
    crossEye(c, 45, 58, 3, hex(0xffd040));
    return c;
  }
  // Just the three outer points of each wing are lifted; the points near the body stay put like a
  // hinge. The highest point goes from y 22 to 8, still on the canvas.
  float lift = pose == Pose::Step ? 14 : 0;
  c.ellipse(40, 72, 16, 5, hex(0x000000, 70));
  c.polygon({40, 36, 4, 22 - lift, 12, 40 - lift, 6, 52 - lift, 22, 46, 30, 56}, hex(0x5a2f7a));
  c.polygon({40, 36, 76, 22 - lift, 68, 40 - lift, 74, 52 - lift, 58, 46, 50, 56}, hex(0x5a2f7a));
  c.circle(40, 44, 14, hex(0x7a45a0));
  c.polygon({30, 34, 33, 20, 38, 32}, hex(0x7a45a0));
  c.polygon({50, 34, 47, 20, 42, 32}, hex(0x7a45a0));
  c.circle(35, 42, 3.5f, hex(0xffd040));
  c.circle(45, 42, 3.5f, hex(0xffd040));
  c.polygon({36, 50, 38, 56, 40, 50}, hex(0xffffff));
  c.polygon({40, 50, 42, 56, 44, 50}, hex(0xffffff));
  return c;
}

// Bullet 1: a glowing orb.
Canvas orb() {
  Canvas c(24, 24);
  // The discs go from large to small, as each covers the middle of the one before. The faint glow
  // stays visible between radius 8 and 11.
  c.circle(12, 12, 11, hex(0xffc040, 90));
  c.circle(12, 12, 8, hex(0xffd860));
  c.circle(12, 12, 5, hex(0xfff4c0));
  c.circle(10, 10, 2, hex(0xffffff));
  return c;
}

// Map 1's tiles, 64 px each: floor (worn flagstones), wall (bricks), then two more floors: mossy
// flagstones and a darker cracked slab.
Canvas tiles() {
  // Four cells side by side, starting at x 0, 64, 128 and 192. The rectangles in texts() cut the
  // sheet at the same places, so both must change together. Nothing clips a shape to its cell.
  Canvas c(256, 64);
  c.rect(0, 0, 64, 64, hex(0x5b5347));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      uint32_t shade = (i + j) % 2 == 0 ? 0x6e665a : 0x655d51;
      // Each slab is inset by 2 px in its 32 px square, so neighbouring slabs have a 4 px joint,
      // also across the edge of a repeated tile.
      c.rect(i * 32 + 2, j * 32 + 2, 28, 28, hex(shade));
    }
  c.line(10, 40, 22, 52, 1.5f, hex(0x4a443a));
  c.line(44, 10, 52, 22, 1.5f, hex(0x4a443a));
  c.rect(64, 0, 64, 64, hex(0x2b2624));
  for (int row = 0; row < 4; ++row) {
    // Every second row is shifted by half a brick, so the upright joints do not line up.
    float off = row % 2 == 0 ? 0 : 16;
    // Starting at -1 adds the brick that enters an odd row from the left of the cell.
    for (int k = -1; k < 3; ++k) {
      float x = 64 + off + k * 32;
      // Bricks are cut at the cell's sides. In row 1, k = -1 gives x = 48 and a piece from 64 to
      // 79, and k = 1 gives 113 to 128; when the tile repeats, the two pieces meet as one brick.
      float x0 = x < 64 ? 64 : x + 1, x1 = x + 31 > 128 ? 128 : x + 31;
      // Bricks wholly outside the cell come out with x1 below x0 and are skipped: row 0 with k =
      // -1 gives 64 to 63.
      if (x1 > x0) c.rect(x0, row * 16 + 1, x1 - x0, 14, hex(row % 2 == 0 ? 0x7a3e2e : 0x723a2b));
    }
  }
  c.rect(64, 0, 64, 3, hex(0x9a5a44));
  c.rect(128, 0, 64, 64, hex(0x4f5a42));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) c.rect(128 + i * 32 + 2, j * 32 + 2, 28, 28, hex((i + j) % 2 == 0 ? 0x627052 : 0x5a684a));
  // The moss goes over slabs and joints alike, and its patches stay between x 128 and 192 so that
  // none spills into a neighbouring tile.
  c.ellipse(142, 20, 9, 5, hex(0x4a7a32));
  c.ellipse(176, 46, 11, 6, hex(0x4a7a32));
  c.ellipse(170, 14, 5, 3, hex(0x6a9a48));
  c.rect(192, 0, 64, 64, hex(0x3e3a34));
  c.rect(194, 2, 60, 60, hex(0x4c4740));
  c.line(200, 10, 222, 30, 2, hex(0x2a2622));
  // The three cracks share the point (222, 30), which makes them one branching crack.
  c.line(222, 30, 216, 54, 2, hex(0x2a2622));
  c.line(222, 30, 248, 36, 2, hex(0x2a2622));
  c.circle(236, 14, 4, hex(0x5a554c));
  return c;
}

// ---- pickups on the battle map and the items atlas: 32 px cells (0.32 units at 100 px per unit) ----

void gemAt(Canvas& c, float ox, uint32_t light, uint32_t deep) {
  // ox is the left edge of the 32 px cell. The gem spans 5 to 27 inside it, so gems in
  // neighbouring atlas cells do not touch; a single pickup passes 0.
  c.polygon({ox + 16, 3, ox + 27, 13, ox + 16, 28, ox + 5, 13}, hex(deep));
  c.polygon({ox + 16, 6, ox + 23, 13, ox + 16, 24, ox + 9, 13}, hex(light));
  c.polygon({ox + 16, 6, ox + 19, 13, ox + 16, 24, ox + 13, 13}, hex(0xffffff, 120));
}

void coinAt(Canvas& c, float ox, uint32_t gold, uint32_t dark) {
  c.circle(ox + 16, 16, 13, hex(dark));
  // Raised by 1 px like the gold of the large coin icon, so the dark rim is thicker at the bottom.
  c.circle(ox + 16, 15, 11.5f, hex(gold));
  c.ring(ox + 16, 15, 8, 6, hex(dark));
  c.rect(ox + 15, 9, 2, 12, hex(dark));
}

void potionAt(Canvas& c, float ox, uint32_t liquid) {
  c.rect(ox + 13, 4, 6, 7, hex(0xd8dde6));
  c.circle(ox + 16, 19, 10, hex(0xd8dde6));
  c.circle(ox + 16, 19, 8, hex(liquid));
  c.rect(ox + 12, 3, 8, 3, hex(0x8a6a40));
  c.circle(ox + 13, 16, 2, hex(0xffffff, 160));
}

void starAt(Canvas& c, float ox, uint32_t fill) {
  std::vector<float> pts;
  for (int i = 0; i < 10; ++i) {
    // The same construction as the large star, with the tips at 14 px and the notches at 6 px.
    float r = i % 2 == 0 ? 14.0f : 6.0f;
    float a = -kPi / 2 + i * kPi / 5;
    pts.push_back(ox + 16 + r * std::cos(a));
    pts.push_back(17 + r * std::sin(a));
  }
  c.polygon(pts, hex(0x6a5020));
  // The same outline again at alpha 230 lets a little of the brown through: the blue of 0xffe060
  // ends as (96 * 230 + 32 * 25) / 255 = 89 instead of 96.
  c.polygon(pts, hex(fill, 230));
}

// A pickup lying on the ground: a soft shadow under what `draw` puts in the 32 px cell.
Canvas pickup(const std::function<void(Canvas&)>& draw) {
  Canvas c(32, 32);
  c.ellipse(16, 29, 10, 3, hex(0x000000, 60));
  // The callback runs at once, after the shadow, so what it draws covers the shadow where they
  // meet.
  draw(c);
  return c;
}

Canvas heart() {
  return pickup([](Canvas& c) {
    // The heart is two discs and a triangle, drawn first large and dark, then smaller and bright,
    // which leaves a dark rim. The triangle's top corners lie inside the discs, so the outline
    // stays smooth.
    c.circle(11, 12, 7, hex(0xa01830));
    c.circle(21, 12, 7, hex(0xa01830));
    c.polygon({4.5f, 14, 27.5f, 14, 16, 27}, hex(0xa01830));
    c.circle(11, 12, 5.5f, hex(0xe03048));
    c.circle(21, 12, 5.5f, hex(0xe03048));
    c.polygon({6.5f, 14, 25.5f, 14, 16, 24.5f}, hex(0xe03048));
    c.circle(10, 10, 2, hex(0xffffff, 170));
  });
}

Canvas magnet() {
  return pickup([](Canvas& c) {
    // A red horseshoe: the arch as short thick segments, the legs, and silver poles.
    for (int i = 0; i < 8; ++i) {
      // Going from pi to 2 * pi with y downwards traces the upper half circle, 22.5 degrees a
      // segment, from (8, 15) to (24, 15). The legs start at those two points.
      const float a0 = kPi + i * kPi / 8, a1 = kPi + (i + 1) * kPi / 8;
      c.line(16 + 8 * std::cos(a0), 15 + 8 * std::sin(a0), 16 + 8 * std::cos(a1), 15 + 8 * std::sin(a1), 6, hex(0xc02828));
    }
    c.line(8, 15, 8, 22, 6, hex(0xc02828));
    c.line(24, 15, 24, 22, 6, hex(0xc02828));
    // The poles are as wide as the legs: a 6 px line at x 8 covers 5 to 11, and so does this
    // rectangle.
    c.rect(5, 22, 6, 4, hex(0xd8dde6));
    c.rect(21, 22, 6, 4, hex(0xd8dde6));
  });
}

// Chests 1 to 3: wood, metal bands and lock in the chest's colours.
Canvas chest(uint32_t wood, uint32_t band, uint32_t lock) {
  Canvas c(40, 40);
  c.ellipse(20, 36, 16, 4, hex(0x000000, 70));
  c.roundRect(4, 10, 32, 24, 4, hex(band));
  c.roundRect(6, 12, 28, 20, 3, hex(wood));
  c.rect(6, 19, 28, 3, hex(band));
  // The lock comes after the band because it lies across it, from y 17 to 25 over 19 to 22.
  c.rect(18, 17, 4, 8, hex(lock));
  // Faint white instead of a fixed colour, so one highlight suits every wood colour passed in.
  c.rect(6, 12, 28, 3, hex(0xffffff, 50));
  return c;
}

// The bubble around a rare item.
Canvas bubble() {
  Canvas c(40, 40);
  // Alpha 50 of 255 keeps the inside mostly clear, so what is drawn behind the bubble can be seen.
  // Where the ring overlaps this disc, alpha rises to 170 + 50 * 85 / 255 = 186.
  c.circle(20, 20, 18, hex(0x80c0ff, 50));
  c.ring(20, 20, 18, 16, hex(0xc0e0ff, 170));
  c.ellipse(13, 12, 4, 2.5f, hex(0xffffff, 190));
  return c;
}

// Role 3001, the breakable crate: whole, and broken into planks.
Canvas crate(bool broken) {
  Canvas c(64, 64);
  c.ellipse(32, 58, 24, 5, hex(0x000000, 70));
  if (broken) {
    c.polygon({8, 50, 30, 44, 32, 52, 10, 56}, hex(0x8a5a2a));
    c.polygon({34, 46, 56, 52, 54, 57, 32, 52}, hex(0x9a6a34));
    c.polygon({20, 40, 38, 38, 40, 44, 22, 46}, hex(0x7a4a20));
    c.line(12, 52, 28, 48, 1.5f, hex(0x5a3414));
    // The planks are the whole broken picture; the rest draws the intact crate.
    return c;
  }
  c.rect(8, 12, 48, 44, hex(0x5a3414));
  c.rect(11, 15, 42, 38, hex(0x9a6a34));
  // The plank seams are 10 px apart and come before the diagonal braces, which therefore lie on
  // top of them.
  for (float y : {24.0f, 34.0f, 44.0f}) c.rect(11, y, 42, 1.5f, hex(0x7a4a20));
  c.line(12, 16, 52, 52, 4, hex(0x5a3414));
  c.line(52, 16, 12, 52, 4, hex(0x5a3414));
  c.rect(8, 12, 48, 3, hex(0xc08a4a));
  return c;
}

// The items atlas: item_1, item_2, item_3, item_4, item_5, item_13, item_15, item_30 left to right.
Canvas itemsAtlas() {
  Canvas c(256, 32);
  // The second argument is the cell's left edge, 32 times its place in the row. The order must
  // match the names in itemsAtlasText, or a name would show another item's picture.
  gemAt(c, 0, 0x70d0ff, 0x2a78c0);
  coinAt(c, 32, 0xffd040, 0xa07820);
  gemAt(c, 64, 0xe080ff, 0x8a30b0);
  gemAt(c, 96, 0xff9070, 0xc04030);
  potionAt(c, 128, 0xd03040);
  potionAt(c, 160, 0x3070e0);
  starAt(c, 192, 0xffe060);
  coinAt(c, 224, 0xd8dde6, 0x7a8290);
  return c;
}

std::string itemsAtlasText() {
  static const char* const names[] = {"item_1", "item_2", "item_3", "item_4", "item_5", "item_13", "item_15", "item_30"};
  std::string t = "{\n  \"texture\": \"items.png\",\n  \"pixelsPerUnit\": 100,\n  \"sprites\": [\n";
  for (int i = 0; i < 8; ++i) {
    // x is worked out from the place in the list: item_15 is entry 6 and so starts at 192, where
    // itemsAtlas draws the star.
    t += "    {\"name\": \"" + std::string(names[i]) + "\", \"x\": " + std::to_string(i * 32) +
         ", \"y\": 0, \"width\": 32, \"height\": 32, \"pivotX\": 0.5, \"pivotY\": 0.5}";
    // JSON allows no comma after the last entry, so entry 7 ends with a line break alone.
    t += i < 7 ? ",\n" : "\n";
  }
  return t + "  ]\n}\n";
}

// The tower-defence wall: a square stone keep seen from above, with a gate.
Canvas wall() {
  Canvas c(128, 128);
  c.roundRect(4, 4, 120, 120, 10, hex(0x4a4640));
  c.roundRect(12, 12, 104, 104, 8, hex(0x7a7468));
  for (int i = 0; i < 4; ++i) {
    // The battlements start at 8, 38, 68 and 98, each 16 px long with 14 px gaps, and the same k
    // serves all four sides.
    float k = 8 + i * 30.0f;
    c.rect(k, 0, 16, 10, hex(0x8a8476));
    c.rect(k, 118, 16, 10, hex(0x8a8476));
    c.rect(0, k, 10, 16, hex(0x8a8476));
    c.rect(118, k, 10, 16, hex(0x8a8476));
  }
  c.roundRect(40, 40, 48, 48, 6, hex(0x5a544a));
  // The gate runs from the inner keep's lower edge at y 88 to the inside of the outer border at
  // 116.
  c.rect(54, 88, 20, 28, hex(0x3a2a1a));
  return c;
}

// The tower-defence shop: a stall with a striped awning, open or shut.
Canvas shopStall(bool open) {
  Canvas c(96, 96);
  c.ellipse(48, 88, 36, 6, hex(0x000000, 70));
  c.rect(14, 40, 68, 44, hex(open ? 0x8a5a30 : 0x5a4a3a));
  // Six stripes of 12.67 px make 76 px, the width of the awning's top piece from x 10 to 86.
  for (int i = 0; i < 6; ++i)
    c.rect(10 + i * 12.67f, 22, 12.67f, 20, hex(i % 2 == 0 ? (open ? 0xd04040 : 0x7a6060) : 0xf0e8d8));
  c.polygon({10, 22, 86, 22, 78, 12, 18, 12}, hex(open ? 0xb03030 : 0x6a5050));
  if (open) {
    c.rect(22, 50, 52, 20, hex(0x3a2a1a));
    c.circle(34, 58, 5, hex(0xffd040));
    c.circle(48, 58, 5, hex(0x70d0ff));
    c.circle(62, 58, 5, hex(0xe080ff));
  } else {
    // The shut stall has four boards 9 px apart, the last ending at y 79, inside the front that
    // ends at 84.
    for (int i = 0; i < 4; ++i) c.rect(18, 46 + i * 9.0f, 60, 6, hex(0x4a3a2a));
  }
  return c;
}

// The climbing tower's portal: a ring opening from a spark (0) to a full swirl (2).
Canvas portal(int stage) {
  Canvas c(96, 96);
  // The radius is 14, 28 or 42. At stage 2 the halo of r + 6 reaches 48 px, exactly to the canvas
  // edge, so a further stage would be cut off.
  float r = 14 + stage * 14.0f;
  c.ellipse(48, 84, 30, 6, hex(0x000000, 70));
  c.circle(48, 48, r + 6, hex(0x3a2a6a, 160));
  c.circle(48, 48, r, hex(0x6a4ad0));
  c.ring(48, 48, r, r - 5, hex(0xb0a0ff));
  // Stage 0 is the bare spark; the bright core appears from stage 1 on and grows with the radius.
  if (stage > 0) c.circle(48, 48, r * 0.55f, hex(0xe0d8ff, 200));
  return c;
}

// A path marker: a light dot the battle tints, with a darker rim.
Canvas marker() {
  Canvas c(24, 24);
  c.circle(12, 12, 9, hex(0xffffff));
  c.circle(10, 10, 3, hex(0xe8f0e8));
  // The ring begins at radius 9, where the white dot ends, so the rim leaves no gap.
  c.ring(12, 12, 11, 9, hex(0xa0a8a0, 160));
  return c;
}

// Daybreak: soft yellow rays from the top.
Canvas rays() {
  Canvas c(128, 128);
  for (int i = 0; i < 5; ++i) {
    float x = 14 + i * 25.0f;
    // Each ray widens from 12 px at the top to 36 px at the bottom, while rays start 25 px apart.
    // They overlap near the bottom, where alpha adds up to 70 + 70 * 185 / 255 = 120. The last ray
    // is cut off at the right edge.
    c.polygon({x, 0, x + 12, 0, x + 30, 128, x - 6, 128}, hex(0xfff0a0, 70));
  }
  return c;
}

// The finish plane: a small propeller plane seen from the side, flying left.
Canvas plane() {
  Canvas c(128, 64);
  c.ellipse(64, 34, 46, 12, hex(0xd8dde6));
  c.polygon({100, 30, 122, 12, 124, 30}, hex(0xb03030));
  c.polygon({50, 34, 84, 34, 70, 58, 58, 58}, hex(0xb03030));
  c.ellipse(40, 28, 10, 6, hex(0x70d0ff));
  // The propeller stands at the nose, where the body's left end lies at 64 - 46 = 18; the hub is
  // drawn over it.
  c.rect(14, 18, 4, 32, hex(0x3a3a3a));
  c.circle(18, 34, 4, hex(0x5a5a5a));
  return c;
}

}  // namespace

std::vector<PictureSpec> pictures() {
  std::vector<PictureSpec> out;
  // The canvas is taken by value and moved into the list, so the pixel buffer of a freshly drawn
  // picture is not copied again.
  auto add = [&out](std::string path, Canvas c) { out.push_back({std::move(path), std::move(c)}); };
  // The main package's frames.
  add("Game/fgui/main/main_button_up.png", button(0x6fa0d8, 0x3a6ea8, 0x5288c4));
  // The pressed face is the same button in darker colours, so the size and slice stay equal and
  // the layout does not shift.
  add("Game/fgui/main/main_button_down.png", button(0x4d7bb0, 0x24476f, 0x2e5680));
  add("Game/fgui/main/main_panel.png", panel(48, 0x4a5a78, 0x2e3a50, 0x202a3c, 0x27324a));
  add("Game/fgui/main/main_dialog.png", panel(64, 0xc8a050, 0x5a4a30, 0x2a3448, 0x34405a));
  // The icon package.
  add("Game/fgui/icon/icon_item_1.png", gem(0x2a3a5a, 0x70d0ff, 0x2a78c0));
  // The item icons use the same shapes and main colours as their cells in itemsAtlas; change a
  // colour in both places to keep an item recognisable.
  add("Game/fgui/icon/icon_item_2.png", coin(0x3a3424, 0xffd040, 0xa07820));
  add("Game/fgui/icon/icon_item_3.png", gem(0x3a2a4a, 0xe080ff, 0x8a30b0));
  add("Game/fgui/icon/icon_item_4.png", gem(0x402a2a, 0xff9070, 0xc04030));
  add("Game/fgui/icon/icon_item_5.png", potion(0x2a3a30, 0xd03040));
  add("Game/fgui/icon/icon_item_13.png", potion(0x2a3040, 0x3070e0));
  add("Game/fgui/icon/icon_item_15.png", star(0x3a3424, 0xffe060));
  add("Game/fgui/icon/icon_item_30.png", coin(0x303a40, 0xd8dde6, 0x7a8290));
  add("Game/fgui/icon/icon_map_1.png", mapIcon(0x2a3a30, 0x5aa050, 0x3a6ea8));
  add("Game/fgui/icon/icon_map_2.png", mapIcon(0x3a3024, 0xc8a050, 0x7a5030));
  add("Game/fgui/icon/icon_pay_1.png", bag(0x3a3424, 0xc89030, 0x7a4a20));
  add("Game/fgui/icon/icon_pay_2.png", bag(0x3a2a30, 0xd05070, 0x702a40));
  add("Game/fgui/icon/icon_quest_1.png", scroll(0x2a3040, 0xf0e0c0, 0x6a5a40, 3));
  // The last number is the count of text lines on the scroll, which has room for four.
  add("Game/fgui/icon/icon_quest_2.png", scroll(0x302a40, 0xf0e0c0, 0x4a5a8a, 4));
  add("Game/fgui/icon/icon_quest_3.png", scroll(0x2a4030, 0xf0e0c0, 0x4a7a4a, 2));
  add("Game/fgui/icon/icon_quest_101.png", star(0x2a3040, 0x80c0ff));
  add("Game/fgui/icon/icon_quest_102.png", star(0x402a30, 0xff8090));
  add("Game/fgui/icon/icon_role_1.png", figure(0x2a3a5a, 0x3a6ea8, 0xf0c8a0, 0x202020));
  add("Game/fgui/icon/icon_role_2.png", figure(0x3a2a4a, 0x8c2d8c, 0xf0d0b0, 0x202020));
  // The two monster icons take the body colours of slime and bat, so that icon and battle picture
  // agree.
  add("Game/fgui/icon/icon_role_1001.png", blobIcon(0x24402a, 0x3f9a3a, 0x102010));
  add("Game/fgui/icon/icon_role_1002.png", blobIcon(0x34244a, 0x7a45a0, 0x201030));
  add("Game/fgui/icon/icon_role_3001.png", figure(0x40302a, 0xc06030, 0xd8b090, 0x202020));
  add("Game/fgui/icon/icon_up_1.png", arrowUp(0x24402a, 0x60d070));
  add("Game/fgui/icon/icon_up_2.png", arrowUp(0x402a24, 0xffa040));
  add("Game/fgui/icon/icon_water_1.png", drop(0x24344a, 0x50a0f0));
  add("Game/fgui/icon/icon_weapon_1.png", sword(0x3a3040, 0xd8dde6));
  // The battle's views: hero 1 (standing and its running frame), monsters 1001 and 1002 (standing,
  // running and dead), bullet 1, map 1's tiles.
  add("Game/role/hero_1.png", hero(false));
  add("Game/role/hero_1_run.png", hero(true));
  add("Game/role/mon_1001.png", slime(Pose::Stand));
  // The running frame has the same canvas size as the standing one, so switching between them does
  // not move or scale the monster.
  add("Game/role/mon_1001_run.png", slime(Pose::Step));
  add("Game/role/mon_1001_dead.png", slime(Pose::Dead));
  add("Game/role/mon_1002.png", bat(Pose::Stand));
  add("Game/role/mon_1002_run.png", bat(Pose::Step));
  add("Game/role/mon_1002_dead.png", bat(Pose::Dead));
  add("Game/bullet/bullet_1.png", orb());
  add("Game/map/map_1_tiles.png", tiles());
  // Drop items: experience gems (small, large, saved), coin, diamond, heart, magnet, the three
  // chests, the rare-item bubble; the breakable crate; the items atlas the custom items read.
  add("Game/res/sprite/exp_1.png", pickup([](Canvas& c) { gemAt(c, 0, 0x70d0ff, 0x2a78c0); }));
  // The experience gems share one shape at offset 0 and differ in their two colours.
  add("Game/res/sprite/exp_2.png", pickup([](Canvas& c) { gemAt(c, 0, 0xffe060, 0xc08a20); }));
  add("Game/res/sprite/exp_red.png", pickup([](Canvas& c) { gemAt(c, 0, 0xff7060, 0xb02a20); }));
  add("Game/res/sprite/item_coin.png", pickup([](Canvas& c) { coinAt(c, 0, 0xffd040, 0xa07820); }));
  add("Game/res/sprite/item_diamond.png", pickup([](Canvas& c) { gemAt(c, 0, 0xe080ff, 0x8a30b0); }));
  add("Game/res/sprite/item_hp.png", heart());
  add("Game/res/sprite/item_pickup.png", magnet());
  add("Game/res/sprite/item_box1.png", chest(0x9a6a34, 0x5a3414, 0xc0c0c0));
  add("Game/res/sprite/item_box2.png", chest(0x3a6ea8, 0x24476f, 0xffd040));
  add("Game/res/sprite/item_box3.png", chest(0x8c2d8c, 0xc89030, 0xffe060));
  add("Game/res/sprite/qipao.png", bubble());
  add("Game/role/crate_3001.png", crate(false));
  add("Game/role/crate_3001_dead.png", crate(true));
  // The atlas text in texts() names this picture as "items.png" and sits in the same folder, so a
  // new path must be changed there as well.
  add("Game/res/spriteatlas/items.png", itemsAtlas());
  // Tower defence and the climbing tower: the wall, the shop, the portal's three frames, the
  // path marker, the daybreak rays and the finish plane.
  add("Game/map/td/wall.png", wall());
  add("Game/map/td/shop.png", shopStall(true));
  add("Game/map/td/shop_dead.png", shopStall(false));
  // File numbers are one higher than the stages: portal_1 is stage 0 and portal_3 is stage 2.
  add("Game/map/td/portal_1.png", portal(0));
  add("Game/map/td/portal_2.png", portal(1));
  add("Game/map/td/portal_3.png", portal(2));
  add("Game/map/td/waypoint.png", marker());
  add("Game/map/td/plane.png", plane());
  add("Artist/Effect/Texture/fx_rayshine01.png", rays());
  // This call and those after it get the same list, so whatever they add follows the entries
  // above.
  addHudPictures(out);
  addBossPictures(out);
  addDoorEggPictures(out);
  addWeaponPictures(out);
  addPlacedVolleyPictures(out);
  addAdPictures(out);
  addFlamePictures(out);
  addScripturePictures(out);
  addAreaBulletPictures(out);
  addCompanionPictures(out);
  addLastingPictures(out);
  addBuildingPictures(out);
  addBeamPictures(out);
  addTowerPictures(out);
  addHudSignPictures(out);
  addTrapPictures(out);
  return out;
}

std::vector<TextSpec> texts() {
  // The four rectangles name the cells of tiles() from left to right. At 64 pixels per unit each
  // tile measures one unit, and the pivot of 0.5 puts its origin in the middle.
  return {{"Game/map/map_1_tiles.spriteatlas",
           "{\n  \"texture\": \"map_1_tiles.png\",\n  \"pixelsPerUnit\": 64,\n  \"sprites\": [\n"
           "    {\"name\": \"floor\", \"x\": 0, \"y\": 0, \"width\": 64, \"height\": 64, \"pivotX\": 0.5, \"pivotY\": 0.5},\n"
           "    {\"name\": \"wall\", \"x\": 64, \"y\": 0, \"width\": 64, \"height\": 64, \"pivotX\": 0.5, \"pivotY\": 0.5},\n"
           "    {\"name\": \"floor_moss\", \"x\": 128, \"y\": 0, \"width\": 64, \"height\": 64, \"pivotX\": 0.5, \"pivotY\": 0.5},\n"
           "    {\"name\": \"floor_crack\", \"x\": 192, \"y\": 0, \"width\": 64, \"height\": 64, \"pivotX\": 0.5, \"pivotY\": 0.5}\n"
           "  ]\n}\n"},
          {"Game/res/spriteatlas/items.spriteatlas", itemsAtlasText()}};
}

}  // namespace art
