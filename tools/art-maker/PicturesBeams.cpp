// The sweeping beam and the chain lightning: the hero's faded look while its figure stands in for
// it.
#include "Pictures.h"

namespace art {

namespace {

// What is left of the hero while the beam's figure takes its place: a faint shimmer of its shape.
Canvas heroAlpha() {
  Canvas c(96, 96);
  c.polygon({24, 48, 72, 48, 80, 84, 16, 84}, hex(0xc8e0ff, 36));
  c.roundRect(32, 46, 32, 34, 8, hex(0xe0f0ff, 44));
  c.circle(48, 34, 17, hex(0xf0f8ff, 52));
  c.ring(48, 34, 18, 16, hex(0xffffff, 70));
  return c;
}

}  // namespace

void addBeamPictures(std::vector<PictureSpec>& out) {
  auto add = [&out](const char* path, Canvas c) { out.push_back({path, std::move(c)}); };
  add("Game/role/hero_1_alpha.png", heroAlpha());
}

}  // namespace art
