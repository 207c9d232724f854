// The flames and the aura: the small flame's frames as it lights, burns and dies down, the large
// flame, and the aura's ring.
#include "Pictures.h"

namespace art {

namespace {

// A tongue of fire from the left edge to `reach` of the width, `flicker` bending its tip.
Canvas flame(int w, int h, float reach, float flicker) {
  Canvas c(w, h);
  const float cy = h * 0.5f;
  const float tip = w * reach;
  c.polygon({0, cy - h * 0.18f, tip * 0.55f, cy - h * 0.46f, tip, cy + flicker, tip * 0.55f, cy + h * 0.46f, 0, cy + h * 0.18f},
            hex(0xe04010, 200));
  c.polygon({0, cy - h * 0.12f, tip * 0.5f, cy - h * 0.3f, tip * 0.85f, cy + flicker * 0.6f, tip * 0.5f, cy + h * 0.3f, 0,
             cy + h * 0.12f},
            hex(0xff9020, 220));
  c.polygon({0, cy - h * 0.06f, tip * 0.4f, cy - h * 0.14f, tip * 0.6f, cy, tip * 0.4f, cy + h * 0.14f, 0, cy + h * 0.06f},
            hex(0xfff0a0, 240));
  return c;
}

// What is left when the flame dies down.
Canvas smoke(int w, int h) {
  Canvas c(w, h);
  c.ellipse(w * 0.3f, h * 0.5f, w * 0.16f, h * 0.2f, hex(0x606060, 120));
  c.ellipse(w * 0.55f, h * 0.45f, w * 0.2f, h * 0.26f, hex(0x808080, 90));
  c.ellipse(w * 0.8f, h * 0.52f, w * 0.14f, h * 0.18f, hex(0xa0a0a0, 60));
  return c;
}

Canvas aura() {
  Canvas c(200, 200);
  c.circle(100, 100, 98, hex(0xfff0c0, 50));
  c.ring(100, 100, 98, 90, hex(0xffe080, 140));
  for (int k = 0; k < 6; ++k) {
    const float x = 100 + 60 * (k % 2 ? 1.0f : -1.0f) * (k < 2 ? 1.0f : 0.5f);
    const float y = 40 + 24.0f * k;
    c.circle(x, y, 6, hex(0xfff8e0, 160));
  }
  return c;
}

}  // namespace

void addFlamePictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/bullet/bullet_305.png", aura());
  add("Game/bullet/bullet_316_a.png", flame(250, 100, 0.35f, 0));
  add("Game/bullet/bullet_316_b.png", flame(250, 100, 0.7f, 4));
  add("Game/bullet/bullet_316_c.png", flame(250, 100, 1, -6));
  add("Game/bullet/bullet_316_d.png", flame(250, 100, 0.95f, 8));
  add("Game/bullet/bullet_316_e.png", smoke(250, 100));
  add("Game/bullet/bullet_318.png", flame(400, 240, 1, -10));
  add("Game/bullet/bullet_318_b.png", flame(400, 240, 0.94f, 12));
}

}  // namespace art
