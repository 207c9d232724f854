// The window: its title, size and limits, the UI root's scale through resizes, and closing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/GRoot.h"
#include "tests/platform/desktop/DesktopFixture.h"

namespace {

using namespace platform;
using testing_support::DesktopTest;

class DesktopWindow : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // With a design size of 1024x576 the root's scale is the window's size over it, and every
    // window size used below keeps that 16:9 shape.
    ui::GRoot::inst()->setContentScaleFactor(1024, 576);
  }
};

TEST_F(DesktopWindow, OpensAt1280x720WithTheRootAt1024x576) {
  SDL_Window* w = window->sdlWindow();
  EXPECT_STREQ(SDL_GetWindowTitle(w), "Survivor");
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  int mw = 0, mh = 0;
  SDL_GetWindowMinimumSize(w, &mw, &mh);
  EXPECT_EQ(mw, 640);
  EXPECT_EQ(mh, 360);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // 1280 / 1024 and 720 / 576 both give 1.25, so neither axis has room to spare and the root keeps
  // exactly the design size.
  EXPECT_FLOAT_EQ(ui::GRoot::inst()->contentScaleFactor(), 1.25f);
  EXPECT_EQ(ui::GRoot::inst()->width(), 1024);
  EXPECT_EQ(ui::GRoot::inst()->height(), 576);
  // The drawing goes to the window, and a capture is its pixels.
  EXPECT_NE(&render::RenderBackend::current(), &render::NullRenderBackend::defaultBackend());
  // A frame is run first so that the capture has a drawn picture to read.
  runFrames(1);
  EXPECT_EQ(shot().width(), 1280);
  EXPECT_EQ(shot().height(), 720);
}

TEST_F(DesktopWindow, ResizedTo1920x1080TheScaleIs1875AndTheRootStays1024x576) {
  // 1920 / 1024 = 1080 / 576 = 1.875: the scale takes up the whole change, and the layout size
  // does not move.
  window->resize(1920, 1080);
  runFrames(3);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_FLOAT_EQ(ui::GRoot::inst()->contentScaleFactor(), 1.875f);
  EXPECT_EQ(ui::GRoot::inst()->width(), 1024);
  EXPECT_EQ(ui::GRoot::inst()->height(), 576);
  EXPECT_EQ(shot().width(), 1920);
}

TEST_F(DesktopWindow, NoSmallerThan640x360) {
  // Both sides are below the 640x360 minimum, so both are raised to it; the scale is then 640 /
  // 1024 = 0.625.
  window->resize(200, 100);
  runFrames(3);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  EXPECT_FLOAT_EQ(ui::GRoot::inst()->contentScaleFactor(), 0.625f);
}

TEST_F(DesktopWindow, ClosingItQuitsTheGame) {
  // The quit goes through SDL's own event queue, so it has no effect until a frame takes it out.
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  runFrames(1);
  EXPECT_TRUE(window->closeRequested());
  EXPECT_TRUE(Application::isQuitting());
}

TEST_F(DesktopWindow, ClosedTheNullBackendAndTheHeadlessMeasureComeBack) {
  // The window is destroyed in mid-test, so nothing after this may run a frame that needs it or
  // take a capture.
  window.reset();
  EXPECT_EQ(&render::RenderBackend::current(), &render::NullRenderBackend::defaultBackend());
  // The headless measure gives a Latin letter half the font size: 2 * 20 / 2 = 20.
  EXPECT_FLOAT_EQ(ui::measureTextWidth("ab", 20), 20);
}

}  // namespace
