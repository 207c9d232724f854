// An experience counter that no code creates: the battle's current experience, whole, every frame.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GTextField;
}

class CustomExpBar : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomExpBar";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onUpdate() override;

  platform::ui::GTextField* textValue = nullptr;
};
