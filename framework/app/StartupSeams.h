// Start-up calls into parts of the game that are built elsewhere and plug in here: the channel
// facade and statistics, the managers the splash adds, the framework screens and widgets. Each
// seam is filled by GameEntry::installSeams (or faked by a test); an unfilled seam logs once what
// it stands for and lets the start go on, so a test can run the start-up with parts left out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

struct StartupSeams {
  // ---- channel facade (mgrSdk)
  // Adds the facade component to the entry object.
  static inline std::function<void(platform::GameObject&)> addSdkFacade;
  static inline std::function<void()> getBaseChannelInfo;
  // The language code of the base channel information; none until it has arrived.
  static inline std::function<std::optional<std::string>()> channelLanguage;
  // The channel's game title, which picks the main menu's logo; none until it has arrived.
  static inline std::function<std::optional<std::string>()> channelGameName;
  static inline std::function<void()> getUserCloudStorage;
  static inline std::function<void()> setVersion;
  static inline std::function<bool()> isChnResult;
  static inline std::function<void()> startAllLaterMsg;

  // ---- statistics and web requests
  static inline std::function<void()> statisticsInit;
  static inline std::function<void(const std::string& stage, const std::string& reason)> stageStart;
  static inline std::function<void(const std::string& stage, bool pass, const std::string& reason)> stageEnd;
  static inline std::function<void()> webRequestInit;

  // ---- managers: adds the named manager to the entry object (or runs the named static init)
  static inline std::function<bool(const std::string& name, platform::GameObject& entry)> addManager;
  static inline std::function<bool()> isAllGuideFinished;

  // ---- framework screens and widgets
  // Registers every widget class by its UI URL and the loader class for outside pictures.
  static inline std::function<void()> registerWidgets;
  static inline std::function<void(const std::string& sound)> setDefaultClickSound;
  static inline std::function<void()> initTips;
  // The battle calls start-up makes.
  static inline std::function<void()> randomSkyBox;

  // Logs "<what> is not installed" the first time for each text.
  static void missing(const std::string& what);
  static void resetForTests();
};
