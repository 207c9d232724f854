// A hero property row that no code creates: the property's declared name, the hero's value and
// its icon.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

class Hero;
namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomPropItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomPropItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // index is a PropIndex value.
  void setData(int index, Hero& hero);

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textValue = nullptr;
};
