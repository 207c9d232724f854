// UI package descriptions: added as the resource loader adds them (both registries), every item
// built as the game builds it (children, gears, transitions, lists, loaders), and checked as the
// content validator checks them.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/PackageDescription.h"
#include "platform/ui/UIPackage.h"

using namespace platform::ui;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::string bytes(fuzz::text(data, size));
  PackageDescription::parse(bytes);
  if (auto pkg = PackageRegistry::addPackage(bytes, "Assets/Game/fgui/fuzz/fuzz", nullptr)) {
    if (UIPackage* ui = UIPackage::getByName(pkg->description.name)) {
      for (const auto& item : ui->items()) {
        auto obj = UIObjectFactory::newObject(*item);
        if (!obj) continue;
        // On the stage for a frame's worth of UI work, then gone.
        GRoot::inst()->addChild(obj);
        if (auto* com = obj->asCom())
          for (int i = 0; i < com->numControllers(); ++i) {
            Controller* c = com->getControllerAt(i);
            for (int page = 0; page < c->pageCount() && page < 16; ++page) c->setSelectedIndex(page);
          }
        obj->dispose();
      }
      ui->loadAllAssets();
    }
  }
  UIPackage::checkDescription(bytes, [](const std::string&) { return true; });
  PackageRegistry::resetForTests();
  UIPackage::removeAllPackages();
  return 0;
}
