// A one-shot item tip: the item's icon and a signed amount, played once ("in") and then disposed.
#pragma once

#include <string>

#include "framework/ui/ViewBase.h"
#include "platform/ui/GBasic.h"

class ViewTipIcon : public ViewBase {
 public:
  std::string getSourceName() override { return "ui://base/ViewTipIcon"; }
  void getExportNodeNames() override;
  void onCreate() override;
  // Icon of the item's row; the amount as "-5" or "+0".
  void fillData(const std::string& itemId, int amount);

  platform::ui::GComponent* comNode = nullptr;
  platform::ui::GLoader* loaderIcon = nullptr;
  platform::ui::GObject* labelAmount = nullptr;
};
