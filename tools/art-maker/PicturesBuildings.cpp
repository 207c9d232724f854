// The tower-defence buildings: the build spot, the towers (a stone body with a coloured crown, a
// firing frame, a broken look), the dead mode's core, the water wall, the wall's rubble and the
// level-up sign.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265f;

// A flat stone pad with a light cross: a place to build on.
Canvas buildSpot() {
  Canvas c(64, 64);
  c.ellipse(32, 36, 28, 18, hex(0x000000, 60));
  c.ellipse(32, 32, 28, 18, hex(0x6a6458));
  c.ellipse(32, 30, 24, 14, hex(0x8a8474));
  c.rect(29, 21, 6, 18, hex(0xe8e0c0, 200));
  c.rect(23, 27, 18, 6, hex(0xe8e0c0, 200));
  return c;
}

// A round tower: stone body, a crown of `crown` with a gem of `gem`; `firing` lights the gem and
// adds a flash; `broken` tips the crown off and cracks the body.
Canvas tower(uint32_t crown, uint32_t gem, bool firing, bool broken) {
  Canvas c(64, 96);
  c.ellipse(32, 90, 24, 6, hex(0x000000, 70));
  if (broken) {
    c.roundRect(12, 52, 40, 36, 6, hex(0x5a564e));
    c.line(20, 56, 30, 74, 2, hex(0x2a2824));
    c.line(30, 74, 26, 86, 2, hex(0x2a2824));
    c.polygon({40, 60, 58, 70, 50, 80}, hex(crown));
    c.circle(18, 84, 4, hex(0x6a6458));
    c.circle(48, 86, 3, hex(0x6a6458));
    return c;
  }
  c.roundRect(14, 36, 36, 52, 6, hex(0x7a7468));
  c.rect(14, 60, 36, 3, hex(0x5a564e));
  c.rect(28, 70, 8, 18, hex(0x3a2a1a));
  for (int i = 0; i < 4; ++i) c.rect(10 + i * 12.0f, 24, 8, 14, hex(crown));
  c.rect(10, 32, 44, 8, hex(crown));
  c.circle(32, 48, firing ? 8 : 6, hex(firing ? 0xffffff : gem));
  c.circle(32, 48, 4, hex(gem));
  if (firing)
    for (int i = 0; i < 8; ++i) {
      const float a = i * kPi / 4;
      c.line(32 + 10 * std::cos(a), 48 + 10 * std::sin(a), 32 + 16 * std::cos(a), 48 + 16 * std::sin(a), 2, hex(gem, 220));
    }
  return c;
}

// The dead mode's core: a crystal on a plinth; dark and split once fallen.
Canvas core(bool fallen) {
  Canvas c(64, 128);
  c.ellipse(32, 120, 26, 7, hex(0x000000, 70));
  c.roundRect(10, 92, 44, 26, 5, hex(0x5a544a));
  const uint32_t glass = fallen ? 0x40384a : 0x70e0ff;
  const uint32_t deep = fallen ? 0x28222e : 0x2a80c0;
  if (fallen) {
    c.polygon({16, 92, 30, 60, 30, 92}, hex(glass));
    c.polygon({34, 92, 34, 70, 50, 92}, hex(deep));
    return c;
  }
  c.polygon({32, 8, 52, 50, 32, 92, 12, 50}, hex(deep));
  c.polygon({32, 14, 46, 50, 32, 84, 18, 50}, hex(glass));
  c.polygon({26, 30, 32, 20, 32, 46}, hex(0xffffff, 160));
  return c;
}

// The water wall: a dome of glass over a stone ring, air bubbles inside.
Canvas waterWall() {
  Canvas c(128, 128);
  c.ellipse(64, 92, 58, 26, hex(0x4a4640));
  c.ellipse(64, 88, 52, 22, hex(0x7a7468));
  c.ellipse(64, 64, 50, 46, hex(0x90d8ff, 120));
  c.ring(64, 64, 50, 46, hex(0xd0f0ff, 200));
  c.circle(44, 52, 5, hex(0xffffff, 150));
  c.circle(78, 40, 4, hex(0xffffff, 150));
  c.circle(60, 72, 3, hex(0xffffff, 150));
  return c;
}

// A fallen wall: a heap of stones.
Canvas wallRubble() {
  Canvas c(128, 128);
  c.ellipse(64, 100, 58, 18, hex(0x000000, 60));
  for (int i = 0; i < 9; ++i) {
    const float x = 20 + (i % 5) * 22.0f + (i / 5) * 11;
    const float y = 92 - (i / 5) * 16.0f;
    c.roundRect(x - 10, y - 8, 20, 16, 4, hex(i % 2 ? 0x6a6458 : 0x8a8476));
  }
  return c;
}

// The level-up sign: a green arrow up.
Canvas lvupSign() {
  Canvas c(32, 32);
  c.polygon({16, 2, 30, 16, 21, 16, 21, 30, 11, 30, 11, 16, 2, 16}, hex(0x1a6a20));
  c.polygon({16, 6, 26, 14, 19, 14, 19, 27, 13, 27, 13, 14, 6, 14}, hex(0x60e060));
  return c;
}
}  // namespace

void addBuildingPictures(std::vector<PictureSpec>& out) {
  auto add = [&](const std::string& path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/role/building/spot_921.png", buildSpot());
  struct Look {
    const char* id;
    uint32_t crown;
    uint32_t gem;
  };
  for (const Look& t : {Look{"931", 0xc8a040, 0xffe060}, Look{"937", 0x3a8ac0, 0x90e0ff},
                        Look{"3110", 0xa04030, 0xff8060}, Look{"3111", 0x7040a0, 0xd090ff},
                        Look{"3112", 0x3a8a40, 0x90ff90}, Look{"3113", 0x4090c0, 0xe0ffff},
                        Look{"3101", 0x8a6a30, 0xffc040}, Look{"3102", 0x505a6a, 0xff4060}}) {
    const std::string base = std::string("Game/role/building/tower_") + t.id;
    add(base + ".png", tower(t.crown, t.gem, false, false));
    add(base + "_dead.png", tower(t.crown, t.gem, false, true));
  }
  add("Game/role/building/tower_3101_atk.png", tower(0x8a6a30, 0xffc040, true, false));
  add("Game/role/building/core_3401.png", core(false));
  add("Game/role/building/core_3401_dead.png", core(true));
  add("Game/map/td/wall_3302.png", waterWall());
  add("Game/map/td/wall_dead.png", wallRubble());
  add("Game/role/building/lvup.png", lvupSign());
}

}  // namespace art
