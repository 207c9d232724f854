// The battle HUD's pictures (counter icons, the close and pause buttons, the gift-code tile) and
// the look of map 1's boss, the Cavern Warden.
#include "Pictures.h"

namespace art {

namespace {

// ---- counter icons: 56 px, drawn at 28 in the HUD

Canvas counterCoin() {
  Canvas c(56, 56);
  c.circle(28, 30, 24, hex(0x8a6010));
  c.circle(28, 28, 23, hex(0xe8b030));
  c.circle(28, 28, 18, hex(0xffd850));
  c.ring(28, 28, 15, 12.5f, hex(0xc08a20));
  c.rect(26, 17, 4, 22, hex(0xc08a20));
  c.ellipse(20, 18, 5, 3, hex(0xffffff, 150));
  return c;
}

Canvas counterKill() {
  Canvas c(56, 56);
  // A skull: round cranium, jaw, dark eyes and nose, teeth lines.
  c.circle(28, 24, 20, hex(0x7a7468));
  c.circle(28, 23, 18.5f, hex(0xece6d8));
  c.roundRect(17, 30, 22, 16, 4, hex(0xece6d8));
  c.ellipse(21, 25, 5, 5.5f, hex(0x2a2020));
  c.ellipse(35, 25, 5, 5.5f, hex(0x2a2020));
  c.polygon({28, 30, 31, 36, 25, 36}, hex(0x2a2020));
  for (float x : {22.0f, 28.0f, 34.0f}) c.line(x, 40, x, 46, 1.6f, hex(0x7a7468));
  c.ellipse(22, 14, 5, 3, hex(0xffffff, 170));
  return c;
}

Canvas counterExp() {
  Canvas c(56, 56);
  c.polygon({28, 4, 48, 24, 28, 52, 8, 24}, hex(0x1e7a30));
  c.polygon({28, 8, 43, 24, 28, 46, 13, 24}, hex(0x50e070));
  c.polygon({28, 8, 34, 24, 28, 46, 22, 24}, hex(0xc0ffc8, 150));
  c.polygon({13, 24, 43, 24, 28, 28}, hex(0x2a9a40, 160));
  return c;
}

Canvas counterGem() {
  Canvas c(56, 56);
  // A cut diamond: crown and pavilion facets.
  c.polygon({14, 18, 42, 18, 52, 26, 28, 52, 4, 26}, hex(0x1a4a9a));
  c.polygon({16, 20, 40, 20, 48, 26, 28, 47, 8, 26}, hex(0x58b8ff));
  c.polygon({16, 20, 28, 26, 40, 20}, hex(0xa8e0ff));
  c.polygon({8, 26, 28, 26, 28, 47}, hex(0x3890e0));
  c.polygon({20, 20, 26, 20, 22, 26, 16, 26}, hex(0xffffff, 190));
  return c;
}

Canvas counterStone() {
  Canvas c(56, 56);
  // A rough violet break stone with a bright crack and sparkles.
  c.polygon({12, 20, 24, 8, 40, 10, 50, 26, 44, 46, 22, 50, 8, 38}, hex(0x3a2458));
  c.polygon({15, 21, 25, 11, 39, 13, 47, 26, 42, 43, 23, 47, 11, 37}, hex(0x8a5ad0));
  c.polygon({25, 11, 39, 13, 34, 24, 22, 22}, hex(0xb890f0));
  c.line(30, 14, 26, 26, 1.8f, hex(0xfff0ff));
  c.line(26, 26, 32, 34, 1.8f, hex(0xfff0ff));
  c.line(32, 34, 28, 44, 1.8f, hex(0xfff0ff));
  c.circle(42, 18, 2, hex(0xffffff, 220));
  return c;
}

// ---- round buttons: 64 px, a rim, a face and a glyph; "down" is darker and sits lower

Canvas roundButton(uint32_t rim, uint32_t face, uint32_t shine, bool down) {
  Canvas c(64, 64);
  const float dy = down ? 2 : 0;
  if (!down) c.circle(32, 34, 30, hex(0x000000, 90));
  c.circle(32, 32 + dy, 29, hex(rim));
  c.circle(32, 32 + dy, 25, hex(face));
  c.ellipse(32, 20 + dy, 17, 9, hex(shine, down ? 40 : 90));
  return c;
}

Canvas closeButton(bool down) {
  Canvas c = down ? roundButton(0x7a1a1a, 0xa02828, 0xffc0c0, true) : roundButton(0x9a2424, 0xd83a3a, 0xffc0c0, false);
  const float dy = down ? 2 : 0;
  c.line(21, 21 + dy, 43, 43 + dy, 7, hex(0x5a1010, 160));
  c.line(43, 21 + dy, 21, 43 + dy, 7, hex(0x5a1010, 160));
  c.line(21, 20 + dy, 43, 42 + dy, 6, hex(0xffffff));
  c.line(43, 20 + dy, 21, 42 + dy, 6, hex(0xffffff));
  return c;
}

Canvas pauseButton(bool down) {
  Canvas c = down ? roundButton(0x1a2a48, 0x2a4a7a, 0xc0d8ff, true) : roundButton(0x22385e, 0x3a68a8, 0xc0d8ff, false);
  const float dy = down ? 2 : 0;
  c.roundRect(21, 19 + dy, 8, 26, 2, hex(0xffffff));
  c.roundRect(35, 19 + dy, 8, 26, 2, hex(0xffffff));
  return c;
}

// ---- the gift-code tile, 72 px: a wrapped present over the space its "CDK" title takes

Canvas giftCodeTile() {
  Canvas c(72, 72);
  c.roundRect(0, 0, 72, 72, 10, hex(0x5a1e48));
  c.roundRect(3, 3, 66, 66, 8, hex(0x8c3a6a));
  c.rect(3, 50, 66, 16, hex(0x6a2654));  // the title band
  c.roundRect(18, 22, 36, 26, 3, hex(0xffd050));  // box
  c.roundRect(15, 15, 42, 10, 3, hex(0xffe080));  // lid
  c.rect(33, 15, 6, 33, hex(0xd83a3a));            // ribbon
  c.rect(15, 18, 42, 4, hex(0xd83a3a));
  c.ellipse(29, 11, 6, 4, hex(0xd83a3a));          // bow
  c.ellipse(43, 11, 6, 4, hex(0xd83a3a));
  c.circle(36, 12, 3, hex(0xa02020));
  c.ellipse(24, 28, 4, 2.5f, hex(0xffffff, 150));
  return c;
}

// ---- the Cavern Warden: a horned stone golem, wider and taller than a slime, with glowing eyes

enum class Stance { Stand, Step, Dead };

Canvas warden(Stance s) {
  Canvas c(112, 112);
  if (s == Stance::Dead) {
    c.ellipse(56, 96, 44, 9, hex(0x000000, 80));
    c.polygon({14, 92, 34, 72, 58, 70, 86, 76, 100, 92}, hex(0x4a443e));
    c.polygon({20, 90, 36, 76, 58, 74, 82, 79, 94, 90}, hex(0x6e665c));
    c.polygon({30, 78, 22, 62, 38, 74}, hex(0xb8b0a0));  // a fallen horn
    c.circle(70, 80, 7, hex(0x5a544c));
    c.line(44, 80, 50, 86, 2, hex(0x2a1a10));
    c.line(50, 80, 44, 86, 2, hex(0x2a1a10));
    c.line(62, 80, 68, 86, 2, hex(0x2a1a10));
    c.line(68, 80, 62, 86, 2, hex(0x2a1a10));
    return c;
  }
  const float up = s == Stance::Step ? 3 : 0;
  const float lean = s == Stance::Step ? 3 : 0;
  c.ellipse(56, 100, 38, 8, hex(0x000000, 80));  // shadow
  // legs
  c.roundRect(30 - lean, 78 - up, 18, 20, 5, hex(0x4a443e));
  c.roundRect(64 + lean, 78, 18, 20, 5, hex(0x4a443e));
  // arms, hanging to the ground
  c.roundRect(6, 44 - up, 20, 42, 8, hex(0x5a544c));
  c.roundRect(86, 44 - up, 20, 42, 8, hex(0x5a544c));
  c.circle(16, 86 - up, 10, hex(0x6e665c));
  c.circle(96, 86 - up, 10, hex(0x6e665c));
  // body: a boulder with a darker belly plate and moss
  c.roundRect(20, 30 - up, 72, 56, 20, hex(0x6e665c));
  c.roundRect(26, 36 - up, 60, 46, 16, hex(0x8a8276));
  c.roundRect(38, 56 - up, 36, 22, 8, hex(0x5a544c));
  c.ellipse(34, 40 - up, 10, 4, hex(0x5a8a3a));
  c.ellipse(80, 62 - up, 6, 3, hex(0x5a8a3a));
  // horns
  c.polygon({34, 34 - up, 18, 6 - up, 42, 28 - up}, hex(0xd8d0c0));
  c.polygon({78, 34 - up, 94, 6 - up, 70, 28 - up}, hex(0xd8d0c0));
  // brow and glowing eyes
  c.rect(36, 40 - up, 40, 5, hex(0x4a443e));
  c.ellipse(46, 49 - up, 6, 4, hex(0xff8a20));
  c.ellipse(66, 49 - up, 6, 4, hex(0xff8a20));
  c.circle(46, 49 - up, 2, hex(0xfff0a0));
  c.circle(66, 49 - up, 2, hex(0xfff0a0));
  // cracks with the same glow
  c.line(50, 60 - up, 56, 68 - up, 2, hex(0xff8a20, 200));
  c.line(56, 68 - up, 62, 62 - up, 2, hex(0xff8a20, 200));
  return c;
}

// Its icon: the horned head and glowing eyes on the icons' tile, in the boss's stone colours.
Canvas wardenIcon() {
  Canvas c(64, 64);
  c.roundRect(2, 2, 60, 60, 12, hex(0x1c2433));
  c.roundRect(5, 5, 54, 54, 10, hex(0x3a2a24));
  c.roundRect(14, 22, 36, 32, 12, hex(0x6e665c));
  c.roundRect(18, 26, 28, 24, 9, hex(0x8a8276));
  c.polygon({20, 26, 10, 8, 26, 22}, hex(0xd8d0c0));
  c.polygon({44, 26, 54, 8, 38, 22}, hex(0xd8d0c0));
  c.rect(21, 31, 22, 3, hex(0x4a443e));
  c.ellipse(26, 37, 4, 3, hex(0xff8a20));
  c.ellipse(38, 37, 4, 3, hex(0xff8a20));
  c.circle(26, 37, 1.4f, hex(0xfff0a0));
  c.circle(38, 37, 1.4f, hex(0xfff0a0));
  c.line(30, 43, 32, 47, 1.5f, hex(0xff8a20, 200));
  c.line(32, 47, 35, 44, 1.5f, hex(0xff8a20, 200));
  return c;
}

}  // namespace

void addHudPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](std::string path, Canvas c) { out.push_back({std::move(path), std::move(c)}); };
  add("Game/fgui/main/main_counter_coin.png", counterCoin());
  add("Game/fgui/main/main_counter_kill.png", counterKill());
  add("Game/fgui/main/main_counter_exp.png", counterExp());
  add("Game/fgui/main/main_counter_gem.png", counterGem());
  add("Game/fgui/main/main_counter_stone.png", counterStone());
  add("Game/fgui/main/main_close_up.png", closeButton(false));
  add("Game/fgui/main/main_close_down.png", closeButton(true));
  add("Game/fgui/main/main_pause_up.png", pauseButton(false));
  add("Game/fgui/main/main_pause_down.png", pauseButton(true));
  add("Game/fgui/main/main_cdkey.png", giftCodeTile());
  add("Game/role/mon_1101.png", warden(Stance::Stand));
  add("Game/role/mon_1101_run.png", warden(Stance::Step));
  add("Game/role/mon_1101_dead.png", warden(Stance::Dead));
  add("Game/fgui/icon/icon_role_1101.png", wardenIcon());
}

}  // namespace art
