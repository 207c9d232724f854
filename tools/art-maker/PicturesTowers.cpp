// The support towers (a stone body under a sign of what each does), the plane and the boat with
// their bases, and the ghost monster that only a detector tower shows.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265f;

// A squat stone tower with a coloured roof; the sign is drawn on its face by the caller.
Canvas supportBody(uint32_t roof, bool broken) {
  Canvas c(64, 96);
  c.ellipse(32, 90, 24, 6, hex(0x000000, 70));
  if (broken) {
    c.roundRect(12, 58, 40, 30, 5, hex(0x5a564e));
    c.line(18, 62, 28, 80, 2, hex(0x2a2824));
    c.polygon({8, 58, 30, 46, 40, 58}, hex(roof));
    c.circle(50, 84, 4, hex(0x6a6458));
    return c;
  }
  c.roundRect(12, 34, 40, 54, 5, hex(0x8a8476));
  c.rect(12, 62, 40, 3, hex(0x625e54));
  c.polygon({6, 36, 32, 10, 58, 36}, hex(roof));
  c.circle(32, 52, 11, hex(0x3a3630));
  return c;
}

Canvas powerTower(bool broken) {
  Canvas c = supportBody(0xb03020, broken);
  if (!broken) c.polygon({34, 42, 26, 54, 32, 54, 28, 63, 38, 50, 32, 50}, hex(0xffd040));
  return c;
}

Canvas healTower(bool broken) {
  Canvas c = supportBody(0x2a8a3a, broken);
  if (!broken) {
    c.rect(29, 44, 6, 16, hex(0x70ff80));
    c.rect(24, 49, 16, 6, hex(0x70ff80));
  }
  return c;
}

Canvas coldTower(bool broken) {
  Canvas c = supportBody(0x4a90c8, broken);
  if (!broken)
    for (int i = 0; i < 3; ++i) {
      const float a = i * kPi / 3;
      c.line(32 - 9 * std::cos(a), 52 - 9 * std::sin(a), 32 + 9 * std::cos(a), 52 + 9 * std::sin(a), 2, hex(0xe0f8ff));
    }
  return c;
}

Canvas detectorTower(bool broken) {
  Canvas c = supportBody(0x6a4a9a, broken);
  if (!broken) {
    c.ellipse(32, 52, 9, 5, hex(0xf0f0f0));
    c.circle(32, 52, 3.5f, hex(0x8040c0));
  }
  return c;
}

// The trading post: a stall with a striped awning and a coin.
Canvas shopTower(bool broken) {
  Canvas c(64, 96);
  c.ellipse(32, 90, 26, 6, hex(0x000000, 70));
  if (broken) {
    c.rect(8, 70, 48, 16, hex(0x6a4a2a));
    c.polygon({6, 70, 24, 58, 30, 70}, hex(0xc04040));
    c.polygon({34, 70, 50, 62, 58, 70}, hex(0xf0e0c0));
    return c;
  }
  c.rect(10, 44, 4, 42, hex(0x5a3a1a));
  c.rect(50, 44, 4, 42, hex(0x5a3a1a));
  c.rect(8, 66, 48, 20, hex(0x8a5a2a));
  for (int i = 0; i < 6; ++i) c.rect(6 + i * 9.0f, 30, 9, 16, hex(i % 2 ? 0xf0e0c0 : 0xc04040));
  c.circle(32, 58, 6, hex(0xffd040));
  c.circle(32, 58, 3, hex(0xc09020));
  return c;
}

// The plane's base: a pad with a landing ring.
Canvas planeBase() {
  Canvas c(96, 64);
  c.ellipse(48, 36, 44, 22, hex(0x4a4a4a));
  c.ellipse(48, 34, 40, 19, hex(0x6a6a6a));
  c.ring(48, 34, 26, 22, hex(0xf0d040));
  c.rect(44, 22, 8, 24, hex(0xf0f0f0));
  return c;
}

// The plane seen from the side, nose to the right; `broken` smokes and droops.
Canvas plane(bool broken) {
  Canvas c(96, 64);
  const uint32_t body = broken ? 0x5a5a5a : 0xd04030;
  c.ellipse(48, 34, 34, 9, hex(body));
  c.polygon({36, 32, 56, 32, 44, broken ? 52.0f : 12.0f}, hex(broken ? 0x404040 : 0xa03020));
  c.polygon({14, 30, 22, 30, 12, 16}, hex(body));
  c.circle(70, 31, 5, hex(broken ? 0x303030 : 0x90d0ff));
  c.rect(82, 22, 3, 24, hex(0x303030));
  if (broken)
    for (int i = 0; i < 3; ++i) c.circle(20 + i * 8.0f, 20 - i * 5.0f, 5 + i * 1.0f, hex(0x202020, 150));
  return c;
}

// The boat's base: a wooden jetty on water.
Canvas boatBase() {
  Canvas c(96, 64);
  c.ellipse(48, 40, 46, 20, hex(0x2a6aa0, 200));
  c.rect(14, 26, 68, 14, hex(0x8a5a2a));
  for (int i = 0; i < 5; ++i) c.rect(16 + i * 14.0f, 26, 2, 14, hex(0x5a3a1a));
  c.rect(16, 40, 4, 12, hex(0x5a3a1a));
  c.rect(76, 40, 4, 12, hex(0x5a3a1a));
  return c;
}

// The boat with a sail, bow to the right; `broken` is a holed hull without the sail.
Canvas boat(bool broken) {
  Canvas c(96, 80);
  c.ellipse(48, 70, 40, 6, hex(0x2a6aa0, 160));
  c.polygon({8, 50, 88, 50, 74, 70, 20, 70}, hex(broken ? 0x5a4030 : 0x9a6a3a));
  c.rect(8, 48, 80, 4, hex(0x5a3a1a));
  if (broken) {
    c.circle(40, 60, 5, hex(0x1a1a1a));
    c.line(60, 50, 70, 40, 3, hex(0x5a3a1a));
    return c;
  }
  c.rect(46, 8, 4, 42, hex(0x5a3a1a));
  c.polygon({50, 10, 50, 46, 80, 46}, hex(0xf0f0e0));
  return c;
}

// The ghost monster: a pale sheet with dark eyes; `step` sways its hem; `dead` fades it out.
Canvas ghost(int step, bool dead) {
  Canvas c(80, 80);
  c.ellipse(40, 72, 20, 5, hex(0x000000, 50));
  const uint8_t a = dead ? 90 : 210;
  c.ellipse(40, 34, 22, 24, hex(0xd8e0f0, a));
  const float sway = step ? 4.0f : 0.0f;
  c.polygon({18, 34, 62, 34, 62 + sway, 66, 50 + sway, 58, 40 + sway, 66, 30 + sway, 58, 18 + sway, 66}, hex(0xd8e0f0, a));
  c.ellipse(32, 32, 4, 6, hex(0x202040, dead ? 120 : 255));
  c.ellipse(48, 32, 4, 6, hex(0x202040, dead ? 120 : 255));
  return c;
}
}  // namespace

void addTowerPictures(std::vector<PictureSpec>& out) {
  auto add = [&](const std::string& path, Canvas c) { out.push_back({path, std::move(c)}); };
  struct Look {
    const char* id;
    Canvas (*draw)(bool);
  };
  for (const Look& t : {Look{"3121", powerTower}, Look{"3122", healTower}, Look{"3123", coldTower},
                        Look{"3124", detectorTower}, Look{"3125", shopTower}}) {
    const std::string base = std::string("Game/role/building/tower_") + t.id;
    add(base + ".png", t.draw(false));
    add(base + "_dead.png", t.draw(true));
  }
  add("Game/role/building/base_3601.png", planeBase());
  add("Game/role/building/plane_3602.png", plane(false));
  add("Game/role/building/plane_3602_dead.png", plane(true));
  add("Game/role/building/base_3701.png", boatBase());
  add("Game/role/building/boat_3702.png", boat(false));
  add("Game/role/building/boat_3702_dead.png", boat(true));
  add("Game/role/mon_1005.png", ghost(0, false));
  add("Game/role/mon_1005_run.png", ghost(1, false));
  add("Game/role/mon_1005_dead.png", ghost(0, true));
}

}  // namespace art
