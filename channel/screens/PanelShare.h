// The offer to share the video recorded during the battle, with a snapshot of the battle as its
// picture. Either button asks the SDK facade to share the recording; a shared video closes the
// screen, a failed share leaves it. The snapshot texture belongs to the screen and dies with it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

namespace platform {
class Texture2D;
}
namespace platform::ui {
class GButton;
}
class CustomMaskLoader;
class ScaleButton;

class PanelShare : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelShare";
  using PhotoCallback = std::function<void(std::shared_ptr<platform::Texture2D>)>;

  // Captures the battle at the end of the frame (GameManager.takePhoto); answers null without a
  // battle. Filled by the composition; unset, no picture is taken.
  static inline std::function<void(PhotoCallback)> takeBattlePhoto;

  // What the result screen does once it has loaded: stops the recording and, when the recording
  // can be shared, opens the share screen with a snapshot of the battle.
  static void openAfterBattle();

  PanelShare();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  // The context is the snapshot (std::shared_ptr<platform::Texture2D>) or nothing.
  void onLoaded() override;
  void close(bool imm = false) override { PanelBase::close(imm); }
  // Destroys the snapshot at once.
  void Dispose() override;

  void onMsgVideoShareSuc();
  void on_click_btn_share();
  void on_click_button_play();
  void on_click_button_close();

  std::shared_ptr<platform::Texture2D> texture2d;
  std::shared_ptr<ScaleButton> button_play;
  CustomMaskLoader* maskLoader = nullptr;
  platform::ui::GButton* btn_share = nullptr;
  platform::ui::GButton* button_close = nullptr;
};
