// Base of the program's widgets built on the UI package's button.
#pragma once

#include "framework/ui/CustomWidget.h"
#include "platform/ui/GButton.h"

class CustomButton : public CustomWidget<platform::ui::GButton> {
 public:
  using CustomWidget::CustomWidget;
};
