// Base of the program's widgets built on the UI package's progress bar.
#pragma once

#include "framework/ui/CustomWidget.h"
#include "platform/ui/GProgressBar.h"

class CustomProgressBar : public CustomWidget<platform::ui::GProgressBar> {
 public:
  using CustomWidget::CustomWidget;
};
