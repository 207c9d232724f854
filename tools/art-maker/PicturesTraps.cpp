// The dead mode's traps: the spring plate with its four knock directions, the oil patch, the
// obstacle and its wreck, the lifter at rest and lifting, the hole and the plain spike trap.
#include "Pictures.h"

namespace art {

namespace {
// A low stone frame every built trap sits in.
void frame(Canvas& c) {
  c.ellipse(32, 36, 30, 20, hex(0x000000, 50));
  c.roundRect(4, 12, 56, 44, 8, hex(0x5a564e));
  c.roundRect(8, 16, 48, 36, 6, hex(0x7a7468));
}

// The spring: a coiled plate; `dir` 0 idle, 1 up, 2 down, 3 sideways shows the plate thrown that
// way with an arrow (drawn to the right: a spring facing left is mirrored like the hero).
Canvas spring(int dir) {
  Canvas c(64, 64);
  frame(c);
  for (int i = 0; i < 3; ++i) c.ring(32, 34, 14 - i * 4.0f, 12 - i * 4.0f, hex(0xc0c0c8));
  const uint32_t arrow = 0xffd040;
  switch (dir) {
    case 1:
      c.polygon({32, 4, 46, 20, 18, 20}, hex(arrow));
      break;
    case 2:
      c.polygon({32, 62, 18, 46, 46, 46}, hex(arrow));
      break;
    case 3:
      c.polygon({62, 34, 46, 20, 46, 48}, hex(arrow));
      break;
    default:
      c.roundRect(20, 26, 24, 16, 4, hex(0x9a9aa4));
  }
  return c;
}

// The oil patch: a dark glossy pool.
Canvas oil() {
  Canvas c(64, 64);
  c.ellipse(32, 34, 28, 18, hex(0x1a1410, 230));
  c.ellipse(20, 40, 10, 6, hex(0x1a1410, 230));
  c.ellipse(44, 28, 12, 7, hex(0x2a2018, 230));
  c.ellipse(26, 28, 6, 3, hex(0x8a7a60, 160));
  return c;
}

// The obstacle: a crate of planks bound with iron; `broken` leaves a heap of boards.
Canvas obstacle(bool broken) {
  Canvas c(64, 64);
  c.ellipse(32, 58, 26, 5, hex(0x000000, 70));
  if (broken) {
    c.polygon({6, 56, 30, 44, 34, 50, 10, 60}, hex(0x8a5a30));
    c.polygon({28, 58, 56, 46, 58, 52, 30, 62}, hex(0x6a4220));
    c.rect(18, 40, 20, 5, hex(0x4a4a50));
    return c;
  }
  c.rect(8, 10, 48, 46, hex(0x8a5a30));
  for (int i = 0; i < 4; ++i) c.rect(8, 12 + i * 11.0f, 48, 2, hex(0x5a3a18));
  c.line(10, 12, 54, 54, 4, hex(0x6a4220));
  c.rect(8, 10, 48, 4, hex(0x4a4a50));
  c.rect(8, 52, 48, 4, hex(0x4a4a50));
  return c;
}

// The lifter: a fan grate; `lifting` blows a gust upward.
Canvas lifter(bool lifting) {
  Canvas c(64, 64);
  frame(c);
  c.circle(32, 34, 14, hex(0x3a3a40));
  for (int i = 0; i < 4; ++i) c.rect(20, 26 + i * 5.0f, 24, 2, hex(0xa0a8b0));
  if (lifting)
    for (int i = 0; i < 3; ++i) c.line(20 + i * 12.0f, 24, 22 + i * 12.0f, 2, 3, hex(0xd0f0ff, 200));
  return c;
}

// The hole: a pit with a broken rim.
Canvas hole() {
  Canvas c(64, 64);
  c.ellipse(32, 34, 30, 20, hex(0x6a5a48));
  c.ellipse(32, 34, 24, 15, hex(0x2a2018));
  c.ellipse(32, 36, 18, 10, hex(0x0a0806));
  return c;
}

// The plain trap: a board of spikes.
Canvas spikes() {
  Canvas c(64, 64);
  frame(c);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      const float x = 16 + col * 11.0f, y = 22 + row * 10.0f;
      c.polygon({x - 4, y + 6, x, y - 4, x + 4, y + 6}, hex(0xd0d0d8));
    }
  return c;
}
}  // namespace

void addTrapPictures(std::vector<PictureSpec>& out) {
  auto add = [&](const std::string& path, Canvas c) { out.push_back({path, std::move(c)}); };
  const std::string dir = "Game/role/building/";
  add(dir + "trap_3501.png", spring(0));
  add(dir + "trap_3501_up.png", spring(1));
  add(dir + "trap_3501_down.png", spring(2));
  add(dir + "trap_3501_side.png", spring(3));
  add(dir + "trap_3502.png", oil());
  add(dir + "trap_3503.png", obstacle(false));
  add(dir + "trap_3503_dead.png", obstacle(true));
  add(dir + "trap_3504.png", lifter(false));
  add(dir + "trap_3504_atk.png", lifter(true));
  add(dir + "trap_3505.png", hole());
  add(dir + "trap_3506.png", spikes());
}

}  // namespace art
