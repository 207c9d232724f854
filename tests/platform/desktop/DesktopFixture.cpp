/*
 * Turns captured frames into numbers a test can compare, and queues made-up SDL events for the
 * window under test. Shot reads the capture as rows of four-byte pixels, and its ink search goes
 * through the same bounds-checked read, so a search area may reach past the picture's edge. The
 * push functions only fill SDL's queue: a test has to run a frame before it can expect the game to
 * react.
 */
#include "tests/platform/desktop/DesktopFixture.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace testing_support {

Pixel pixelOf(const char* hex) {
  // Skips the '#' and splits the number by bytes: "#14202e" gives 0x14, 0x20, 0x2e, which is 20,
  // 32, 46.
  unsigned long n = std::strtoul(hex + 1, nullptr, 16);
  return {static_cast<int>((n >> 16) & 0xff), static_cast<int>((n >> 8) & 0xff), static_cast<int>(n & 0xff)};
}

bool near(Pixel a, Pixel b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

Pixel Shot::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
  const auto& px = tex_->pixels();
  // At width 1280 the pixel (2, 1) starts at byte (1280 + 2) * 4 = 5128; its fourth byte is not
  // read.
  size_t i = (static_cast<size_t>(y) * width() + x) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

SDL_Rect Shot::inkBox(int x0, int y0, int x1, int y1, bool (*ink)(Pixel)) const {
  // The bounds start inside out, so the first hit sets all four. Without a hit the width comes to
  // x0 - x1, for example 0 - 600 = -600, which callers read as empty.
  int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (ink(at(x, y))) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

namespace {
Uint32 windowId() {
  auto* w = platform::desktop::DesktopWindow::current();
  return w ? SDL_GetWindowID(w->sdlWindow()) : 0;
}
}  // namespace

void pushMouse(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId();
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void pushMouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
void pushFinger(Uint32 type, int64_t finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = windowId();
  SDL_PushEvent(&e);
}

void pushKey(bool down, SDL_Scancode key) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = windowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId();
  e.window.event = event;
  SDL_PushEvent(&e);
}

}  // namespace testing_support
