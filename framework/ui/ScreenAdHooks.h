// What every screen does by configuration, keyed by its item name: the cross-promotion icon, the
// interstitial on creation, the native banner while it has the focus (with the banner button tied
// to the local banner screen) and the screen-time statistics stage. Installed into PanelHooks.
// Their "CC_LLT" and "CC_LB" nodes hug the screen's edges on wide or tall screens.
// The ad manager, the local banner screen and the cross-promotion view are reached through Ads,
// which the ad code fills (and tests fake).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PanelBase;
namespace platform::ui {
class GObject;
class GComponent;
}  // namespace platform::ui

class ScreenAdHooks {
 public:
  struct Ads {
    std::function<bool(const std::string& advName, bool checkGuide)> checkActive;
    std::function<bool(const std::string& advName, const std::optional<std::string>& param, bool ignoreCheck,
                       bool showLoading)>
        dispatchAdv;
    std::function<void(const std::string& advName)> closeAdv;
    std::function<void(const std::string& advName, const std::any& userData)> onNativeAdvClick;
    std::function<void(const std::string& advName)> statisVideoShow;
    // The local banner screen when it is open (null otherwise) and the ad data of its banner.
    std::function<PanelBase*()> findLocalBanner;
    std::function<std::any(PanelBase& banner)> bannerUserData;
    // A new cross-promotion view ("single"), its build started.
    std::function<std::shared_ptr<platform::ui::GObject>()> makeJumpSingleView;
    // Whether a guide is running now.
    std::function<bool()> isGuiding;
  };
  static Ads& ads();

  // The banner shown now for the whole game ("" when none) and when it was requested.
  static inline std::string showingBannerAdvId;
  static inline float lastShowingNativeBannerTime = 0;
  static inline float NATIVE_BANNER_REFRESH_INTERVALE = 0;

  static void install();

  static void adaptJumpOtherGame(PanelBase& panel);
  static void adaptInsertAdv(PanelBase& panel);
  static void adaptBannerAdv(PanelBase& panel, bool focus);
  static void adaptStatisDuration(PanelBase& panel, bool focus);
  // A screen's own ad button: hidden unless the point is active now (then its offer is counted).
  static void checkAdvUi(const std::string& advName, platform::ui::GObject* ui);

  // The item name of a screen's source URL (its part after the package name).
  static std::string viewNameOf(PanelBase& panel);
  // Whether guides allow an ad kind with the given remote switch.
  static bool guidesAllow(int remoteSwitch);

  static void resetForTests();
};
