// The lasting weapons: the fire dragon's two frames, the saw ring's inner and outer blades, the two
// blades that lunge and the lightning orb with its glow.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {

// A dragon's head and coiled body, flying right; `wave` bends the tail.
Canvas dragon(float wave) {
  Canvas c(64, 40);
  // The wave shifts neighbouring joints in opposite directions: 3 puts them at y = 23, 11 and 25,
  // while -3 gives 17, 17 and 19. The neck at (46, 18) takes no wave, so the head stays still
  // between the frames.
  c.line(4, 20 + wave, 18, 14 - wave, 7, hex(0xc03018));
  c.line(18, 14 - wave, 34, 22 + wave, 9, hex(0xd84020));
  c.line(34, 22 + wave, 46, 18, 10, hex(0xe85a28));
  c.circle(52, 18, 9, hex(0xf07030));
  c.polygon({56, 10, 62, 4, 60, 13}, hex(0xffd060));
  c.circle(55, 16, 2, hex(0x201010));
  c.polygon({58, 22, 64, 24, 58, 26}, hex(0xffe080));
  return c;
}

// A toothed saw blade.
Canvas sawBlade(int size, uint32_t body) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 0.785398f;
    const float ca = std::cos(a), sa = std::sin(a);
    // Each tooth is built from a step along its radius and a step across it, which makes it slant.
    // For size 40 and k = 0 the points are (31, 20), (39.6, 24) and (34, 14).
    c.polygon({m + ca * m * 0.55f, m + sa * m * 0.55f, m + ca * m * 0.98f - sa * m * 0.2f, m + sa * m * 0.98f + ca * m * 0.2f,
               m + ca * m * 0.7f + sa * m * 0.3f, m + sa * m * 0.7f - ca * m * 0.3f},
              hex(body));
  }
  // The disc reaches 0.62 of the half size and the teeth start at 0.55, so it must come after them
  // to cover their roots.
  c.circle(m, m, m * 0.62f, hex(body));
  c.circle(m, m, m * 0.2f, hex(0x404858));
  c.ring(m, m, m * 0.5f, m * 0.42f, hex(0xffffff, 120));
  return c;
}

// A blade pointing up.
Canvas blade(uint32_t edge, uint32_t hilt, int height) {
  Canvas c(28, height);
  const float h = static_cast<float>(height);
  // Lengths follow the height but widths are fixed for the 28 px canvas. The grip ends at 0.92 h +
  // 4, so a height below 50 would cut it off.
  c.polygon({14, 1, 22, h * 0.18f, 19, h * 0.72f, 9, h * 0.72f, 6, h * 0.18f}, hex(edge));
  c.line(14, 4, 14, h * 0.7f, 1.5f, hex(0xffffff, 170));
  c.rect(2, h * 0.72f, 24, 4, hex(hilt));
  c.rect(11, h * 0.72f + 4, 6, h * 0.2f, hex(0x4a3020));
  return c;
}

Canvas orb() {
  Canvas c(48, 48);
  c.circle(24, 24, 22, hex(0x6080ff, 90));
  c.circle(24, 24, 15, hex(0x90b0ff, 200));
  c.circle(20, 19, 5, hex(0xf0f4ff, 230));
  // Each stroke starts where the last one ended, which joins the three into one zigzag.
  c.line(12, 30, 22, 22, 2, hex(0xfff080));
  c.line(22, 22, 20, 30, 2, hex(0xfff080));
  c.line(20, 30, 34, 20, 2, hex(0xfff080));
  return c;
}

// Three translucent discs overlap towards the middle, on a canvas twice the orb's size.
Canvas glow() {
  Canvas c(96, 96);
  c.circle(48, 48, 46, hex(0x80a0ff, 40));
  c.circle(48, 48, 34, hex(0xa0c0ff, 60));
  c.circle(48, 48, 20, hex(0xe0ecff, 90));
  return c;
}

}  // namespace

void addLastingPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/bullet/bullet_219.png", dragon(3));
  add("Game/bullet/bullet_219_b.png", dragon(-3));
  add("Game/bullet/bullet_220.png", sawBlade(40, 0xb8c0cc));
  add("Game/bullet/bullet_220_out.png", sawBlade(52, 0x8fd0ff));
  add("Game/weapon/weapon_221.png", blade(0xd8dde6, 0xc8a040, 72));
  add("Game/weapon/weapon_321.png", blade(0xffd0a0, 0xc04030, 88));
  add("Game/weapon/weapon_222.png", orb());
  add("Game/weapon/weapon_222_glow.png", glow());
}

}  // namespace art
