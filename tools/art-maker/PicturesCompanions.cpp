// The companion weapons: four flying swords of different blades, their strike, the pigeon and its
// larger form, the pigeon's aim ring and its dive.
#include "Pictures.h"

namespace art {

namespace {

// A sword pointing up: blade, guard and hilt.
Canvas sword(uint32_t blade, uint32_t guard) {
  Canvas c(24, 64);
  // The tip is at (12, 1) and y grows downward, so the blade ends at y = 44, right where the guard
  // starts. The pommel reaches up to 58.5 and overlaps the grip's end at 59, which leaves no gap.
  c.polygon({12, 1, 17, 10, 16, 44, 8, 44, 7, 10}, hex(blade));
  c.line(12, 4, 12, 42, 1.2f, hex(0xffffff, 150));
  c.rect(3, 44, 18, 4, hex(guard));
  c.rect(10, 48, 4, 11, hex(0x5a3a20));
  c.circle(12, 61, 2.5f, hex(guard));
  return c;
}

Canvas strike() {
  Canvas c(96, 96);
  c.circle(48, 48, 44, hex(0xc0e0ff, 60));
  // The parity of k picks left or right and k < 2 picks lower or upper. Each line runs through the
  // centre to the opposite corner: k = 0 goes from (84, 12) to (12, 84).
  for (int k = 0; k < 4; ++k) {
    const float d = 40;
    const float x = k % 2 ? d : -d, y = k < 2 ? d : -d;
    c.line(48 - x * 0.9f, 48 - y * 0.9f, 48 + x * 0.9f, 48 + y * 0.9f, 3, hex(0xe8f4ff, 200));
  }
  c.circle(48, 48, 10, hex(0xffffff, 220));
  return c;
}

// A pigeon facing right.
Canvas pigeon(uint32_t body, uint32_t wing, int size) {
  Canvas c(size, size);
  // The shapes are laid out on a 48 px grid and scaled by s. At size 64 the beak's tip moves from
  // x = 47 to about 62.7, still inside the canvas.
  const float s = static_cast<float>(size) / 48.0f;
  c.ellipse(22 * s, 28 * s, 14 * s, 9 * s, hex(body));
  c.circle(36 * s, 20 * s, 6 * s, hex(body));
  c.polygon({41 * s, 19 * s, 47 * s, 21 * s, 41 * s, 23 * s}, hex(0xe0a030));
  c.circle(37 * s, 18 * s, 1.5f * s, hex(0x202020));
  c.polygon({14 * s, 24 * s, 30 * s, 22 * s, 20 * s, 6 * s}, hex(wing));
  c.polygon({2 * s, 26 * s, 10 * s, 24 * s, 10 * s, 32 * s}, hex(wing));
  return c;
}

Canvas aimRing() {
  Canvas c(128, 128);
  c.ring(64, 64, 62, 56, hex(0xffffff, 230));
  c.ring(64, 64, 40, 37, hex(0xc0e0ff, 160));
  c.circle(64, 64, 4, hex(0xffe080, 200));
  // The four ticks start at the outer ring's rim, 62 from the centre, and stop at 44, short of the
  // inner ring at 40.
  c.line(64, 2, 64, 20, 3, hex(0xffffff, 230));
  c.line(64, 108, 64, 126, 3, hex(0xffffff, 230));
  c.line(2, 64, 20, 64, 3, hex(0xffffff, 230));
  c.line(108, 64, 126, 64, 3, hex(0xffffff, 230));
  return c;
}

// The head sits at the body's right end, so this small bird faces right as pigeon() does.
Canvas dive() {
  Canvas c(32, 32);
  c.ellipse(16, 16, 12, 6, hex(0xf0f0f8));
  c.polygon({8, 14, 18, 2, 20, 14}, hex(0xc8c8d8));
  c.circle(25, 14, 3, hex(0xf0f0f8));
  return c;
}

}  // namespace

void addCompanionPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/weapon/weapon_217_a.png", sword(0xd8dde6, 0xc8a040));
  add("Game/weapon/weapon_217_b.png", sword(0xa0d8ff, 0x4060c0));
  add("Game/weapon/weapon_217_c.png", sword(0xffc0a0, 0xc04030));
  add("Game/weapon/weapon_217_d.png", sword(0xc0ffc0, 0x30a050));
  add("Game/bullet/bullet_217.png", strike());
  add("Game/weapon/weapon_209_bird.png", pigeon(0xe8e8f0, 0xa8a8b8, 48));
  add("Game/weapon/weapon_210_bird.png", pigeon(0xf0e0a0, 0xd0a040, 64));
  add("Game/weapon/weapon_209_circle.png", aimRing());
  add("Game/bullet/bullet_209.png", dive());
}

}  // namespace art
