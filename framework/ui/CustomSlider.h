// Base of the program's widgets built on the UI package's slider.
#pragma once

#include "framework/ui/CustomWidget.h"
#include "platform/ui/GProgressBar.h"

class CustomSlider : public CustomWidget<platform::ui::GSlider> {
 public:
  using CustomWidget::CustomWidget;
};
