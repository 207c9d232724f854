// A day cell of the event sign-in grid: its day number and two states, signed (controller 0:
// page 0 signed, page 1 not) and signable now (controller 1: page 1). It shows no reward; a tap
// only logs.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomHuoDongSignItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomHuoDongSignItem";
  static constexpr const char* kDayTextId = "8";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Fills the cell for grid index 0..6.
  void buildUi(int index, bool isSigned, bool canSign);
  void onClickItem();

  int itemIdx = 0;
  platform::ui::GTextField* textDay = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
};
