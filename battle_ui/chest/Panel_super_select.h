// The super choice over the chest: one pick card per super of the chest's placeholder. It holds
// no pause of its own (the chest's holds) and closes with the chest on the pick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GList;
}
namespace SkillStruct {
struct sSkill;
}

class Panel_super_select : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_super_select";

  // Context: the supers (std::vector<std::shared_ptr<SkillStruct::sSkill>>).
  Panel_super_select() { bOpenAndCloseAnim = true; }

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_super_select"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  std::vector<std::shared_ptr<SkillStruct::sSkill>> superSkills;
  platform::ui::GList* skillList = nullptr;
};
