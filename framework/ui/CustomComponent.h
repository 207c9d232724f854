// Base of the program's widgets built on the UI package's component.
#pragma once

#include "framework/ui/CustomWidget.h"
#include "platform/ui/GComponent.h"

class CustomComponent : public CustomWidget<platform::ui::GComponent> {
 public:
  using CustomWidget::CustomWidget;
};
