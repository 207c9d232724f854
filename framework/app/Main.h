// The entry component on the persistent entry object "Main": brings up the SDK bridge, the
// channel facade and the asset-bundle manager, waits for a landscape screen, sets up the UI
// (design size, layers, widget classes, default font), picks the language and runs the splash
// scene. Every frame it delivers the queued bus messages and measures the frame rate. Every
// long-lived manager is added to its object.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class Main : public platform::Component {
 public:
  static constexpr const char* kEntryObjectName = "Main";
  static constexpr const char* kFontPath = "Assets/Game/fgui/font/arial_btg.ttf";
  static constexpr const char* kFontName = "arial_btg";
  static constexpr const char* kLangZhcn = "Assets/Game/fgui/i18n_zhcn/i18n_zhcn";
  static constexpr const char* kLangEn = "Assets/Game/fgui/i18n_en/i18n_en";
  static constexpr const char* kLangZhtw = "Assets/Game/fgui/i18n_zhtw/i18n_zhtw";

  static inline Main* Inst = nullptr;
  static inline bool isInited = false;
  // Last measured frames per second; 0 until the first measurement.
  static inline int fps = 0;

  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  // The language package path for the current language.
  static std::string languagePackage();

  static void resetForTests();

 private:
  void checkOrientation();
  void startLater(float time);
  void startGame();
  void loadFont();
  void enterScene();
  void updateFps();

  float _loop = 0;
  float _time = 0;
};
