// The bosses' views and the status effect looks on the monsters, and map 2's ground.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265f;

// The acid boss's body: a wide drop of green acid with bubbles.
Canvas acidBody() {
  Canvas c(96, 96);
  c.ellipse(48, 60, 40, 30, hex(0x2f8a30));
  c.circle(48, 44, 28, hex(0x2f8a30));
  c.ellipse(48, 60, 34, 25, hex(0x58c040, 210));
  c.circle(48, 46, 23, hex(0x58c040, 210));
  c.ellipse(36, 30, 8, 5, hex(0xc8f0a0, 220));  // shine
  c.circle(66, 64, 4, hex(0xa0e080, 200));
  c.circle(30, 70, 3, hex(0xa0e080, 200));
  c.circle(38, 50, 6, hex(0xffffff));
  c.circle(58, 50, 6, hex(0xffffff));
  c.circle(39, 51, 3, hex(0x102010));
  c.circle(59, 51, 3, hex(0x102010));
  return c;
}

// The heart inside the boss.
Canvas acidHeart() {
  Canvas c(32, 32);
  c.circle(11, 12, 7, hex(0x8a1020));
  c.circle(21, 12, 7, hex(0x8a1020));
  c.polygon({4.5f, 14, 27.5f, 14, 16, 27}, hex(0x8a1020));
  c.circle(11, 12, 5, hex(0xe02040));
  c.circle(21, 12, 5, hex(0xe02040));
  c.polygon({6.5f, 14, 25.5f, 14, 16, 24}, hex(0xe02040));
  return c;
}

// The acid puddle under the boss where it touches the ground.
Canvas acidGround() {
  Canvas c(96, 32);
  c.ellipse(48, 16, 46, 14, hex(0x2f8a30, 150));
  c.ellipse(48, 16, 34, 9, hex(0x58c040, 170));
  return c;
}

// The circling boss: a dark shell with a spiked rim and one eye that looks along +x.
Canvas circleBody() {
  Canvas c(128, 128);
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6;
    c.polygon({64 + 50 * std::cos(a - 0.18f), 64 + 50 * std::sin(a - 0.18f), 64 + 62 * std::cos(a),
               64 + 62 * std::sin(a), 64 + 50 * std::cos(a + 0.18f), 64 + 50 * std::sin(a + 0.18f)},
              hex(0x4a2a5a));
  }
  c.circle(64, 64, 52, hex(0x3a2048));
  c.circle(64, 64, 44, hex(0x6a3a80));
  c.ellipse(88, 64, 14, 10, hex(0xffe070));
  c.circle(92, 64, 5, hex(0x201018));
  c.ellipse(48, 44, 10, 6, hex(0xb090d0, 160));
  return c;
}

// The same outline in white: the phantom that the hit flash tints.
Canvas circlePhantom() {
  Canvas c(128, 128);
  c.circle(64, 64, 52, hex(0xe0e0f0, 160));
  c.circle(64, 64, 44, hex(0xffffff, 210));
  c.ellipse(88, 64, 14, 10, hex(0xffffff));
  return c;
}

// Status looks drawn over a monster: flames, sparks and frost.
Canvas fireLook(int frame) {
  Canvas c(64, 64);
  const float s = frame == 0 ? 0 : 3;
  c.polygon({14, 58, 22, 26 - s, 30, 44, 34, 14 + s, 42, 40, 48, 24 - s, 52, 58}, hex(0xe04010, 210));
  c.polygon({22, 58, 28, 38, 34, 48, 38, 30, 44, 58}, hex(0xffc040, 230));
  return c;
}

Canvas eleLook(int frame) {
  Canvas c(64, 64);
  const float o = frame == 0 ? 0 : 6;
  c.line(10 + o, 12, 26, 30, 3, hex(0x80e0ff));
  c.line(26, 30, 20, 36, 3, hex(0x80e0ff));
  c.line(20, 36, 34 - o, 54, 3, hex(0x80e0ff));
  c.line(52 - o, 10, 40, 26, 3, hex(0xe0f8ff));
  c.line(40, 26, 48, 30, 3, hex(0xe0f8ff));
  c.line(48, 30, 38 + o, 48, 3, hex(0xe0f8ff));
  return c;
}

Canvas coldLook() {
  Canvas c(64, 64);
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3;
    c.line(32, 32, 32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 3, hex(0xa0d8ff, 220));
    c.line(32 + 14 * std::cos(a), 32 + 14 * std::sin(a), 32 + 18 * std::cos(a + 0.5f), 32 + 18 * std::sin(a + 0.5f), 2,
           hex(0xe0f4ff, 220));
  }
  c.circle(32, 32, 5, hex(0xffffff, 230));
  return c;
}

// Map 2's ground: dark stone slabs with moss between them.
Canvas stoneGround() {
  Canvas c(512, 512);
  c.rect(0, 0, 512, 512, hex(0x2a3a2a));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const float shade = static_cast<float>((x * 7 + y * 3) % 5) / 4;
      c.roundRect(x * 64 + 3, y * 64 + 3, 58, 58, 8, mix(hex(0x4a4a50), hex(0x5a5a62), shade));
    }
  return c;
}
}  // namespace

void addBossPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](std::string path, Canvas c) { out.push_back({std::move(path), std::move(c)}); };
  add("Game/role/boss_acid_body.png", acidBody());
  add("Game/role/boss_acid_heart.png", acidHeart());
  add("Game/role/boss_acid_ground.png", acidGround());
  add("Game/role/boss_circle_body.png", circleBody());
  add("Game/role/boss_circle_phantom.png", circlePhantom());
  add("Game/effect/buff_fire_1.png", fireLook(0));
  add("Game/effect/buff_fire_2.png", fireLook(1));
  add("Game/effect/buff_ele_1.png", eleLook(0));
  add("Game/effect/buff_ele_2.png", eleLook(1));
  add("Game/effect/buff_cold.png", coldLook());
  add("Game/map/bg_2.png", stoneGround());
}

}  // namespace art
