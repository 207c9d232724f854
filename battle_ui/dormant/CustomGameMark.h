// A mark widget that no code creates; it only binds its picture.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
}

class CustomGameMark : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomGameMark";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GLoader* mark = nullptr;
};
