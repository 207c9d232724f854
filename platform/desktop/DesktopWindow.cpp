/*
 * Opens an SDL window, connects it to the engine and translates SDL events into keyboard, pointer,
 * touch and text-field calls. open() works in a fixed order: video subsystem, window, renderer,
 * drawing backend, then the engine-wide hooks, and it undoes the earlier SDL steps when one fails.
 * From then on an Input-phase hook runs pumpEvents() each frame, until the destructor removes it.
 * The pointer to the open window and the table of fingers are static, shared by whichever window
 * is open.
 */
#include "platform/desktop/DesktopWindow.h"

#include <cstdlib>
#include <map>

#include <SDL.h>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/desktop/FontText.h"
#include "platform/desktop/SdlRenderBackend.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GRoot.h"

namespace platform::desktop {

namespace {

DesktopWindow*& openWindow() {
  static DesktopWindow* w = nullptr;
  return w;
}

using input::Key;

// Maps physical key positions, so the keyboard layout plays no part. The ranges go by offset and
// need Key to list letters, digits 1 to 9 and function keys without gaps in SDL's order: scancode
// C is A + 2 and becomes Key::A + 2. Other keys give Key::None, which pumpEvents() drops.
Key keyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  // SDL counts 1..9 then 0.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s == SDL_SCANCODE_0) return Key::Alpha0;
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    default: return Key::None;
  }
}

// Returns -1 for buttons without a number here, such as the side buttons; pumpEvents() skips
// those.
int buttonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return input::Pointer::kPrimary;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Fingers get small ids from 1 (the mouse is touch 0), for as long as they are down.
std::map<SDL_FingerID, int>& fingers() {
  static std::map<SDL_FingerID, int> f;
  return f;
}
// Finds a finger's id, or with add gives a new finger the lowest free one: with 1 and 3 in use it
// gets 2. Without add an unknown finger yields -1, so a move or lift whose press was not recorded
// is ignored.
int fingerId(SDL_FingerID id, bool add) {
  auto& f = fingers();
  if (auto it = f.find(id); it != f.end()) return it->second;
  if (!add) return -1;
  int next = 1;
  // Tries next against every id in use and starts over one higher after a match, since the map is
  // ordered by SDL's finger id and not by ours.
  for (bool taken = true; taken;) {
    taken = false;
    for (auto& [k, v] : f) taken = taken || v == next;
    if (taken) ++next;
  }
  return f[id] = next;
}

}  // namespace

DesktopWindow* DesktopWindow::current() { return openWindow(); }

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowSettings& settings, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<DesktopWindow> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (openWindow()) return fail("a window is open already");
  // Without a display SDL would go on to try the console's graphics device: say so instead.
  auto unset = [](const char* name) {
    const char* v = std::getenv(name);
    return !v || !*v;
  };
  // An empty variable counts as unset. SDL_VIDEODRIVER=dummy passes this test but is still turned
  // down by the driver check below.
  if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
    return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  // Mouse and fingers are told apart here: neither stands in for the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the runner handles SIGINT and SIGTERM
  if (settings.software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
  // With an unreachable display SDL falls back to its offscreen driver: a window nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  // Copied because the message below needs the name after the subsystem has been quit.
  std::string driverName = driver ? driver : "";
  if (driverName != "x11" && driverName != "wayland") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    auto env = [](const char* name) {
      const char* v = std::getenv(name);
      return std::string(name) + "=" + (v ? v : "");
    };
    return fail("no display reachable (" + env("DISPLAY") + ", " + env("WAYLAND_DISPLAY") + "): SDL's video driver is \"" +
                driverName + "\", and only x11 and wayland show a window");
  }
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
  if (!w->window_) {
    // The error text is copied before the clean-up, whose SDL calls may replace it.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_SetWindowMinimumSize(w->window_, settings.minWidth, settings.minHeight);
  Uint32 rflags = (settings.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                  (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
  // A failed accelerated renderer gets a second try in software, without asking for vsync. When
  // software was requested to begin with, the same attempt is not repeated.
  if (!w->renderer_ && !settings.software) {
    log::warningf("desktop: no accelerated renderer ({}); drawing in software", SDL_GetError());
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    // Returning still runs the destructor of w, which would otherwise destroy the window a second
    // time.
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->renderer_, &info);
  // Read back from the renderer, because asking for vsync does not mean getting it, and the
  // caller's pacing relies on the real state.
  w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  log::infof("desktop: window {} x {}, renderer {}{}", settings.width, settings.height, info.name ? info.name : "?",
             w->vsync_ ? ", vsync" : "");
  w->backend_ = std::make_shared<SdlRenderBackend>(w->renderer_);
  render::RenderBackend::install(w->backend_);
  // Frames draw (the UI at least) even before a scene has a camera.
  render::RenderWorld::installFrameHook();
  FontLibrary::installMeasure();
  // Set only after the last step that can fail, so an early return cannot leave current() pointing
  // at a freed window.
  openWindow() = w.get();
  // Passes on the starting size now, without waiting for a resize event.
  w->applySize();
  // The hook keeps a raw pointer, which stays valid because the destructor removes the hook before
  // anything else.
  DesktopWindow* self = w.get();
  // The window's events go to the input modules before they apply this frame's reports.
  w->pumpHook_ =
      Frame::addHook(FramePhase::Input, "desktop events", [self] { self->pumpEvents(); }, HookPlace::Backend);
  return w;
}

DesktopWindow::~DesktopWindow() {
  if (pumpHook_) Frame::removeHook(pumpHook_);
  if (openWindow() == this) openWindow() = nullptr;
  render::RenderBackend::install(nullptr);
  ui::setTextMeasure({});
  backend_.reset();  // its textures go before the renderer
  // A finger still down when the window closes must not hold on to its id in the next window.
  fingers().clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // The video subsystem stays up until the process ends: quitting it unloads the display
  // libraries, and the leak checker could no longer tell their memory from ours.
}

// Counts renderer pixels, not window points; on a high-DPI display the two differ, and Screen
// works with the pixels.
int DesktopWindow::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int DesktopWindow::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void DesktopWindow::applySize() {
  int w = pixelWidth(), h = pixelHeight();
  // A surface without area leaves the previous screen size and UI scale in place.
  if (w <= 0 || h <= 0) return;
  // Screen comes first, since applyScreenSize() is given no size of its own.
  Screen::setSize(w, h);
  ui::GRoot::inst()->applyScreenSize();
}

void DesktopWindow::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void DesktopWindow::present() { SDL_RenderPresent(renderer_); }

std::shared_ptr<Texture2D> DesktopWindow::capture() const { return backend_->captureScreen(pixelWidth(), pixelHeight()); }

int DesktopWindow::drawCallsLastFrame() const { return backend_->drawCallsLastFrame(); }

namespace {
// Backspace (held: repeated) and Enter edit and confirm the focused text field.
void editFocusedText(SDL_Scancode key) {
  auto* field = ui::GRoot::inst()->focusedTextInput();
  if (!field) return;
  // These keys are handled as key presses because SDL sends no text event for them.
  if (key == SDL_SCANCODE_BACKSPACE) field->deleteBackward();
  else if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) field->submit();
}
}  // namespace

void DesktopWindow::pumpEvents() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  int pw = pixelWidth(), ph = pixelHeight();
  // Window points to pixels from the lower left, as the input module counts.
  auto toScreen = [&](float x, float y) {
    // With a 1280 x 720 window on a 2560 x 1440 surface both scales are 2, and the point (100, 50)
    // becomes (200, 1340). A window size of 0 falls back to scale 1 to avoid dividing by zero.
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1, sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
    return Vector2{x * sx, static_cast<float>(ph) - y * sy};
  };
  // Text comes as the player types only while a text field has the focus (the on-screen keyboard
  // of a phone shows for as long).
  bool wantText = ui::GRoot::inst()->focusedTextInput() != nullptr;
  // Compares with SDL's own state, so text input is started or stopped only when the focus has
  // changed, not every frame.
  if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wantText) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  SDL_Event e;
  // Empties the queue, so everything that has arrived by now counts for this frame.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Logged for the first request only, though each one tells the application to quit.
        if (!closeRequested_) log::info("desktop: the window was closed");
        closeRequested_ = true;
        Application::quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          applySize();
          // toScreen refers to these variables, so refreshing them makes later events in the same
          // queue convert with the new size.
          pw = pixelWidth();
          ph = pixelHeight();
          SDL_GetWindowSize(window_, &ww, &wh);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys released while another window had the focus never arrive: let go of them all.
          for (int k = 1; k < static_cast<int>(Key::Count); ++k) input::Keyboard::release(static_cast<Key>(k));
          // Only buttons that are held get a release, at the last known position, as no event
          // supplies one.
          for (int b = 0; b < input::Pointer::kButtonCount; ++b)
            if (input::Pointer::isHeld(b)) input::Pointer::release(b, input::Pointer::position());
        }
        break;
      case SDL_TEXTINPUT:
        // The text is UTF-8 and may hold several characters at once; it is dropped when no field
        // has the focus.
        if (auto* field = ui::GRoot::inst()->focusedTextInput()) field->insertText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Comes before the repeat test so that a held Backspace goes on deleting, while the
        // keyboard module sees just the first press.
        if (e.type == SDL_KEYDOWN) editFocusedText(e.key.keysym.scancode);
        if (e.key.repeat) break;
        Key k = keyOf(e.key.keysym.scancode);
        if (k == Key::None) break;
        if (e.type == SDL_KEYDOWN) input::Keyboard::press(k);
        else input::Keyboard::release(k);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input::Pointer::moveTo(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger reports itself
        int b = buttonOf(e.button.button);
        if (b < 0) break;
        Vector2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) input::Pointer::press(b, p);
        else input::Pointer::release(b, p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are fractions of the window from the top left, so they scale directly
        // to pixels with y turned over: on 1920 x 1080, (0.25, 0.25) becomes (480, 810).
        Vector2 p{e.tfinger.x * pw, (1 - e.tfinger.y) * ph};
        int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) input::Touches::begin(id, p);
        else if (e.type == SDL_FINGERMOTION) input::Touches::move(id, p);
        else {
          input::Touches::end(id, p);
          // Done after end() has been given the id; from here the number is free for the next
          // finger.
          fingers().erase(e.tfinger.fingerId);
        }
        break;
      }
      default: break;
    }
  }
}

}  // namespace platform::desktop
