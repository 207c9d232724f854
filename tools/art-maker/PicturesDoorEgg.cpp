// The door boss (stone face, door halves, hands, lights, pads and ray beams), the egg boss (egg,
// cracks, arrow, circle, faces, hatchling, daze stars) and the map rocks the egg runs into.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265f;

// The door boss's body: a stone face with a dark doorway in its chest.
Canvas doorBody() {
  Canvas c(160, 160);
  c.roundRect(10, 20, 140, 130, 26, hex(0x4a4654));
  c.roundRect(18, 28, 124, 114, 20, hex(0x6a6476));
  c.ellipse(52, 56, 14, 9, hex(0x201c28));
  c.ellipse(108, 56, 14, 9, hex(0x201c28));
  c.circle(52, 56, 4, hex(0xffd060));
  c.circle(108, 56, 4, hex(0xffd060));
  c.roundRect(56, 80, 48, 58, 10, hex(0x140f1a));  // the doorway behind the halves
  c.circle(80, 108, 10, hex(0xc03050));            // the weak spot the door shows
  return c;
}

// One door half (the right one is the same picture flipped by scale).
Canvas doorHalf() {
  Canvas c(24, 60);
  c.roundRect(0, 0, 24, 60, 4, hex(0x8a7a60));
  c.rect(3, 6, 18, 4, hex(0x5a4a38));
  c.rect(3, 50, 18, 4, hex(0x5a4a38));
  c.circle(18, 30, 3, hex(0xd0b070));
  return c;
}

// A stone hand seen from above, fingers down.
Canvas doorHand() {
  Canvas c(96, 96);
  for (int i = 0; i < 4; ++i) c.roundRect(14 + i * 18, 50, 14, 40, 7, hex(0x5a5466));
  c.roundRect(10, 14, 76, 50, 18, hex(0x6a6476));
  c.roundRect(18, 22, 60, 34, 12, hex(0x7c7688));
  return c;
}

// A light of the door boss: a white glow the tweens tint in and out.
Canvas doorLight() {
  Canvas c(48, 48);
  c.circle(24, 24, 22, hex(0xfff4d8, 90));
  c.circle(24, 24, 15, hex(0xfffbec, 170));
  c.circle(24, 24, 8, hex(0xffffff, 255));
  return c;
}

// The pad a hand must land on: a rune circle on the ground.
Canvas doorPad() {
  Canvas c(96, 96);
  c.ring(48, 48, 44, 38, hex(0x70c0ff, 200));
  c.ring(48, 48, 28, 24, hex(0x70c0ff, 160));
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3;
    c.line(48 + 26 * std::cos(a), 48 + 26 * std::sin(a), 48 + 38 * std::cos(a), 48 + 38 * std::sin(a), 3, hex(0xa0e0ff, 220));
  }
  return c;
}

// The ray's beams, wide and narrow, and the glowing end point.
Canvas beam(bool big) {
  Canvas c(16, 64);
  const float w = big ? 7 : 4;
  c.rect(8 - w, 0, 2 * w, 64, hex(0xff5030, 200));
  c.rect(8 - w / 2, 0, w, 64, hex(0xffe0a0, 240));
  c.rect(7, 0, 2, 64, hex(0xffffff));
  return c;
}

Canvas rayEnd() {
  Canvas c(64, 64);
  c.circle(32, 32, 30, hex(0xff5030, 110));
  c.circle(32, 32, 18, hex(0xff8050, 200));
  c.circle(32, 32, 9, hex(0xfff0c0, 255));
  return c;
}

// A crack: a zigzag line around (x, y).
void crackAt(Canvas& c, float x, float y) {
  const Rgba ink = hex(0x3a2a18);
  c.line(x - 14, y, x - 7, y - 5, 2.5f, ink);
  c.line(x - 7, y - 5, x, y + 4, 2.5f, ink);
  c.line(x, y + 4, x + 7, y - 4, 2.5f, ink);
  c.line(x + 7, y - 4, x + 14, y + 1, 2.5f, ink);
}

// The egg: a speckled shell with three cracks, each hidden under a whole patch of shell until
// the egg takes that crack.
Canvas eggBody() {
  Canvas c(96, 112);
  c.ellipse(48, 60, 40, 48, hex(0xa08a60));
  c.ellipse(48, 60, 36, 44, hex(0xf0e6c8));
  c.ellipse(34, 36, 9, 12, hex(0xffffff, 200));
  c.circle(62, 78, 5, hex(0xc0a070));
  c.circle(40, 88, 4, hex(0xc0a070));
  c.circle(68, 46, 3, hex(0xc0a070));
  crackAt(c, 30, 31);
  crackAt(c, 68, 56);
  crackAt(c, 38, 86);
  return c;
}

// A whole patch of shell over one crack.
Canvas eggPatch() {
  Canvas c(36, 20);
  c.ellipse(18, 10, 17, 9, hex(0xe8dcbc));
  c.ellipse(18, 10, 15, 7, hex(0xf0e6c8));
  c.circle(9, 8, 2, hex(0xc0a070));
  return c;
}

// The warning arrow: a red wedge pointing along +y from the egg.
Canvas eggArrow() {
  Canvas c(64, 128);
  c.polygon({32, 126, 4, 78, 20, 78, 20, 40, 44, 40, 44, 78, 60, 78}, hex(0xe8e8e8, 230));
  c.polygon({32, 118, 12, 82, 24, 82, 24, 44, 40, 44, 40, 82, 52, 82}, hex(0xffffff, 240));
  c.rect(30, 46, 4, 60, hex(0xf4f4f4));
  return c;
}

// The circle round the egg that shows where the hero can crack it.
Canvas eggCircle() {
  Canvas c(128, 128);
  c.ring(64, 64, 62, 56, hex(0xffffff, 220));
  c.circle(64, 64, 56, hex(0xffffff, 40));
  return c;
}

// The egg's faces: 0 glaring, 1 running off, 2 hurt.
Canvas eggFace(int kind) {
  Canvas c(64, 48);
  const Rgba ink = hex(0x201810);
  c.ellipse(10, 34, 6, 3, hex(0xf09080, 160));  // cheeks
  c.ellipse(54, 34, 6, 3, hex(0xf09080, 160));
  if (kind == 0) {
    c.line(4, 4, 10, 8, 2, hex(0xd02020));  // a vein of anger
    c.line(10, 8, 6, 12, 2, hex(0xd02020));
    c.line(10, 10, 26, 18, 3, ink);
    c.line(54, 10, 38, 18, 3, ink);
    c.circle(20, 24, 5, ink);
    c.circle(44, 24, 5, ink);
    c.line(24, 40, 40, 40, 3, ink);
  } else if (kind == 1) {
    c.circle(20, 20, 6, ink);
    c.circle(44, 20, 6, ink);
    c.circle(21, 19, 2, hex(0xffffff));
    c.circle(45, 19, 2, hex(0xffffff));
    c.ellipse(32, 38, 7, 5, ink);
  } else {
    c.line(14, 14, 26, 26, 3, ink);
    c.line(26, 14, 14, 26, 3, ink);
    c.line(38, 14, 50, 26, 3, ink);
    c.line(50, 14, 38, 26, 3, ink);
    c.line(22, 40, 42, 36, 3, ink);
    c.ellipse(56, 10, 3, 5, hex(0x80c8ff));  // a drop of sweat
  }
  return c;
}

// The hatched creature: a round bird with a beak, looking along +x.
Canvas hatchling(int frame) {
  Canvas c(112, 112);
  const float b = frame == 0 ? 0 : 4;
  c.ellipse(56, 62 - b, 44, 40, hex(0xd09020));
  c.ellipse(56, 66 - b, 36, 30, hex(0xf0c040));
  c.polygon({96, 52 - b, 110, 58 - b, 96, 64 - b}, hex(0xe06020));
  c.circle(80, 46 - b, 7, hex(0xffffff));
  c.circle(82, 46 - b, 3, hex(0x201810));
  c.rect(38, 98, 8, 12, hex(0xe06020));
  c.rect(66, 98, 8, 12, hex(0xe06020));
  return c;
}

// Stars circling a dazed head.
Canvas dazeStars() {
  Canvas c(96, 40);
  for (int i = 0; i < 3; ++i) {
    const float cx = 18 + i * 30, cy = 20;
    std::vector<float> star;
    for (int k = 0; k < 10; ++k) {
      const float a = -kPi / 2 + k * kPi / 5;
      const float r = k % 2 == 0 ? 12 : 5;
      star.push_back(cx + r * std::cos(a));
      star.push_back(cy + r * std::sin(a));
    }
    c.polygon(star, hex(0xe09020));
    c.circle(cx, cy, 5, hex(0xffe040));
    c.circle(cx, cy, 2, hex(0xffffff));
  }
  return c;
}

// Shell pieces flying off at the hatching.
Canvas shellBits() {
  Canvas c(96, 96);
  c.polygon({10, 40, 30, 30, 26, 52}, hex(0xf0e6c8));
  c.polygon({70, 20, 88, 34, 66, 40}, hex(0xf0e6c8));
  c.polygon({40, 76, 58, 70, 52, 90}, hex(0xf0e6c8));
  c.polygon({72, 66, 90, 70, 80, 84}, hex(0xe0d0a8));
  c.polygon({16, 70, 28, 64, 24, 80}, hex(0xa08a60));
  return c;
}

// A speed line behind the charge.
Canvas speedLine() {
  Canvas c(96, 16);
  c.fill([](float x, float y) { return std::fabs(y - 8) < 2 + x / 40; },
         [](float x, float y) { return hex(std::fabs(y - 8) < 1.5f ? 0xffffff : x < 48 ? 0xc8e8ff : 0xe4f4ff, static_cast<uint8_t>(40 + x * 2)); });
  return c;
}

// A map rock: the obstacle the egg and the hatchling run into.
Canvas mapRock() {
  Canvas c(100, 100);
  c.polygon({8, 70, 20, 24, 52, 8, 84, 22, 94, 66, 70, 92, 26, 92}, hex(0x4a4038));
  c.polygon({18, 66, 28, 30, 52, 18, 76, 28, 84, 62, 64, 82, 30, 82}, hex(0x7a6c5e));
  c.line(40, 34, 56, 52, 3, hex(0x4a4038));
  return c;
}
}  // namespace

void addDoorEggPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](std::string path, Canvas c) { out.push_back({std::move(path), std::move(c)}); };
  add("Game/role/boss_door_body.png", doorBody());
  add("Game/role/boss_door_half.png", doorHalf());
  add("Game/role/boss_door_hand.png", doorHand());
  add("Game/role/boss_door_light.png", doorLight());
  add("Game/role/boss_door_pad.png", doorPad());
  add("Game/role/boss_door_beam_big.png", beam(true));
  add("Game/role/boss_door_beam_small.png", beam(false));
  add("Game/role/boss_door_ray_end.png", rayEnd());
  add("Game/role/boss_egg_body.png", eggBody());
  add("Game/role/boss_egg_patch.png", eggPatch());
  add("Game/role/boss_egg_arrow.png", eggArrow());
  add("Game/role/boss_egg_circle.png", eggCircle());
  add("Game/role/boss_egg_emo_0.png", eggFace(0));
  add("Game/role/boss_egg_emo_1.png", eggFace(1));
  add("Game/role/boss_egg_emo_2.png", eggFace(2));
  add("Game/role/boss_egg_chick_1.png", hatchling(0));
  add("Game/role/boss_egg_chick_2.png", hatchling(1));
  add("Game/role/boss_egg_yun.png", dazeStars());
  add("Game/role/boss_egg_broken.png", shellBits());
  add("Game/role/boss_egg_speedline.png", speedLine());
  add("Game/map/map_rock.png", mapRock());
}

}  // namespace art
