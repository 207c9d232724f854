// The black hole and its blast, and the blade slashes with the super slash's travelling wave.
#include <cmath>

#include "Pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// The hole: a dark core in a violet swirl whose arms start at `phase` (radians).
Canvas hole(float phase) {
  Canvas c(160, 160);
  c.circle(80, 80, 76, hex(0x6020a0, 70));
  for (int arm = 0; arm < 3; ++arm)
    for (int k = 0; k < 14; ++k) {
      const float a = phase + arm * 2 * kPi / 3 + k * 0.32f;
      const float r = 70 - k * 4.0f;
      c.circle(80 + r * std::cos(a), 80 + r * std::sin(a), 9 - k * 0.4f, hex(0xb070ff, 150));
    }
  c.circle(80, 80, 26, hex(0x100018));
  c.ring(80, 80, 30, 26, hex(0xe0c0ff, 200));
  return c;
}

// The blast: rings spreading to `spread` of the picture.
Canvas blast(float spread) {
  Canvas c(240, 240);
  const float r = 118 * spread;
  c.circle(120, 120, r, hex(0x8040ff, 60));
  c.ring(120, 120, r, r * 0.86f, hex(0xd0a0ff, 200));
  c.ring(120, 120, r * 0.6f, r * 0.52f, hex(0xf0e0ff, 160));
  return c;
}

// A crescent slash sweeping from the left edge, `open` of a half turn, in `core` with a `glow`.
Canvas slash(int w, int h, float open, uint32_t core, uint32_t glow) {
  Canvas c(w, h);
  const float cx = w * 0.1f, cy = h * 0.5f;
  const float outer = w * 0.85f, inner = w * 0.68f;
  std::vector<float> xy;
  const int steps = 16;
  for (int k = 0; k <= steps; ++k) {
    const float a = -open * kPi / 2 + open * kPi * k / steps;
    xy.push_back(cx + outer * std::cos(a));
    xy.push_back(cy + outer * std::sin(a) * h / w);
  }
  for (int k = steps; k >= 0; --k) {
    const float a = -open * kPi / 2 * 0.9f + open * kPi * 0.9f * k / steps;
    xy.push_back(cx + inner * std::cos(a));
    xy.push_back(cy + inner * std::sin(a) * h / w);
  }
  c.polygon(xy, hex(glow, 120));
  c.line(cx + outer * 0.97f, cy - outer * 0.25f * h / w, cx + outer * 0.97f, cy + outer * 0.25f * h / w, 4, hex(core, 230));
  return c;
}

// The travelling wave: an upright crescent, `fade` of its full strength.
Canvas wave(float fade) {
  Canvas c(120, 220);
  const auto a = static_cast<uint8_t>(220 * fade);
  c.ellipse(50, 110, 40, 100, hex(0x80e0ff, static_cast<uint8_t>(90 * fade)));
  c.ring(40, 110, 60, 52, hex(0xe0ffff, a));
  return c;
}

}  // namespace

void addAreaBulletPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/bullet/bullet_314_a.png", hole(0));
  add("Game/bullet/bullet_314_b.png", hole(kPi / 4));
  add("Game/bullet/bullet_314_c.png", hole(kPi / 2));
  add("Game/bullet/bullet_314_boom_a.png", blast(0.5f));
  add("Game/bullet/bullet_314_boom_b.png", blast(0.8f));
  add("Game/bullet/bullet_314_boom_c.png", blast(1));
  add("Game/bullet/bullet_221_a.png", slash(240, 200, 0.4f, 0xffffff, 0xc0d8ff));
  add("Game/bullet/bullet_221_b.png", slash(240, 200, 0.8f, 0xffffff, 0xc0d8ff));
  add("Game/bullet/bullet_221_c.png", slash(240, 200, 1, 0xe0f0ff, 0x90b0ff));
  add("Game/bullet/bullet_321_a.png", slash(280, 240, 0.5f, 0xfff8c0, 0xffc040));
  add("Game/bullet/bullet_321_b.png", slash(280, 240, 1, 0xfff8c0, 0xffa020));
  add("Game/bullet/bullet_3211_a.png", wave(0.6f));
  add("Game/bullet/bullet_3211_b.png", wave(1));
  add("Game/bullet/bullet_3211_c.png", wave(0.35f));
}

}  // namespace art
