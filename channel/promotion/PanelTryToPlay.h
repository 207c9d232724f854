// The reward promotion list: the games the channel promotes with a reward ("reward"), one tile
// each. It shows the first non-empty list that arrives; a tap on a tile asks the SDK facade to
// open that game and closes the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "channel/records/SdkStruct.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
class GObject;
}  // namespace platform::ui

class PanelTryToPlay : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelTryToPlay";

  PanelTryToPlay();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "有奖互推"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // "SDK_OPEN_JUMP_RESULT": only answers of its own type count.
  void onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& e);
  // Ignored while a non-empty list is shown; an absent list counts as empty.
  void fillData(const std::optional<std::vector<SdkStruct::JumpInfoData>>& jumpInfo);
  void onClickItem(platform::ui::GObject* tile);
  void on_click_button_close();

  const std::string JUMP_TYPE = "reward";
  std::vector<SdkStruct::JumpInfoData> datas;
  platform::ui::GButton* button_close = nullptr;
  platform::ui::GList* list = nullptr;

 private:
  void renderItem(int index, platform::ui::GObject* item);
};
