// The watch-an-ad offer: a text and a rewarded video for one ad point. A shown ad of that point
// closes the dialog and runs the opener's sureCallback (once); No closes it and runs
// cancleCallback. A failed ad leaves it open for another try.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "channel/records/AdvUserData.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GTextField;
}  // namespace platform::ui

// The dialog's context, made by the opener (passed as std::shared_ptr<PanelAdDialogContext>).
struct PanelAdDialogContext {
  std::string desc;
  std::string advName;
  std::function<void()> cancleCallback;
  std::function<void()> sureCallback;
};

class PanelAdDialog : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelAdDialog";
  static constexpr const char* kAskWatch = "是否觀看視頻獲取複製器？";

  PanelAdDialog();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "看广告提示弹窗"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // "ADV_SHOW_SUC": only the dialog's own point counts.
  void onMsgAdvShow(const AdvUserData& e);
  void on_click_button_yes();
  void on_click_button_no();

  std::shared_ptr<PanelAdDialogContext> ctx;
  platform::ui::GTextField* text_desc = nullptr;
  platform::ui::GButton* button_no = nullptr;
  platform::ui::GButton* button_yes = nullptr;

 private:
  // Closes the dialog and runs the callback, the first time only.
  void answer(const std::function<void()>& callback);
  bool answered_ = false;
};
