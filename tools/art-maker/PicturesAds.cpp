// The demo ad network's picture, which its native ads hand out for the game to draw in its cells.
#include "Pictures.h"

namespace art {

namespace {

// A loudspeaker on a teal tile, its sound waves to the right, and a small red star.
Canvas demoAdIcon() {
  Canvas c(96, 96);
  c.roundRect(2, 2, 92, 92, 16, hex(0x123038));
  c.roundRect(6, 6, 84, 84, 13, hex(0x1f8a8a));
  c.ring(50, 50, 22, 18.5f, hex(0xffe070));  // the waves; their left halves are covered below
  c.ring(50, 50, 34, 30.5f, hex(0xffe070, 200));
  c.rect(6, 12, 44, 76, hex(0x1f8a8a));
  c.roundRect(14, 40, 14, 20, 3, hex(0xf4f0e0));                 // the speaker's back
  c.polygon({26, 42, 48, 26, 48, 74, 26, 58}, hex(0xffffff));      // its cone
  c.rect(46, 30, 4, 40, hex(0xd8d2c0));
  c.polygon({76, 8, 79, 16, 88, 16, 81, 21, 84, 30, 76, 25, 68, 30, 71, 21, 64, 16, 73, 16}, hex(0xff5a4a));
  return c;
}

}  // namespace

void addAdPictures(std::vector<PictureSpec>& out) {
  out.push_back({"Game/fgui/channel/channel_demo_ad_icon.png", demoAdIcon()});
}

}  // namespace art
