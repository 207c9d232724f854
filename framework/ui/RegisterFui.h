// The widget registration: which program class the UI package builds for an item URL. The rows
// are the composition's (the widget classes live above the framework); they are registered once
// at start-up, after the director's layers exist and before any screen opens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/GObject.h"

class RegisterFui {
 public:
  struct Row {
    std::string url;
    std::function<platform::ui::GObjectPtr()> create;
  };
  template <class T>
  static Row row(std::string url) {
    return {std::move(url), [] { return std::make_shared<T>(); }};
  }

  // Registers every row, in order, with the UI package, turns on the language page of built
  // components and views, makes PanelWait the wait screen and PanelDialog the save record's cloud
  // question, and installs the web picture loader.
  static void registerClass(const std::vector<Row>& rows = {});
};
