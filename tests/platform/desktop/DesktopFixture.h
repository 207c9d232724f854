// Fixtures of the desktop tests: a real window (software renderer, in the test's own X server),
// the drawn pixels read back, and window events pushed as SDL would deliver them.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/assets/Asset.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/ui/GObject.h"
#include "tests/support/WholeStart.h"

namespace testing_support {

struct Pixel {
  int r = 0, g = 0, b = 0;
};
// "#rrggbb"
Pixel pixelOf(const char* hex);
// Equal within `tolerance` on each channel.
bool near(Pixel a, Pixel b, int tolerance = 2);
std::ostream& operator<<(std::ostream& os, const Pixel& p);

// The window's last drawn frame.
class Shot {
 public:
  explicit Shot(std::shared_ptr<platform::Texture2D> t) : tex_(std::move(t)) {}
  int width() const { return tex_->width(); }
  int height() const { return tex_->height(); }
  // Pixels from the top left; out of range reads black.
  Pixel at(int x, int y) const;
  // The box (in pixels) of the pixels inside [x0, x1) x [y0, y1) that pass `ink`; empty (w <= 0)
  // when none does.
  SDL_Rect inkBox(int x0, int y0, int x1, int y1, bool (*ink)(Pixel)) const;

 private:
  std::shared_ptr<platform::Texture2D> tex_;
};

// Opens the window (1280 x 720) before each test and closes it after.
template <class Base>
class WithWindow : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    platform::desktop::WindowSettings s;
    s.software = true;
    s.vsync = false;
    std::string error;
    window = platform::desktop::DesktopWindow::open(s, &error);
    ASSERT_TRUE(window) << error;
  }
  void TearDown() override {
    window.reset();
    Base::TearDown();
  }
  Shot shot() const { return Shot(window->capture()); }
  // The screen rectangle of a UI object (pixels from the top left).
  static SDL_Rect screenRect(const platform::ui::GObject* o);

  std::unique_ptr<platform::desktop::DesktopWindow> window;
};

using DesktopTest = WithWindow<GameTest>;
using DesktopStartTest = WithWindow<WholeStartTest>;

// Window events, as SDL delivers them (taken at the next Input phase).
void pushMouse(bool down, int x, int y);
void pushMouseMove(int x, int y);
void pushFinger(Uint32 type, int64_t finger, float x, float y);
void pushKey(bool down, SDL_Scancode key);
void pushWindowEvent(Uint8 event);

template <class Base>
SDL_Rect WithWindow<Base>::screenRect(const platform::ui::GObject* o) {
  platform::Vector2 a = o->localToGlobal({0, 0});
  platform::Vector2 b = o->localToGlobal({o->width(), o->height()});
  return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
          static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
}

}  // namespace testing_support
