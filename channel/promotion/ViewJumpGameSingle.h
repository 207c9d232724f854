// The live cross-promotion icon that the screen base adds to screens configured for it: one
// shaking game icon, hidden until the channel lists at least one game of the type "single"; a
// tap asks the SDK facade to open the first game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "channel/records/SdkStruct.h"
#include "framework/ui/ViewBase.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class GLoader;
}

class ViewJumpGameSingle : public ViewBase {
 public:
  static constexpr const char* URL = "ui://channel/ViewJumpGameSingle";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Listens to the lists, takes its own taps, hides itself, asks for the list and starts the shake.
  void onCreate() override;
  void Dispose() override;

  // "SDK_OPEN_JUMP_RESULT": only answers of its own type count.
  void onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& e);
  // An absent or empty list hides the view; otherwise it shows the first game.
  void fillData(const std::optional<std::vector<SdkStruct::JumpInfoData>>& jumpInfo);

  const std::string JUMP_TYPE = "single";
  std::optional<std::vector<SdkStruct::JumpInfoData>> datas;
  platform::tween::Sequence rotationTween;
  platform::ui::GLoader* loaderIcon = nullptr;

 private:
  void startShake();
};
