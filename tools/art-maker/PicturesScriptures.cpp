// The circling scriptures (the plain book and the turning one) and the returning crosses.
#include "Pictures.h"

namespace art {

namespace {

// A closed book seen from above, its spine on the left.
Canvas book(uint32_t cover, uint32_t mark) {
  Canvas c(40, 48);
  c.roundRect(4, 2, 34, 44, 3, hex(0xf4ecd8));
  c.roundRect(2, 2, 32, 44, 3, hex(cover));
  c.rect(2, 2, 5, 44, hex(0x000000, 60));
  c.rect(16, 10, 4, 24, hex(mark));
  c.rect(10, 16, 16, 4, hex(mark));
  return c;
}

// A cross with a light edge; `glow` rings it for the larger form.
Canvas cross(int size, uint32_t body, bool glow) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  if (glow) c.circle(s / 2, s / 2, s / 2 - 1, hex(0xfff0a0, 70));
  const float w = s * 0.2f;
  c.rect(s / 2 - w / 2, s * 0.08f, w, s * 0.84f, hex(body));
  c.rect(s * 0.08f, s * 0.36f - w / 2, s * 0.84f, w, hex(body));
  c.rect(s / 2 - w / 4, s * 0.12f, w / 2, s * 0.76f, hex(0xffffff, 120));
  return c;
}

}  // namespace

void addScripturePictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/bullet/bullet_207.png", book(0x7a2a20, 0xe8c050));
  add("Game/bullet/bullet_315.png", book(0x24407a, 0xf0e0a0));
  add("Game/bullet/bullet_306.png", cross(48, 0xd8dde6, false));
  add("Game/bullet/bullet_307.png", cross(64, 0xf0c850, true));
}

}  // namespace art
