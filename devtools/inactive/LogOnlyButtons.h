// Buttons of the screens nobody opens: a click only writes "---> on_click_" + the field's name to
// the log, close buttons too.
#pragma once

#include <string>
#include <string_view>

#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"

struct LogOnlyButtons {
  static constexpr const char* kClickLog = "---> on_click_";

  // The button child of `field` with its logging click; a missing one throws BindError.
  static platform::ui::GButton* bind(const platform::ui::GComponent& self, std::string_view field) {
    return ExportViewTool::bindButton(self, field,
                                      [line = kClickLog + std::string(field)] { platform::log::info(line); });
  }
};
