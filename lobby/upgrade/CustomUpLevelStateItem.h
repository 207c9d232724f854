// A level tick of the upgrade cards: shown for a bought level. The UI package builds it where an
// item places it.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GImage;
}

class CustomUpLevelStateItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomUpLevelStateItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void setData(bool ok);

  platform::ui::GImage* spriteGou = nullptr;
};
