// A free-standing guide tip: one text, for guides that show their tip apart from the guide screen.
#pragma once

#include <string>

#include "framework/ui/ViewBase.h"

class ViewGuideTip : public ViewBase {
 public:
  static constexpr const char* URL = "ui://PanelGuide/ViewGuideTip";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GObject* labelContent = nullptr;
};
