// The battle HUD's signs: the off-screen arrow's pulsing frames and the enemy entry mark.
#include "Pictures.h"

namespace art {

namespace {

// Four frames of 48 px side by side: an arrow pointing up whose glow swells and shrinks.
Canvas arrowClip() {
  constexpr int kCell = 48;
  constexpr int kFrames = 4;
  Canvas c(kCell * kFrames, kCell);
  const float glow[kFrames] = {0, 2, 4, 2};
  for (int f = 0; f < kFrames; ++f) {
    const float ox = static_cast<float>(f * kCell);
    const float g = glow[f];
    c.polygon({ox + 24, 2 - g / 2, ox + 44 + g / 2, 30 + g / 2, ox + 4 - g / 2, 30 + g / 2}, hex(0xfff0a0, 90));
    c.polygon({ox + 24, 4, ox + 42, 29, ox + 6, 29}, hex(0x8a5a10));
    c.polygon({ox + 24, 8, ox + 38, 27, ox + 10, 27}, hex(0xffd040));
    c.polygon({ox + 24, 8, ox + 31, 18, ox + 24, 27}, hex(0xfff4c0, 160));
    c.roundRect(ox + 17, 29, 14, 6, 2, hex(0x8a5a10));
  }
  return c;
}

// A horned red skull: where the monsters come in.
Canvas enemyMark() {
  Canvas c(40, 40);
  c.polygon({6, 4, 14, 14, 9, 16}, hex(0xe8e0d0));
  c.polygon({34, 4, 26, 14, 31, 16}, hex(0xe8e0d0));
  c.circle(20, 20, 15, hex(0x601010));
  c.circle(20, 19, 13.5f, hex(0xd83030));
  c.roundRect(13, 25, 14, 9, 3, hex(0xd83030));
  c.ellipse(14.5f, 19, 3.5f, 4, hex(0x200808));
  c.ellipse(25.5f, 19, 3.5f, 4, hex(0x200808));
  c.polygon({20, 23, 22, 27, 18, 27}, hex(0x200808));
  for (float x : {16.0f, 20.0f, 24.0f}) c.line(x, 29, x, 33, 1.2f, hex(0x601010));
  c.ellipse(15, 11, 4, 2, hex(0xffffff, 150));
  return c;
}

}  // namespace

void addHudSignPictures(std::vector<PictureSpec>& out) {
  out.push_back({"Game/fgui/main/main_arrow_clip.png", arrowClip()});
  out.push_back({"Game/fgui/main/main_dailyQuest01.png", enemyMark()});
}

}  // namespace art
