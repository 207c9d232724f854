// The game's desktop window on SDL2: one window with its renderer, the drawing backend (the world
// through the cameras, then the UI tree, batched through SDL_RenderGeometry), the font measure for
// the UI's layout, and an Input-phase pump that turns the window's events into keys, pointer and
// touches (the mouse is touch 0; touch-made mouse events are dropped). Resizing sets the screen
// size and the UI root's scale; losing the focus releases every key; closing the window quits.
// Nothing here runs headless: the runner opens a window only when asked to.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/Asset.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform::desktop {

class SdlRenderBackend;

struct WindowSettings {
  std::string title = "Survivor";
  int width = 1280, height = 720;
  int minWidth = 640, minHeight = 360;
  // Present in step with the display, when the renderer can.
  bool vsync = true;
  // SDL's software renderer (tests: the same pixels on every machine).
  bool software = false;
  // Show the window (tests may keep it hidden; it still draws).
  bool shown = true;
};

class DesktopWindow {
 public:
  // Opens the window and installs its drawing backend and text measure; null with the reason in
  // *error when there is no display (only the x11 and wayland drivers count: SDL's offscreen and
  // dummy ones show nothing) or the renderer cannot be made. One window at a time.
  static std::unique_ptr<DesktopWindow> open(const WindowSettings& settings, std::string* error);
  // Closes the window: the null drawing backend and the headless measure come back.
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Shows what the last Draw phase drew.
  void present();
  // Whether present() waits for the display (then pacing needs no sleep).
  bool vsync() const { return vsync_; }
  // Takes the window's events now (the Input phase does this every frame).
  void pumpEvents();
  // The window was asked to close (the game was told to quit then).
  bool closeRequested() const { return closeRequested_; }
  // Sets the window's size (as a person dragging its corner would; the resize arrives as an
  // event at the next pump).
  void resize(int width, int height);
  // Pixel size of the drawing surface.
  int pixelWidth() const;
  int pixelHeight() const;
  // The pixels the last Draw phase drew, RGBA rows from the top.
  std::shared_ptr<Texture2D> capture() const;
  // Draw calls of the last frame (batching shows here).
  int drawCallsLastFrame() const;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  // The open window, or null.
  static DesktopWindow* current();

 private:
  DesktopWindow() = default;
  void applySize();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<SdlRenderBackend> backend_;
  bool vsync_ = false;
  bool closeRequested_ = false;
  int pumpHook_ = 0;
};

}  // namespace platform::desktop
