#include "sdk/base/QFModuleFactory.h"

#include "sdk/base/QFModuleRegistry.h"

#include "sdk/modules/QFModuleCDK/QFModuleCDK.h"
#include "sdk/modules/QFModuleDemo/QFDemoAds.h"
#include "sdk/modules/QFModuleDemo/QFModuleDemo.h"

namespace QFSDK::Base {

std::string QFModuleFactory::fullNameOf(const std::string& moduleName) {
  return "QFSDK.Modules." + moduleName + "." + moduleName;
}

std::map<std::string, QFModuleFactory::Entry>& QFModuleFactory::table() {
  // The program's own modules are listed here rather than self-registered: a static library
  // drops objects nothing refers to, and their registration with them.
  static std::map<std::string, Entry> t;
  static bool filled = false;
  if (!filled) {
    filled = true;
    add<Modules::QFModuleCDK::QFModuleCDK>(fullNameOf("QFModuleCDK"));
    add<Modules::QFModuleDemo::QFModuleDemo>(fullNameOf("QFModuleDemo"));
    // The demo module's stand-in ad network, named by its getAdvMainType while its ad mode is on.
    Modules::QFModuleDemo::QFDemoAdvBase::registerClasses();
    for (auto& [full, entry] : t) QFModuleRegistry::add(entry.shortName);
  }
  return t;
}

const QFModuleFactory::Entry* QFModuleFactory::find(const std::string& fullName) {
  auto& t = table();
  auto it = t.find(fullName);
  return it == t.end() ? nullptr : &it->second;
}

void QFModuleFactory::remove(const std::string& fullName) { table().erase(fullName); }

}  // namespace QFSDK::Base
