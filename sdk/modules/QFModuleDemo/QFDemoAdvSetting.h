// The demo network's placements: how each stand-in ad of a placement key behaves, from the
// package key "t_sdk_demo_adv_setting" (an object by placement key, with "*" for the rest),
// read at each use. Each load takes the placement's next outcome, cycling, and its show follows
// that outcome. The setting may come from the remote configuration: what it holds is bounded
// and a fault is logged and falls back to the default.
#pragma once

#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/native/QFChannelNativeAd.h"

namespace QFSDK::Modules::QFModuleDemo {

enum class DemoOutcome {
  complete,  // loads and shows; a video or interstitial closes itself after showSeconds
  skip,      // as complete, but a video skips before it closes
  click,     // as complete, with one click after the show
  noFill,    // the load fails with "demo no fill"
  showFail,  // the show fails with "demo show failed"
  noAnswer,  // the load is never answered
};

struct QFDemoPlacement {
  static constexpr const char* kSettingKey = "t_sdk_demo_adv_setting";
  static constexpr const char* kNoFill = "demo no fill";
  static constexpr const char* kShowFailed = "demo show failed";
  static constexpr size_t kMaxOutcomes = 64;
  static constexpr double kMaxSeconds = 3600;
  static constexpr size_t kMaxTextBytes = 1024;
  static constexpr const char* kNativeDesc = "A stand-in ad of the demo network";
  static constexpr const char* kNativePicture = "ui://channel/demo_ad_icon";

  std::vector<DemoOutcome> outcomes{DemoOutcome::complete};
  double loadSeconds = 0;
  double showSeconds = 1;
  // title "demo " + key, desc kNativeDesc, icon and url kNativePicture (a picture of the game's
  // "channel" package), adSource "demo", targetTitle empty.
  Base::Ad::NativeAd::QFAdvNativeData nativeData;
  // Of a native placement: "embed" (default), "banner" or "inter".
  Base::Ad::QFAdvEnum::AdvType nativeType = Base::Ad::QFAdvEnum::AdvType::embed;

  // The placement of `arg` in `setting` (the key's value), else of "*", else the defaults.
  static QFDemoPlacement from(const platform::Json& setting, const std::string& arg);
  // The same from the configuration as it stands now.
  static QFDemoPlacement of(const std::string& arg);
};

// The outcome cursors, one per network class and placement key; they start again with every
// test case (the game makes them once).
class QFDemoOutcomes {
 public:
  // The next outcome of the placement, cycling through its list as it reads now.
  static DemoOutcome take(const std::string& scope, const std::string& arg);
  // The outcome the last load took (complete before the first).
  static DemoOutcome last(const std::string& scope, const std::string& arg);
};

}  // namespace QFSDK::Modules::QFModuleDemo
