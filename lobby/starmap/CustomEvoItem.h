// One of a tower's two evolution choices on its upgrade screen: the evolution skill's
// description; controller 1 page 1 while it is the tower's chosen evolution.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GTextField;
}

class CustomEvoItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomEvoItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // idx 0 or 1 of the tower's tower_evo_db evolutions.
  void setData(const std::string& towerId, int idx);

  platform::ui::GTextField* textEvoDesc = nullptr;
};
