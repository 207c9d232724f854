// The developer text input dialog: a title, one input box, OK and cancel. OK passes the text
// (also an empty one) to the opener's callback; cancel calls nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GTextField;
class GTextInput;
}  // namespace platform::ui

class EditorInput : public PanelBase {
 public:
  static constexpr const char* URL = "ui://debug/EditorInput";

  using InputCallback = std::function<void(const std::string&)>;
  struct InputContext {
    std::string title;
    InputCallback callback;
  };

  static void openInput(InputCallback callback, const std::string& title);

  void Dispose() override;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  std::string PANEL_NAME() override { return "EditorInput"; }
  void onLoaded() override;

  // The request, or null when opened without one.
  std::shared_ptr<InputContext> inputContext;
  platform::ui::GTextInput* input = nullptr;
  platform::ui::GTextField* textTitle = nullptr;
  platform::ui::GButton* buttonNo = nullptr;
  platform::ui::GButton* buttonOk = nullptr;

 private:
  void onClickOk();
};
