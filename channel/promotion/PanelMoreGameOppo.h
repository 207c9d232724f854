// A more-games screen of one channel: it binds its close image and list and does nothing with
// them; nothing opens it.
#pragma once

#include <string>

#include "framework/ui/ExportViewTool.h"
#include "framework/ui/PanelBase.h"
#include "platform/ui/GList.h"

class PanelMoreGameOppo : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelMoreGameOppo";
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override {
    button_close = ExportViewTool::bindRequired<platform::ui::GObject>(*this, "button_close");
    list = ExportViewTool::bindRequired<platform::ui::GList>(*this, "list");
  }

  platform::ui::GObject* button_close = nullptr;
  platform::ui::GList* list = nullptr;
};
