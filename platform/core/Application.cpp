/*
 * Holds process-wide application and screen values behind static getters and setters, plus the
 * callbacks run at quit. Each group lives in one function-local static, built with its defaults on
 * first use, so other static initialisers can already reach it. Nothing here locks, so callers on
 * several threads must arrange their own order.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

#ifndef GAME_VERSION_TEXT
#define GAME_VERSION_TEXT "0.1.0-linux"
#endif

namespace platform {

namespace {
struct AppState {
  std::string dataPath;
  std::string streamingPath;
  std::string version = GAME_VERSION_TEXT;
  int targetFps = -1;
  bool quitting = false;
  int nextHook = 1;
  std::vector<std::pair<int, std::function<void()>>> quitHooks;
};
AppState& app() {
  static AppState s;
  return s;
}

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 160;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};
ScreenState& screen() {
  static ScreenState s;
  return s;
}
}  // namespace

const std::string& Application::persistentDataPath() { return app().dataPath; }
void Application::setPersistentDataPath(std::string path) { app().dataPath = std::move(path); }
const std::string& Application::streamingAssetsPath() { return app().streamingPath; }
void Application::setStreamingAssetsPath(std::string path) { app().streamingPath = std::move(path); }
const std::string& Application::version() { return app().version; }
void Application::setVersion(std::string version) {
  // An empty string leaves the current version in place.
  if (!version.empty()) app().version = std::move(version);
}
int Application::targetFrameRate() { return app().targetFps; }
void Application::setTargetFrameRate(int fps) { app().targetFps = fps; }

void Application::quit() {
  auto& a = app();
  if (a.quitting) return;
  // Set before the hooks run, so a hook that calls quit() returns at once and isQuitting() is
  // already true inside hooks.
  a.quitting = true;
  // Walking a copy also means that a hook added during the loop is not run, and one removed by an
  // earlier hook still is.
  auto hooks = a.quitHooks;  // a hook may remove itself
  for (auto& [id, hook] : hooks) {
    try {
      hook();
    } catch (const std::exception& e) {
      log::exception(e);
    }
  }
}
bool Application::isQuitting() { return app().quitting; }
int Application::addQuitHook(std::function<void()> hook) {
  // Ids count up from 1 and start over after resetForTests, so an id kept across a reset may name
  // a different hook.
  int id = app().nextHook++;
  app().quitHooks.emplace_back(id, std::move(hook));
  return id;
}
void Application::removeQuitHook(int id) {
  auto& h = app().quitHooks;
  h.erase(std::remove_if(h.begin(), h.end(), [id](auto& p) { return p.first == id; }), h.end());
}
void Application::resetForTests() {
  // Copied out first because the next assignment wipes it; the hooks and the quitting flag are not
  // kept.
  auto keepPath = app().dataPath;
  app() = AppState{};
  app().dataPath = keepPath;
}

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
float Screen::dpi() { return screen().dpi; }
ScreenOrientation Screen::orientation() { return screen().orientation; }
bool Screen::isLandscape() {
  auto o = screen().orientation;
  // Judged by the stored orientation alone: setSize(720, 1280) does not change the answer.
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
void Screen::setSize(int width, int height) {
  screen().width = width;
  screen().height = height;
}
void Screen::setDpi(float dpi) { screen().dpi = dpi; }
void Screen::setOrientation(ScreenOrientation o) { screen().orientation = o; }
void Screen::resetForTests() { screen() = ScreenState{}; }

}  // namespace platform
