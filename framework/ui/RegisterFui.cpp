#include "framework/ui/RegisterFui.h"

#include "framework/data/FileRecord.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/PanelDialog.h"
#include "framework/ui/QFGLoader.h"
#include "framework/ui/PanelWait.h"
#include "framework/ui/ViewBase.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/UIPackage.h"

void RegisterFui::registerClass(const std::vector<Row>& rows) {
  // Every component built from a package, and every view's root item, gets its language page.
  platform::ui::UIConfig::onComponentConstructed = [](platform::ui::GComponent& com) {
    ExportViewTool::checkLanguage(&com);
  };
  ViewBase::languageHook = [](platform::ui::GComponent* com) { ExportViewTool::checkLanguage(com); };
  // The framework screens the director and the save record rely on.
  Director::useWaitScreen<PanelWait>();
  FileRecord::askCloudChoice = &PanelDialog::askCloudChoice;
  // Loaders show web pictures too.
  QFGLoader::registerAsLoader();
  for (const auto& r : rows) platform::ui::UIObjectFactory::setPackageItemExtension(r.url, r.create);
}
