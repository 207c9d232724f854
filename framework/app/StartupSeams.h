// Start-up calls into parts of the game that are built above the framework and plug in here: the
// SDK bridge and channel facade, statistics, the managers the splash adds, the widget classes and
// the screens of the main scene. The start-up composition (app/compose) fills every seam (a test
// may fake one); an unfilled seam logs once what it stands for and lets the start go on, so a test
// can run the start-up with parts left out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

struct StartupSeams {
  // One manager of the splash steps: its name and how it is added to the entry object (or, for
  // the static ones such as "mgrMap.init", initialised); false when it could not be.
  struct ManagerRow {
    std::string name;
    std::function<bool(platform::GameObject& entry)> add;
  };

  // ---- SDK bridge (SdkBridge, QFSdkMiddleware)
  // Creates the bridge object and starts the SDK middleware.
  static inline std::function<void()> initSdkBridge;
  // The SDK middleware's start permission, which "initNative" waits for.
  static inline std::function<bool()> isAllowStartGame;

  // ---- channel facade (mgrSdk)
  // Adds the facade component to the entry object.
  static inline std::function<void(platform::GameObject&)> addSdkFacade;
  static inline std::function<void()> getBaseChannelInfo;
  // The language code of the base channel information; none until it has arrived.
  static inline std::function<std::optional<std::string>()> channelLanguage;
  // The channel's game title, which picks the main menu's logo; none until it has arrived.
  static inline std::function<std::optional<std::string>()> channelGameName;
  // The channel's licence text, which the first loading screen shows; none until it has arrived.
  static inline std::function<std::optional<std::string>()> channelLicenceInfo;
  static inline std::function<void()> getUserCloudStorage;
  static inline std::function<void()> setVersion;
  static inline std::function<bool()> isChnResult;
  static inline std::function<void()> startAllLaterMsg;

  // ---- statistics and web requests
  static inline std::function<void()> statisticsInit;
  static inline std::function<void(const std::string& stage, const std::string& reason)> stageStart;
  static inline std::function<void(const std::string& stage, bool pass, const std::string& reason)> stageEnd;
  static inline std::function<void()> webRequestInit;

  // ---- managers, in the order "initBaseModule" and "initManager" add them
  static inline std::vector<ManagerRow> baseModules;
  static inline std::vector<ManagerRow> managers;
  static inline std::function<bool()> isAllGuideFinished;

  // ---- framework screens and widgets
  // Registers every widget class by its UI URL and the loader class for outside pictures.
  static inline std::function<void()> registerWidgets;
  static inline std::function<void(const std::string& sound)> setDefaultClickSound;
  static inline std::function<void()> initTips;
  // The battle calls start-up makes.
  static inline std::function<void()> randomSkyBox;

  // ---- the main scene
  // The container of the battle's floating damage numbers.
  static inline std::function<void()> initDamageNumbers;
  // Opens the main menu; `built` runs once its UI is built.
  static inline std::function<void(std::function<void(bool)> built)> openMainMenu;
  static inline std::function<void()> closeMainMenu;
  static inline std::function<void()> openNotice;

  // Logs "<what> is not installed" the first time for each text.
  static void missing(const std::string& what);
  static void resetForTests();
};
