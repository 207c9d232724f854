#include "framework/ui/RegisterFui.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/UIPackage.h"

// Widget classes join this table as their screens are written, one row each, in the order
// "ui://channel/...", "ui://debug/...", then "ui://main/...".
const std::vector<RegisterFui::Row>& RegisterFui::rows() {
  static const std::vector<Row> table = {};
  return table;
}

void RegisterFui::registerClass() {
  platform::ui::UIConfig::onComponentConstructed = [](platform::ui::GComponent& com) {
    ExportViewTool::checkLanguage(&com);
  };
  for (const auto& r : rows()) platform::ui::UIObjectFactory::setPackageItemExtension(r.url, r.create);
}
