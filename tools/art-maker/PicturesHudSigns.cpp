// The battle HUD's signs: the off-screen arrow's pulsing frames, the enemy entry mark and the
// day/night clock's dials, segments and hand, and the flying crate.
#include <cmath>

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

// A dial face: a rim and a darker face in the phase's colours.
Canvas clockDial(uint32_t rim, uint32_t face, uint32_t mark) {
  Canvas c(96, 96);
  c.circle(48, 48, 46, hex(rim));
  c.circle(48, 48, 40, hex(face));
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    c.line(48 + 30 * std::sin(a), 48 - 30 * std::cos(a), 48 + 38 * std::sin(a), 48 - 38 * std::cos(a), 2, hex(mark));
  }
  return c;
}

Canvas clockSegment() {
  Canvas c(16, 16);
  c.circle(8, 8, 7, hex(0xfff0b0));
  c.circle(8, 8, 4.5f, hex(0xffffff));
  return c;
}

// The hand's icon: a small four-pointed star that reads the same at any turn of the hand.
Canvas clockHandIcon() {
  Canvas c(24, 24);
  c.polygon({12, 1, 15, 9, 23, 12, 15, 15, 12, 23, 9, 15, 1, 12, 9, 9}, hex(0x8a5a10));
  c.polygon({12, 4, 14, 10, 20, 12, 14, 14, 12, 20, 10, 14, 4, 12, 10, 10}, hex(0xffe070));
  return c;
}

// The flying crate: a banded wooden box with small wings.
Canvas gameBox() {
  Canvas c(80, 80);
  c.polygon({4, 30, 20, 18, 22, 34}, hex(0xf0f4ff));
  c.polygon({76, 30, 60, 18, 58, 34}, hex(0xf0f4ff));
  c.roundRect(16, 24, 48, 44, 4, hex(0x5a3414));
  c.roundRect(19, 27, 42, 38, 3, hex(0xb87830));
  c.rect(19, 40, 42, 5, hex(0x5a3414));
  c.rect(37, 27, 6, 38, hex(0xe8c050));
  c.roundRect(35, 38, 10, 9, 2, hex(0xfff0a0));
  c.ellipse(28, 31, 6, 2, hex(0xffffff, 110));
  return c;
}

}  // namespace

void addHudSignPictures(std::vector<PictureSpec>& out) {
  out.push_back({"Game/fgui/main/main_arrow_clip.png", arrowClip()});
  out.push_back({"Game/fgui/main/main_dailyQuest01.png", enemyMark()});
  out.push_back({"Game/fgui/main/main_clock_day.png", clockDial(0xe8b030, 0x5a88c8, 0xfff0b0)});
  out.push_back({"Game/fgui/main/main_clock_night.png", clockDial(0x5060a0, 0x141c38, 0xa0b0e0)});
  out.push_back({"Game/fgui/main/main_clock_segment.png", clockSegment()});
  out.push_back({"Game/fgui/main/main_clock_hand_icon.png", clockHandIcon()});
  out.push_back({"Game/fgui/main/main_game_box.png", gameBox()});
}

}  // namespace art
