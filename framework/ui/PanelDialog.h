// The yes/no dialog through which every confirmation is asked (usually by mgrAlert.alertDialog).
// While dialogs are open a running battle stays paused with the bit open_dialog; the bit is
// released when the last open dialog goes away.
#pragma once

#include <functional>
#include <memory>

#include "framework/data/FileRecord.h"
#include "framework/ui/DialogContext.h"
#include "framework/ui/PanelBase.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

class PanelDialog : public PanelBase {
 public:
  static constexpr int kPauseOpenDialog = 1024;

  // The battle's pause bits, until the battle controller provides them: exists, pause(bit),
  // resume(bit). Unset: no battle.
  struct BattlePause {
    std::function<bool()> exists;
    std::function<void(int flag)> pause;
    std::function<void(int flag)> resume;
  };
  static BattlePause battle;

  PanelDialog();

  std::string getSourceName() override { return "ui://main/PanelDialog"; }
  std::string PANEL_NAME() override { return "通用提示窗"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void Dispose() override;

  void on_click_button_yes();
  void on_click_button_no();
  void on_click_button_close();

  // Asks the save record's cloud-or-local question with this dialog.
  static void askCloudChoice(const CloudChoiceRequest& request, std::function<void(CloudChoice)> answer);
  // Dialogs holding the battle's open_dialog bit.
  static int pausingDialogs() { return pausing_; }
  static void resetForTests();

  std::shared_ptr<DialogContext> ctx;
  platform::ui::GButton* button_close = nullptr;
  platform::ui::GButton* button_no = nullptr;
  platform::ui::GButton* button_yes = nullptr;
  platform::ui::GObject* text_desc = nullptr;
  platform::ui::GObject* text_title = nullptr;

 private:
  void answer(const std::function<void()>& action);
  bool answered_ = false;
  bool pausedBattle_ = false;
  static int pausing_;
};
