// A test list row of the package "main": it binds its picture and texts and does nothing else.
// Not registered, so the UI package never builds it.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomListItemTest : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomListItemTest";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
};
