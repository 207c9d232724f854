// Process-wide application settings: data folders, quitting, frame rate, the build's version
// text and the platform flag. Headless runs and tests set the data folder explicitly.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class RuntimePlatform { Linux, Android };

class Application {
 public:
  // Folder for saves and downloads (must be set before use; tests use a temporary folder).
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
  // Folder shipped with the game (the built bundles); empty until set.
  static const std::string& streamingAssetsPath();
  static void setStreamingAssetsPath(std::string path);

  static RuntimePlatform platform() { return RuntimePlatform::Linux; }
  static bool isAndroid() { return platform() == RuntimePlatform::Android; }
  static bool isEditor() { return false; }

  // Engine version text that identifies this build (never empty).
  static const std::string& version();
  static void setVersion(std::string version);

  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  // Asks the run loop to stop after the current frame; quit hooks run once, in registration order.
  static void quit();
  static bool isQuitting();
  // Returns an id for removeQuitHook.
  static int addQuitHook(std::function<void()> hook);
  static void removeQuitHook(int id);

  static void resetForTests();
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen in pixels. Headless it is a fixed landscape 1280 x 720 unless a test sets another.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static ScreenOrientation orientation();
  static bool isLandscape();
  static void setSize(int width, int height);
  static void setDpi(float dpi);
  static void setOrientation(ScreenOrientation o);
  static void resetForTests();
};

}  // namespace platform
