// The placed volleys' bullets (holy water, lightning, sword array, thunder, meteors), the screen
// star, the laser and the gear wheel, and the bone's other two looks.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {

// Both stages share one canvas size and centre, so one picture can replace the other without a
// shift; `starting` only picks the smaller radii.
Canvas pool(bool starting) {
  Canvas c(160, 80);
  c.ellipse(80, 40, starting ? 50 : 76, starting ? 24 : 36, hex(0x3080ff, 90));
  c.ellipse(80, 40, starting ? 36 : 60, starting ? 16 : 26, hex(0x60b0ff, 140));
  c.ring(80, 40, starting ? 30 : 44, starting ? 27 : 40, hex(0xe0f0ff, 200));
  return c;
}

Canvas drop() {
  Canvas c(24, 36);
  c.circle(12, 24, 10, hex(0x60b0ff));
  // The point's base at y = 20 lies inside the circle, which is about 18 px wide there. With the
  // same colour the two merge into one outline.
  c.polygon({12, 2, 20, 20, 4, 20}, hex(0x60b0ff));
  c.circle(9, 22, 3, hex(0xffffff, 200));
  return c;
}

Canvas impact() {
  Canvas c(100, 60);
  c.ellipse(50, 30, 48, 26, hex(0x80c0ff, 80));
  c.ellipse(50, 30, 28, 14, hex(0xd0e8ff, 180));
  return c;
}

Canvas boltPiece() {
  Canvas c(40, 400);
  // Seven x positions make six segments of 66 px, ending at y = 396. The first and last are both
  // 20, so pieces placed one above another line up sideways.
  const float xs[] = {20, 30, 12, 26, 14, 28, 20};
  for (int i = 0; i < 6; ++i) c.line(xs[i], i * 66.0f, xs[i + 1], (i + 1) * 66.0f, 5, hex(0xe8f4ff));
  // The wide halo goes over the core, so it has to stay translucent or it would hide the bright
  // line.
  for (int i = 0; i < 6; ++i) c.line(xs[i], i * 66.0f, xs[i + 1], (i + 1) * 66.0f, 11, hex(0x60a0ff, 90));
  return c;
}

Canvas spark(uint32_t colour) {
  Canvas c(48, 48);
  for (int k = 0; k < 8; ++k) {
    // The step is an eighth of a turn. Rays of 22 px from the centre at 24 leave a 2 px margin,
    // and the white disc covers the spot where they meet.
    const float a = static_cast<float>(k) * 0.785398f;
    c.line(24, 24, 24 + 22 * std::cos(a), 24 + 22 * std::sin(a), 3, hex(colour, 200));
  }
  c.circle(24, 24, 7, hex(0xffffff));
  return c;
}

Canvas sword() {
  Canvas c(30, 120);
  // This sword points down: the tip is at y = 118 and the hilt is at the top. The blade is widest
  // at y = 40 and narrows again towards the guard.
  c.polygon({15, 118, 22, 40, 15, 30, 8, 40}, hex(0xd8e0ec));
  c.line(15, 112, 15, 40, 1.5f, hex(0xffffff));
  c.rect(3, 26, 24, 5, hex(0xc0a040));
  c.rect(12, 4, 6, 22, hex(0x6a4020));
  return c;
}

Canvas portal() {
  Canvas c(100, 40);
  c.ellipse(50, 20, 48, 18, hex(0x7030c0, 120));
  c.ellipse(50, 20, 36, 12, hex(0x200840, 220));
  c.ring(50, 20, 46, 42, hex(0xc080ff, 200));
  return c;
}

Canvas thunder() {
  Canvas c(20, 40);
  // The points at (10, 22) and (10, 16) are the inner corners that give the bolt its kink.
  c.polygon({12, 0, 4, 22, 10, 22, 6, 40, 16, 16, 10, 16}, hex(0xfff060));
  c.line(11, 4, 7, 20, 1.5f, hex(0xffffff));
  c.circle(10, 22, 2, hex(0xffa020));
  return c;
}

Canvas crater(uint32_t rim, float r) {
  Canvas c(120, 70);
  // The hollow is flattened to 0.55 of its width: r = 56 gives a half height of 30.8 where 35 is
  // available.
  c.ellipse(60, 35, r, r * 0.55f, hex(0x302418, 200));
  c.ring(60, 35, r, r - 6, hex(rim, 220));
  c.ellipse(52, 32, r * 0.3f, r * 0.15f, hex(0x1a120a, 220));
  return c;
}

Canvas meteor(int size, uint32_t core) {
  Canvas c(size, size);
  // Everything scales from the half size. At 60 the glow has radius 29, the core 21, and the
  // highlight sits up and to the left at (24, 24).
  const float m = static_cast<float>(size) / 2;
  c.circle(m, m, m - 1, hex(0xff6020, 120));
  c.circle(m, m, m * 0.7f, hex(core));
  c.circle(m * 0.8f, m * 0.8f, m * 0.25f, hex(0xffe0a0));
  return c;
}

Canvas seal() {
  Canvas c(120, 120);
  c.ring(60, 60, 58, 52, hex(0xff4020, 200));
  c.ring(60, 60, 40, 36, hex(0xff4020, 160));
  // The arms end 40 from the centre, on the outer edge of the inner ring, and the disc drawn last
  // covers their crossing.
  c.line(20, 60, 100, 60, 3, hex(0xff4020, 200));
  c.line(60, 20, 60, 100, 3, hex(0xff4020, 200));
  c.circle(60, 60, 8, hex(0xffc060, 220));
  return c;
}

Canvas blast() {
  Canvas c(64, 64);
  c.circle(32, 32, 31, hex(0xffa030, 110));
  c.circle(32, 32, 20, hex(0xffe080, 200));
  c.circle(32, 32, 9, hex(0xffffff));
  return c;
}

Canvas shadow() {
  Canvas c(80, 40);
  // Both ellipses have full alpha, so any fading has to come from whatever draws the picture.
  c.ellipse(40, 20, 38, 18, hex(0x202020, 255));
  c.ellipse(40, 20, 24, 11, hex(0x000000, 255));
  return c;
}

Canvas star(uint32_t fillColour) {
  Canvas c(120, 120);
  std::vector<float> pts;
  for (int k = 0; k < 10; ++k) {
    // The angle starts at a quarter turn and grows by a tenth of a turn, while the radius
    // alternates between 58 for tips and 24 for notches. Subtracting the sine turns y upward, so k
    // = 0 lands at the top, (60, 2).
    const float a = 1.5708f + static_cast<float>(k) * 0.628319f;
    const float r = k % 2 == 0 ? 58.0f : 24.0f;
    pts.push_back(60 + r * std::cos(a));
    pts.push_back(60 - r * std::sin(a));
  }
  c.circle(60, 60, 58, hex(fillColour, 50));
  c.polygon(pts, hex(fillColour));
  c.circle(60, 60, 12, hex(0xffffff, 220));
  return c;
}

// The stripes run the full height and do not vary along y, so stretching the picture lengthwise
// leaves its look unchanged.
Canvas ray() {
  Canvas c(20, 20);
  c.rect(0, 0, 20, 20, hex(0xff60a0, 200));
  c.rect(6, 0, 8, 20, hex(0xffe0f0));
  c.rect(9, 0, 2, 20, hex(0xffffff));
  return c;
}

Canvas warningLine() {
  Canvas c(700, 16);
  // Dashes of 12 px repeat every 20 px; the last starts at 680 and ends at 692, inside the canvas.
  for (float x = 0; x < 700; x += 20) c.rect(x, 6, 12, 4, hex(0xff3060, 160));
  c.line(0, 8, 700, 8, 1, hex(0xffc0d0, 120));
  return c;
}

Canvas flash() {
  Canvas c(40, 40);
  c.circle(20, 20, 19, hex(0xff80c0, 120));
  c.circle(20, 20, 10, hex(0xffffff));
  return c;
}

Canvas gear() {
  Canvas c(100, 100);
  for (int k = 0; k < 12; ++k) {
    const float a = static_cast<float>(k) * 0.523599f;
    // Twelve teeth run from radius 36 to 48. The wheel drawn after them has radius 38 and hides
    // their inner ends, so no seam shows.
    c.line(50 + 36 * std::cos(a), 50 + 36 * std::sin(a), 50 + 48 * std::cos(a), 50 + 48 * std::sin(a), 9, hex(0xa0a8b8));
  }
  c.circle(50, 50, 38, hex(0x8890a0));
  c.circle(50, 50, 14, hex(0x404858));
  c.circle(50, 50, 6, hex(0xd0d8e8));
  return c;
}

Canvas trail() {
  Canvas c(60, 20);
  // The first function accepts every pixel and the second sets its colour. Alpha climbs with x,
  // about 100 at the middle and below 200 at the right edge; a wider canvas needs a new divisor,
  // or the value would outgrow its byte.
  c.fill([](float, float) { return true; },
         [](float x, float) { return hex(0xfff0c0, static_cast<uint8_t>(200 * x / 60)); });
  c.line(0, 10, 60, 10, 3, hex(0xffa040));
  c.circle(56, 10, 3, hex(0xffffff));
  return c;
}

Canvas bone(float tilt, uint32_t colour) {
  Canvas c(32, 16);
  // The tilt raises the left end and lowers the right by the same amount: 2 puts the shaft's ends
  // at y = 6 and 10, and -2 leans it the other way.
  c.line(7, 8 - tilt, 25, 8 + tilt, 5, hex(colour));
  c.circle(5, 5 - tilt, 4, hex(colour));
  c.circle(5, 11 - tilt, 4, hex(colour));
  c.circle(27, 5 + tilt, 4, hex(colour));
  c.circle(27, 11 + tilt, 4, hex(colour));
  c.line(9, 9 - tilt, 23, 9 + tilt, 1.5f, hex(0xb8ae98));
  return c;
}

}  // namespace

void addPlacedVolleyPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](std::string path, Canvas c) { out.push_back({std::move(path), std::move(c)}); };
  add("Game/bullet/bullet_205.png", pool(false));
  add("Game/bullet/bullet_205_start.png", pool(true));
  add("Game/bullet/bullet_205_drop.png", drop());
  add("Game/bullet/bullet_208.png", impact());
  add("Game/bullet/bullet_208_bolt.png", boltPiece());
  add("Game/bullet/bullet_408_fx.png", spark(0x80c0ff));
  add("Game/bullet/bullet_216.png", sword());
  add("Game/bullet/bullet_216_hole.png", portal());
  add("Game/bullet/bullet_416.png", thunder());
  add("Game/bullet/bullet_416_ken.png", crater(0xfff060, 40));
  add("Game/bullet/bullet_416_ken2.png", crater(0xc0a040, 34));
  add("Game/bullet/bullet_218.png", meteor(60, 0xc04010));
  add("Game/bullet/bullet_218_ken.png", crater(0xff6020, 56));
  add("Game/bullet/bullet_218_seal.png", seal());
  add("Game/bullet/bullet_218_boom.png", blast());
  add("Game/bullet/bullet_418.png", meteor(36, 0xd05020));
  add("Game/bullet/bullet_418_shadow.png", shadow());
  add("Game/bullet/bullet_303.png", star(0xffd040));
  add("Game/bullet/bullet_311.png", star(0xff80ff));
  add("Game/bullet/bullet_401.png", ray());
  add("Game/bullet/bullet_401_pre.png", warningLine());
  add("Game/bullet/bullet_401_light.png", flash());
  add("Game/bullet/bullet_403.png", gear());
  add("Game/bullet/bullet_403_trail.png", trail());
  add("Game/bullet/bullet_309_b.png", bone(2, 0xe8e0c8));
  add("Game/bullet/bullet_309_c.png", bone(-2, 0xf4f0e4));
}

}  // namespace art
