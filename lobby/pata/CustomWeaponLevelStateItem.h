// A level mark of the weapon reinforcement: page 0 of its first controller for a reached level,
// page 1 otherwise. The UI package builds it where an item places it; nothing sets it yet.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

class CustomWeaponLevelStateItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomWeaponLevelStateItem";

  std::string getSourceName() override { return URL; }
  // No nodes of its own.
  void getExportNodeNames() override {}
  void setData(bool ok);
};
