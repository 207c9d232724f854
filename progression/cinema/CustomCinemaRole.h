// A role's icon and name for story screens, filled from role_db.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomCinemaRole : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomCinemaRole";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // The role's icon and its name in the current language; nothing for a role without a row.
  void buildUi(const std::string& roleId);

  platform::ui::GLoader* spriteRoleIcon = nullptr;
  platform::ui::GTextField* textRoleName = nullptr;
};
