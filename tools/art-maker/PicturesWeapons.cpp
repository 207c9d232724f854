// The trial weapons' bullets (axe, whip strike, bolt, knife, electric ball, rune, bone, healing
// puddle), the bomber's blob and the bomber itself.
#include "Pictures.h"

namespace art {

namespace {

Canvas axe() {
  Canvas c(32, 32);
  // Later shapes cover earlier ones, so the handle goes first and the head hides its upper end.
  c.line(8, 26, 22, 8, 3.5f, hex(0x7a5030));
  c.polygon({18, 4, 30, 8, 28, 18, 20, 14}, hex(0xc8ccd4));
  c.polygon({20, 6, 28, 9, 27, 15}, hex(0xe8ecf2));
  return c;
}

// Drawn along +x: the strike reaches out to the right of the role.
Canvas whip() {
  Canvas c(200, 32);
  c.roundRect(2, 10, 196, 12, 6, hex(0xb07a40, 200));
  c.line(4, 16, 194, 16, 3, hex(0xf0d0a0));
  // The barbs start at x 30, 62, 94, 126 and 158; 190 fails the test, so the last one ends at 166
  // and leaves the bright tip at 192 clear.
  for (float x = 30; x < 190; x += 32) c.polygon({x, 10, x + 6, 4, x + 8, 10}, hex(0x6a4a20));
  c.circle(192, 16, 5, hex(0xfff0d0));
  return c;
}

// Points along +x: the three layers share y 8 while their centres move right from 16 to 18 to 24,
// which puts the brightest spot near the right end.
Canvas bolt() {
  Canvas c(32, 16);
  c.ellipse(16, 8, 15, 6, hex(0x8040ff, 90));
  c.ellipse(18, 8, 10, 4, hex(0xb080ff));
  c.circle(24, 8, 3, hex(0xf0e0ff));
  return c;
}

Canvas knife() {
  Canvas c(32, 16);
  c.rect(2, 6, 8, 4, hex(0x5a3a20));
  c.polygon({10, 4, 26, 6, 31, 8, 26, 10, 10, 12}, hex(0xd8dde6));
  c.line(12, 8, 27, 8, 1, hex(0xffffff));
  return c;
}

Canvas electricBall() {
  Canvas c(28, 28);
  c.circle(14, 14, 13, hex(0x40c0ff, 80));
  c.circle(14, 14, 9, hex(0x70d8ff));
  c.line(8, 10, 14, 15, 1.5f, hex(0xffffff));
  c.line(14, 15, 12, 20, 1.5f, hex(0xffffff));
  c.line(14, 15, 20, 9, 1.5f, hex(0xffffff));
  return c;
}

Canvas rune() {
  Canvas c(24, 24);
  c.circle(12, 12, 11, hex(0x30a070, 110));
  c.ring(12, 12, 9, 7, hex(0x90ffc0));
  c.line(12, 6, 12, 18, 2, hex(0xe0fff0));
  c.line(7, 10, 17, 14, 2, hex(0xe0fff0));
  return c;
}

Canvas bone() {
  Canvas c(32, 16);
  c.line(7, 8, 25, 8, 5, hex(0xeee8d8));
  // Two knobs at each end, in the shaft's own colour so that they merge with it. With radius 4 at
  // y 5 and 11 they span y 1 to 15, just inside the 16-pixel height.
  for (float x : {5.0f, 27.0f}) {
    c.circle(x, 5, 4, hex(0xeee8d8));
    c.circle(x, 11, 4, hex(0xeee8d8));
  }
  c.line(9, 9, 23, 9, 1.5f, hex(0xb8ae98));
  return c;
}

Canvas puddle() {
  Canvas c(64, 32);
  c.ellipse(32, 16, 30, 13, hex(0x40d060, 110));
  c.ellipse(32, 16, 22, 9, hex(0x70f090, 150));
  // Both bars of the cross centre on the pool's middle (32, 16): 30 + 4 / 2 across and 8 + 16 / 2
  // down for the upright one.
  c.rect(30, 8, 4, 16, hex(0xffffff, 200));
  c.rect(24, 14, 16, 4, hex(0xffffff, 200));
  return c;
}

Canvas blob() {
  Canvas c(24, 24);
  c.circle(12, 12, 11, hex(0xff6020, 90));
  c.circle(12, 12, 7, hex(0xff9040));
  c.circle(10, 10, 2.5f, hex(0xffe0a0));
  return c;
}

enum class Pose { Stand, Step, Dead };

// Monster 1003: a round red bomber with a lit fuse (the fuse out when dead).
Canvas bomber(Pose pose) {
  Canvas c(80, 80);
  // The dead pose shares no shape with the living ones, so it returns before the offset below is
  // worked out.
  if (pose == Pose::Dead) {
    c.ellipse(40, 66, 30, 8, hex(0x000000, 70));
    c.ellipse(40, 60, 26, 10, hex(0x5a2a24));
    c.circle(28, 56, 6, hex(0x3a3a3a));
    c.circle(52, 58, 5, hex(0x3a3a3a));
    return c;
  }
  // Step lowers the whole figure by 3 pixels while the shadow stays at y 72: the body's lowest
  // edge goes from 46 + 24 = 70 to 73. A new body part needs + low too, or it would hang still
  // between the two frames.
  const float low = pose == Pose::Step ? 3 : 0;
  c.ellipse(40, 72, 22, 5, hex(0x000000, 70));
  c.circle(40, 46 + low, 24, hex(0xa03028));
  c.ellipse(32, 36 + low, 7, 5, hex(0xe07a60));
  c.line(48, 24 + low, 56, 12 + low, 3, hex(0x4a3a2a));
  c.circle(57, 10 + low, pose == Pose::Step ? 5 : 4, hex(0xffd040));
  c.circle(32, 46 + low, 4, hex(0xffffff));
  c.circle(48, 46 + low, 4, hex(0xffffff));
  c.circle(33, 47 + low, 2, hex(0x200808));
  c.circle(49, 47 + low, 2, hex(0x200808));
  return c;
}

}  // namespace

void addWeaponPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](std::string path, Canvas c) { out.push_back({std::move(path), std::move(c)}); };
  add("Game/bullet/bullet_201.png", axe());
  add("Game/bullet/bullet_203.png", whip());
  add("Game/bullet/bullet_204.png", bolt());
  add("Game/bullet/bullet_211.png", knife());
  add("Game/bullet/bullet_213.png", rune());
  add("Game/bullet/bullet_214.png", electricBall());
  add("Game/bullet/bullet_309.png", bone());
  add("Game/bullet/bullet_322.png", puddle());
  add("Game/bullet/bullet_115.png", blob());
  add("Game/role/mon_1003.png", bomber(Pose::Stand));
  add("Game/role/mon_1003_run.png", bomber(Pose::Step));
  add("Game/role/mon_1003_dead.png", bomber(Pose::Dead));
}

}  // namespace art
